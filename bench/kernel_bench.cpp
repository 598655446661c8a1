// The kernel's loop and window stack. The loop's costs are set against a 1 KB memcpy, the window
// operations (raising a half-covered 240 x 415 window, closing it, dragging it by 50 pixels)
// against a memset of a whole screen, each timed side by side in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_screen.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

class IDLE_DEVICE : public EVENT_DEVICE {
 public:
  explicit IDLE_DEVICE(uint16_t device_id) : EVENT_DEVICE(device_id) {
    flags |= DF_ENABLED | DF_ALWAYS;
  }
  int16_t Poll() override { return POLL_NOTHING; }
  int16_t HandleEvent(EVENT& event) override {
    ++handled;
    return 1;
  }
  long handled = 0;
};

// Times `work` against a copy of `bytes` bytes alternately; the benchmark's time is the work's,
// and `counter` the ratio of the two totals.
template <typename F>
void AgainstCopy(benchmark::State& state, size_t bytes, bool set, const char* counter, F work) {
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  double work_time = 0, copy_time = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (set)
      std::memset(to.data(), ++n & 15, bytes);
    else
      std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    work();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    copy_time += Seconds(t0, t1);
    work_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters[counter] = copy_time > 0 ? work_time / copy_time : 0;
}

// One polling pass with five idle devices and nothing queued.
void BM_PollIdlePass(benchmark::State& state) {
  KERNEL kernel(16, 32);
  for (uint16_t id = 1; id <= 5; ++id) kernel.AddDevice(new IDLE_DEVICE(id));
  AgainstCopy(state, 1024, false, "vs_memcpy_1k",
              [&] { benchmark::DoNotOptimize(kernel.Poll(1)); });
}
BENCHMARK(BM_PollIdlePass)->UseManualTime();

// Posting one event to a device and the pass that delivers it (the same five devices).
void BM_DispatchToDevice(benchmark::State& state) {
  KERNEL kernel(16, 32);
  auto* target = new IDLE_DEVICE(3);
  for (uint16_t id = 1; id <= 5; ++id) kernel.AddDevice(id == 3 ? target : new IDLE_DEVICE(id));
  AgainstCopy(state, 1024, false, "vs_memcpy_1k", [&] {
    kernel.Post(1000, 0, 3);
    benchmark::DoNotOptimize(kernel.Poll(1));
  });
  if (target->handled != long(state.iterations()))
    state.SkipWithError("an event was not delivered");
}
BENCHMARK(BM_DispatchToDevice)->UseManualTime();

// The demonstration's screen: a textured background window, and two 240 x 415 windows side by
// side, the upper one covering half of the lower.
struct STACK_SCENE {
  STACK_SCENE() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kernel = new KERNEL(16, 32);
    kernel->schemes = schemes;
    kernel->SetDisplay(new KIT_DISPLAY(KIT_ON_SURFACE{&surface}));
    auto* desk = new WINDOW();
    desk->flags = 0x5800;
    desk->scheme = kernel->GetScheme(11);
    kernel->OpenWindow(desk);
    lower = MakeWindow({50, 40, 290, 455}, 1);
    upper = MakeWindow({170, 40, 410, 455}, 2);
    kernel->OpenWindow(lower).OpenWindow(upper);
  }
  ~STACK_SCENE() {
    delete kernel;
    delete lower;
    delete upper;
    kit_surface = saved;
  }
  WINDOW* MakeWindow(const gRECT& r, uint16_t scheme_id) {
    auto* w = new WINDOW(r);
    w->flags = WF_VISIBLE | WF_SENSITIVE | WF_OPAQUE | WF_BORDER_RAISED;  // kept by the scene
    w->scheme = kernel->GetScheme(scheme_id);
    return w;
  }
  void Pointer(uint16_t code, int16_t x, int16_t y, int16_t value) {
    EVENT e = PointerEvent(code, value, x, y);
    kernel->HandleEvent(e);
  }

  SCHEME schemes[4] = {{1, 15, 8, 3, 0, 0, 1},
                       {2, 15, 8, 7, 0, 0, 1},
                       {11, 15, 8, 3, 0, 0, 24},
                       {0, 0, 0, 0, 0, 0, 0}};
  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  WINDOW* lower;
  WINDOW* upper;
};

// A press on the uncovered half of the lower window raises it; the next press raises the other.
void BM_RaiseHalfCoveredWindow(benchmark::State& state) {
  STACK_SCENE scene;
  int n = 0;
  AgainstCopy(state, BenchFrameBytes(), true, "vs_memset", [&] {
    if (++n & 1)
      scene.Pointer(EV_POINTER_BUTTON, 100, 200, 1);  // the lower window's free half
    else
      scene.Pointer(EV_POINTER_BUTTON, 350, 200, 1);
    scene.Pointer(EV_POINTER_BUTTON, 0, 0, 0);
  });
  if (scene.kernel->windows.Count() != 3) state.SkipWithError("the stack changed");
}
BENCHMARK(BM_RaiseHalfCoveredWindow)->UseManualTime();

// Closing the upper window: the lower window and the background repaint what it uncovers. It is
// opened again outside the timing.
void BM_CloseWindow(benchmark::State& state) {
  STACK_SCENE scene;
  std::vector<uint8_t> bytes(BenchFrameBytes());
  double close_time = 0, memset_time = 0;
  int n = 0;
  for (auto _ : state) {
    memset_time += TimeFrameMemset(bytes, ++n);
    auto t1 = Clock::now();
    scene.kernel->CloseWindow(scene.upper);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    close_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
    state.PauseTiming();
    scene.kernel->OpenWindow(scene.upper);
    state.ResumeTiming();
  }
  state.counters["vs_memset"] = memset_time > 0 ? close_time / memset_time : 0;
}
BENCHMARK(BM_CloseWindow)->UseManualTime();

// A whole drag of the upper window by 50 pixels (outline, one step, release), right then left.
void BM_DragWindow50(benchmark::State& state) {
  STACK_SCENE scene;
  int n = 0;
  AgainstCopy(state, BenchFrameBytes(), true, "vs_memset", [&] {
    const int16_t dx = (++n & 1) ? 50 : -50;
    EVENT drag;
    drag.code = EV_DRAG_WINDOW;
    drag.window = scene.upper;
    drag.x = 300;
    drag.y = 50;
    scene.kernel->HandleEvent(drag);
    scene.Pointer(EV_POINTER_MOVE, int16_t(300 + dx), 50, 1);
    scene.Pointer(EV_POINTER_BUTTON, int16_t(300 + dx), 50, 0);
  });
  if (scene.upper->rect.left != 170 && scene.upper->rect.left != 220)
    state.SkipWithError("the window did not move by 50 pixels");
}
BENCHMARK(BM_DragWindow50)->UseManualTime();

}  // namespace
