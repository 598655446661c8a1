// Presenting a whole frame in the SDL2 backend (the palette conversion of every surface pixel
// into the 32-bit texture format) against a memset of the surface's 307,200 bytes, timed side by
// side in the same run so that the ratio holds on any machine. The conversion is measured
// directly, so no display is needed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "qor/kit/surface.h"
#include "qor/platform/rotation.h"
#include "qor/platform/sdl_backend.h"

using namespace qor;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void BM_PresentFullFrameVsMemset(benchmark::State& state) {
  KIT_SURFACE surface(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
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
    const auto t0 = Clock::now();
    std::memset(bytes.data(), ++value & 15, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    ConvertSurfaceBox(surface, all, table, texture.data(), surface.Width());
    benchmark::DoNotOptimize(texture.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    memset_time += Seconds(t0, t1);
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
  KIT_SURFACE surface(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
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
// upright panel, timed alternately in the same run. Needs a display server (xvfb-run will do);
// skipped without one.
void BM_PresentTurnedWindowVsUpright(benchmark::State& state) {
  if (!SdlDisplayAvailable()) {
    state.SkipWithError("no display server to open a window on");
    return;
  }
  KIT_SURFACE upright(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT);
  KIT_SURFACE turned(KIT_DEFAULT_HEIGHT, KIT_DEFAULT_WIDTH);  // the program's screen at 90
  for (KIT_SURFACE* s : {&upright, &turned})
    for (int16_t y = 0; y < s->Height(); ++y)
      for (int16_t x = 0; x < s->Width(); ++x)
        s->Row(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 16);
  SDL_BACKEND at0, at90;
  SetHostRotation(0);
  const bool opened = at0.Open(&upright, 1, false) == 0;
  SetHostRotation(90);
  const bool opened90 = opened && at90.Open(&turned, 1, false) == 0;
  SetHostRotation(0);
  if (!opened90) {
    state.SkipWithError("the windows could not be opened");
    return;
  }
  double upright_time = 0, turned_time = 0;
  for (auto _ : state) {
    upright.MarkAllDirty();
    const auto t0 = Clock::now();
    at0.Present();
    const auto t1 = Clock::now();
    turned.MarkAllDirty();
    at90.Present();
    const auto t2 = Clock::now();
    upright_time += Seconds(t0, t1);
    turned_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters["vs_upright"] = upright_time > 0 ? turned_time / upright_time : 0;
  state.counters["target_max"] = 1.5;
}
BENCHMARK(BM_PresentTurnedWindowVsUpright)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
