// qordemo: the demonstration program.

#include "demo/startup.h"

using namespace qor;

int main(int argc, char** argv) {
  return QorMain(argc, argv);
}
