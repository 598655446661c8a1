// The demonstration's start screen: a full repaint (the desktop's pattern and the main window with
// its icons, every window in its visible parts) and the press feedback of one main-window button,
// each against a memset of the whole screen-sized frame timed in the same run. The `vs_memset`
// counters are those ratios.
//
// For an instruction count of one repaint, run only BM_StartScreenRepaint under callgrind for a
// single iteration and collect inside RepaintStartScreen:
//   valgrind --tool=callgrind --toggle-collect='*RepaintStartScreen*'
//     ./qor_bench --benchmark_filter=BM_StartScreenRepaint --benchmark_min_time=0.000001
// (one command line; "Collected" is then the count of one repaint).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_screen.h"
#include "demo/main_window.h"
#include "demo/option_button.h"
#include "demo/startup.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"
#include "tests/support/surface_files.h"

using namespace qor;

namespace {

// The start screen as the program builds it, drawn onto a surface of its own.
struct START_SCREEN {
  START_SCREEN() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kit_surface = nullptr;
    kernel = new KERNEL(16, 32);
    kernel->control_width = kernel->control_height = 24;
    kernel->schemes = demo_schemes;
    auto* display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
    for (const char* name : {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"})
      fonts += display->LoadFont(BuildPath(name).c_str(), 128, 0) != 0;
    kernel->SetDisplay(display);
    auto* desktop = new WINDOW;
    desktop->flags = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;
    desktop->scheme = kernel->GetScheme(11);
    main = new MAIN_WINDOW;
    kernel->OpenWindow(desktop);
    kernel->OpenWindow(main);
    // "Windows": its command would open a window on every press; the feedback alone is measured.
    button = dynamic_cast<OPTION*>(main->children.At(4));
    if (button) button->flags &= uint16_t(~SEL_POST);
  }
  ~START_SCREEN() {
    delete kernel;
    kit_surface = saved;
  }
  void Touch(int16_t value) {
    EVENT e = PointerEvent(EV_POINTER_BUTTON, value, int16_t(button->rect.left + 20),
                           int16_t(button->rect.top + 20));
    kernel->HandleEvent(e);
  }

  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  MAIN_WINDOW* main;
  OPTION* button = nullptr;
  int fonts = 0;
};

// Out of line, so that callgrind can collect exactly one repaint per call.
[[gnu::noinline]] void RepaintStartScreen(KERNEL& kernel) {
  const gRECT screen = the_display->screen;
  kernel.RedrawArea(&screen, nullptr, 1, DEPTH_ALL);
}

// Out of line, so that callgrind can collect exactly one press and release per call:
//   valgrind --tool=callgrind --toggle-collect='*PressAndRelease*'
//     ./qor_bench --benchmark_filter=BM_MainWindowButtonFeedback --benchmark_min_time=0.000001
[[gnu::noinline]] void PressAndRelease(START_SCREEN& scene) {
  scene.Touch(1);
  scene.Touch(0);
}

void BM_StartScreenRepaint(benchmark::State& state) {
  START_SCREEN scene;
  std::vector<uint8_t> bytes(BenchFrameBytes());
  double repaint_time = 0, memset_time = 0;
  int n = 0;
  for (auto _ : state) {
    memset_time += TimeFrameMemset(bytes, ++n);
    auto t1 = Clock::now();
    RepaintStartScreen(*scene.kernel);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    repaint_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  if (scene.fonts != 3) state.SkipWithError("the fonts did not load");
  state.counters["vs_memset"] = memset_time > 0 ? repaint_time / memset_time : 0;
}
BENCHMARK(BM_StartScreenRepaint)->UseManualTime();

// One iteration: a press and its release on "Windows", routed through the window stack, with the
// face sinking and coming back up as drawn.
void BM_MainWindowButtonFeedback(benchmark::State& state) {
  START_SCREEN scene;
  if (!scene.button) {
    state.SkipWithError("no button");
    return;
  }
  std::vector<uint8_t> bytes(BenchFrameBytes());
  double feedback_time = 0, memset_time = 0;
  int n = 0;
  for (auto _ : state) {
    memset_time += TimeFrameMemset(bytes, ++n);
    auto t1 = Clock::now();
    PressAndRelease(scene);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    feedback_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  if (scene.button->pressed) state.SkipWithError("the button stayed down");
  state.counters["vs_memset"] = memset_time > 0 ? feedback_time / memset_time : 0;
}
BENCHMARK(BM_MainWindowButtonFeedback)->UseManualTime();

}  // namespace
