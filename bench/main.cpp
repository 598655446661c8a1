// qor_bench: Google Benchmark's main, with the screen size taken first from QOR_BENCH_SIZE and
// then from a --size=WxH switch (which Google Benchmark never sees).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_screen.h"

using namespace qor;

namespace {

bool TakeSize(const char* what, const char* text) {
  int16_t w = 0, h = 0;
  if (!ParseBenchSize(text, w, h)) {
    std::fprintf(stderr, "qor_bench: %s: \"%s\" is not a screen size WxH (1 to 16000 each)\n", what,
                 text);
    return false;
  }
  SetBenchSize(w, h);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* env = std::getenv("QOR_BENCH_SIZE"); env && *env)
    if (!TakeSize("QOR_BENCH_SIZE", env)) return 2;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0) {
      if (!TakeSize("--size", argv[i] + 7)) return 2;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  std::printf("screen %dx%d\n", BenchWidth(), BenchHeight());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
