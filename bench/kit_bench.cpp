// The kit's hot paths against memset of the same screen-sized bytes, timed side by side in the
// same run so that the ratios hold on any machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_screen.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "tests/support/surface_files.h"

using namespace qor;

namespace {

// A surface of the default size for the benchmarks that need one, with the state reset.
struct BENCH_SURFACE {
  BENCH_SURFACE() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kit_surface = &surface;
    KitResetState();
  }
  ~BENCH_SURFACE() {
    KitResetState();
    kit_surface = saved;
  }
  KIT_SURFACE surface;
  KIT_SURFACE* saved;
};

// Times `fill` and a memset of the whole surface alternately; the benchmark's time is the
// fill's, and `vs_memset` the ratio of the two totals.
template <class F>
void AgainstMemset(benchmark::State& state, F&& fill) {
  BENCH_SURFACE bench;
  std::vector<uint8_t> bytes(BenchFrameBytes());
  double fill_time = 0, memset_time = 0;
  int value = 0;
  for (auto _ : state) {
    memset_time += TimeFrameMemset(bytes, ++value);
    auto t1 = Clock::now();
    fill(value);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    fill_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters["vs_memset"] = memset_time > 0 ? fill_time / memset_time : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_FillSolid(benchmark::State& state) {
  AgainstMemset(state, [](int value) {
    KitPenColor(int16_t(value & 15));
    KitPaintRect(KitScreenLimits());
  });
}
BENCHMARK(BM_FillSolid)->UseManualTime();

void BM_FillDesktopPattern(benchmark::State& state) {
  AgainstMemset(state, [](int value) {
    KitPenColor(int16_t(value & 15));
    KitBackColor(0);
    KitPenPattern(KIT_PATTERN_DESKTOP);
    KitPaintRect(KitScreenLimits());
  });
}
BENCHMARK(BM_FillDesktopPattern)->UseManualTime();

void BM_Memset(benchmark::State& state) {
  std::vector<uint8_t> bytes(BenchFrameBytes());
  int value = 0;
  for (auto _ : state) {
    std::memset(bytes.data(), ++value & 15, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Memset);

// A 40-character line in the demonstration's large font; `glyphs_per_us` is the rate.
void BM_DrawTextSystem96(benchmark::State& state) {
  const std::string path = BuildPath("SYSTEM96.FNT");
  const std::vector<uint8_t> font = ReadFile(path);
  BENCH_SURFACE bench;
  if (KitSetFont(font.data(), uint32_t(font.size())) != 1) {
    state.SkipWithError(("cannot load " + path).c_str());
    return;
  }
  KitTextFace(KIT_FACE_PROPORTIONAL);
  KitRasterOp(KIT_OP_TRANSPARENT);
  const char* line = "The quick brown fox jumps over 12345678.";  // 40 characters
  const int length = int(std::strlen(line));
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    KitMoveTo(4, 200);
    KitDrawString(line, length);
    benchmark::ClobberMemory();
    seconds += Seconds(t0, Clock::now());
  }
  state.counters["glyphs_per_us"] =
      seconds > 0 ? double(state.iterations()) * length / (seconds * 1e6) : 0;
  KitSetFont(nullptr, 0);
}
BENCHMARK(BM_DrawTextSystem96);

}  // namespace
