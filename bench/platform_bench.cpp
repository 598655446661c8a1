// Presenting a whole frame in the SDL2 backend (the palette conversion of every surface pixel
// into the 32-bit texture format) against a memset of the surface's 307,200 bytes, timed side by
// side in the same run so that the ratio holds on any machine. The conversion is measured
// directly, so no display is needed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_screen.h"
#include "qor/kit/surface.h"
#include "qor/platform/rotation.h"
#include "qor/platform/sdl_backend.h"

using namespace qor;

namespace {

void BM_PresentFullFrameVsMemset(benchmark::State& state) {
  KIT_SURFACE surface(BenchWidth(), BenchHeight());
  for (int16_t y = 0; y < surface.Height(); ++y)
    for (int16_t x = 0; x < surface.Width(); ++x)
      surface.Row(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 16);
  uint32_t table[16];
  BuildPaletteTable(table);
  std::vector<uint32_t> texture(static_cast<size_t>(surface.Width()) * surface.Height());
  std::vector<uint8_t> bytes(static_cast<size_t>(surface.Width()) * surface.Height());
  const KIT_BOX all{0, 0, surface.Width(), surface.Height()};
  double convert_time = 0, memset_time = 0;
  int value = 0;
  for (auto _ : state) {
    memset_time += TimeFrameMemset(bytes, ++value);
    const auto t1 = Clock::now();
    ConvertSurfaceBox(surface, all, table, texture.data(), surface.Width());
    benchmark::DoNotOptimize(texture.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    convert_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters["vs_memset"] = memset_time > 0 ? convert_time / memset_time : 0;
  state.counters["target_max"] = 10;
}
BENCHMARK(BM_PresentFullFrameVsMemset)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same full frame presented on a panel turned by 90 degrees (the surface turned into the
// panel's texture) against the upright conversion, timed side by side.
void BM_PresentTurnedFrameVsUpright(benchmark::State& state) {
  KIT_SURFACE surface(BenchWidth(), BenchHeight());
  for (int16_t y = 0; y < surface.Height(); ++y)
    for (int16_t x = 0; x < surface.Width(); ++x)
      surface.Row(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 16);
  uint32_t table[16];
  BuildPaletteTable(table);
  std::vector<uint32_t> upright(static_cast<size_t>(surface.Width()) * surface.Height());
  std::vector<uint32_t> turned(upright.size());
  const KIT_BOX all{0, 0, surface.Width(), surface.Height()};
  double upright_time = 0, turned_time = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ConvertSurfaceBox(surface, all, table, upright.data(), surface.Width());
    benchmark::DoNotOptimize(upright.data());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    TurnSurfaceBox(surface, all, 90, table, turned.data(), surface.Height());
    benchmark::DoNotOptimize(turned.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    upright_time += Seconds(t0, t1);
    turned_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters["vs_upright"] = upright_time > 0 ? turned_time / upright_time : 0;
  state.counters["target_max"] = 1.5;
}
BENCHMARK(BM_PresentTurnedFrameVsUpright)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole present of a full frame in an SDL2 window (lock the texture, convert or turn every
// pixel into it, copy it to the window, show it) on a panel turned by 90 degrees against the
// upright panel. One window is open at a time, so each iteration is a round of presents in an
// upright window, then as many in a turned one. Needs a display server (xvfb-run will do);
// skipped without one.
constexpr int PRESENTS_PER_ROUND = 100;

// Seconds for a round of full-frame presents in a window for `surface` on a panel at `rotation`;
// negative when the window cannot be opened.
double PresentRound(KIT_SURFACE& surface, int16_t rotation, std::string& error) {
  SetHostRotation(rotation);
  SDL_BACKEND backend;
  const bool opened = backend.Open(&surface, 1, false) == 0;
  SetHostRotation(0);
  if (!opened) {
    error = backend.Error();
    return -1;
  }
  backend.Present();  // the first present makes the renderer's own buffers
  const auto start = Clock::now();
  for (int i = 0; i < PRESENTS_PER_ROUND; ++i) {
    surface.MarkAllDirty();
    backend.Present();
  }
  return Seconds(start, Clock::now());
}

void BM_PresentTurnedWindowVsUpright(benchmark::State& state) {
  if (!SdlDisplayAvailable()) {
    state.SkipWithError("no display server to open a window on");
    return;
  }
  KIT_SURFACE upright(BenchWidth(), BenchHeight());
  KIT_SURFACE turned(BenchHeight(), BenchWidth());  // the program's screen at 90
  for (KIT_SURFACE* s : {&upright, &turned})
    for (int16_t y = 0; y < s->Height(); ++y)
      for (int16_t x = 0; x < s->Width(); ++x)
        s->Row(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 16);
  double upright_time = 0, turned_time = 0;
  std::string error;
  for (auto _ : state) {
    const double at0 = PresentRound(upright, 0, error);
    const double at90 = PresentRound(turned, 90, error);
    if (at0 < 0 || at90 < 0) {
      state.SkipWithError(("the window could not be opened: " + error).c_str());
      return;
    }
    upright_time += at0;
    turned_time += at90;
    state.SetIterationTime(at90 / PRESENTS_PER_ROUND);
  }
  state.counters["vs_upright"] = upright_time > 0 ? turned_time / upright_time : 0;
  state.counters["target_max"] = 1.5;
}
BENCHMARK(BM_PresentTurnedWindowVsUpright)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
