// qordemo: the demonstration program.

#include "demo/startup.h"

int main(int argc, char** argv) {
  return QorMain(argc, argv);
}
