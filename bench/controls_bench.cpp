// Press feedback of a 3-D COMBO_BUTTON with two lines of text and an icon, against repainting the
// whole button, timed side by side in the same run: the `vs_repaint` counter is the feedback's
// share of a repaint and must stay below 1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_screen.h"
#include "qor/controls/combo_button.h"
#include "qor/controls/decorations.h"
#include "qor/controls/icon_art.h"
#include "qor/core/scheme.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"
#include "tests/support/surface_files.h"

using namespace qor;

namespace {

const char* const kCup[] = {
    "FFFFFFFFFFFFFFFF",  //
    "F..............F",  //
    "F.444444444444.F",  //
    "F.4CCCCCCCCCC4.F",  //
    "F.4CCCCCCCCCC444",  //
    "F.4CCCCCCCCCC4.4",  //
    "F.4CCCCCCCCCC4.4",  //
    "F.4CCCCCCCCCC444",  //
    "F.4CCCCCCCCCC4.F",  //
    "F..4CCCCCCCC4..F",  //
    "F...44444444...F",  //
    "F..............F",  //
    "FFFFFFFFFFFFFFFF",  //
};

// A kernel, a display on a surface of its own with the program's first font, and an open window
// holding one menu-style button (3-D, opaque, outlined) of 170 x 90.
struct BUTTON_SCENE {
  BUTTON_SCENE() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kernel = new KERNEL(16, 32);
    auto* display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
    // The built-in font stands in if the file is not there.
    font = display->LoadFont(BuildPath("SYSTEM96.FNT").c_str(), 128, 0);
    kernel->SetDisplay(display);
    icon = MakeIcon(kCup);
    auto* window = new WINDOW(gRECT{100, 100, 400, 300});
    // The menu buttons' style without posting, so that no queue fills up.
    button = new COMBO_BUTTON({20, 20, 190, 110}, 0, "Point\rOf Sale", font, icon, 0x1BC1, 300, 0);
    window->Add(button);
    kernel->OpenWindow(window);
  }
  ~BUTTON_SCENE() {
    delete kernel;
    FreeIcon(icon);
    kit_surface = saved;
  }
  void Touch(int16_t value) {
    EVENT e = PointerEvent(EV_POINTER_BUTTON, value, button->rect.left, button->rect.top);
    button->HandleEvent(e);
  }

  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  ICON* icon;
  int16_t font = 0;
  COMBO_BUTTON* button;
};

// One iteration: a press and its release (two feedbacks), then, timed apart, the two whole-button
// repaints that would show the same two states.
void BM_ComboButtonPressFeedback(benchmark::State& state) {
  BUTTON_SCENE scene;
  double feedback_time = 0, repaint_time = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    scene.Touch(1);
    scene.Touch(0);
    auto t1 = Clock::now();
    scene.button->Draw();
    scene.button->Draw();
    auto t2 = Clock::now();
    feedback_time += Seconds(t0, t1);
    repaint_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["vs_repaint"] = repaint_time > 0 ? feedback_time / repaint_time : 0;
  state.counters["font"] = scene.font;
}
BENCHMARK(BM_ComboButtonPressFeedback)->UseManualTime();

// The repaint alone, for the absolute figure beside the ratio.
void BM_ComboButtonRepaint(benchmark::State& state) {
  BUTTON_SCENE scene;
  for (auto _ : state) scene.button->Draw();
}
BENCHMARK(BM_ComboButtonRepaint);

// An outside program's window as an app author builds it (a 3-D frame, a title bar and a grid of
// 70 x 70 push buttons with a caption each) over the textured desktop, everything the program's
// own schemes. A tap is a press and a release through the kernel's pointer routing; on the bare
// desktop it costs the routing alone, on a button the routing and the button's feedback.
//
// For instruction counts, collect one tap of each under callgrind:
//   valgrind --tool=callgrind --toggle-collect='*TapAppButton*'
//     ./qor_bench --benchmark_filter=BM_AppButtonTap --benchmark_min_time=0.000001
// and again with --toggle-collect='*TapDesktop*'; the difference is what the feedback costs.
struct APP_SCENE {
  APP_SCENE() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kit_surface = nullptr;
    kernel = new KERNEL(16, 32);
    kernel->schemes = standard_schemes;
    auto* display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
    font = display->LoadFont(BuildPath("SYSTEM72.FNT").c_str(), 128, 0);
    kernel->SetDisplay(display);
    auto* desktop = new WINDOW;
    desktop->flags = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;
    desktop->scheme = kernel->GetScheme(SCHEME_DESKTOP);
    kernel->OpenWindow(desktop);
    auto* window = new WINDOW(gRECT{0, 0, 330, 280});
    window->flags |= WF_CENTRED;
    window->scheme = kernel->GetScheme(SCHEME_WINDOW);
    window->SetFrame(new THREE_D_BORDER(SCHEME_FRAME));
    window->Add(new TITLE_BAR(SCHEME_TITLE, "Keypad", font, STYLE_RAISED));
    static const char* const captions[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
    for (int k = 0; k < 9; ++k) {
      const int16_t x = int16_t(20 + (k % 3) * 100), y = int16_t(10 + (k / 3) * 80);
      // Posting would fill the queue that nothing empties here; the feedback is what is measured.
      auto* b = new COMBO_BUTTON(gRECT{x, y, int16_t(x + 70), int16_t(y + 70)}, SCHEME_BUTTON,
                                 captions[k], font, STYLE_PUSH_BUTTON & ~SEL_POST, 0, 0);
      window->Add(b);
      if (k == 4) button = b;
    }
    kernel->OpenWindow(window);
  }
  ~APP_SCENE() {
    delete kernel;
    kit_surface = saved;
  }
  void Pointer(int16_t x, int16_t y, int16_t value) {
    EVENT e = PointerEvent(EV_POINTER_BUTTON, value, x, y);
    kernel->HandleEvent(e);
  }

  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  int16_t font = 0;
  COMBO_BUTTON* button = nullptr;
};

// Out of line, so that callgrind can collect exactly one tap per call.
[[gnu::noinline]] void TapDesktop(APP_SCENE& scene) {
  scene.Pointer(5, 5, 1);
  scene.Pointer(5, 5, 0);
}

[[gnu::noinline]] void TapAppButton(APP_SCENE& scene) {
  const int16_t x = int16_t(scene.button->rect.left + 30), y = int16_t(scene.button->rect.top + 30);
  scene.Pointer(x, y, 1);
  scene.Pointer(x, y, 0);
}

// One iteration: a tap on the desktop and a tap on the middle button, timed apart, with a frame
// memset beside them. `vs_memset` is the button tap's cost beyond the desktop tap's, against the
// memset.
void BM_AppButtonTap(benchmark::State& state) {
  APP_SCENE scene;
  std::vector<uint8_t> bytes(BenchFrameBytes());
  double desktop_time = 0, button_time = 0, memset_time = 0;
  int n = 0;
  for (auto _ : state) {
    memset_time += TimeFrameMemset(bytes, ++n);
    auto t1 = Clock::now();
    TapDesktop(scene);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    TapAppButton(scene);
    benchmark::ClobberMemory();
    auto t3 = Clock::now();
    desktop_time += Seconds(t1, t2);
    button_time += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t2, t3));
  }
  if (scene.button->pressed) state.SkipWithError("the button stayed down");
  state.counters["vs_memset"] = memset_time > 0 ? (button_time - desktop_time) / memset_time : 0;
  state.counters["font"] = scene.font;
}
BENCHMARK(BM_AppButtonTap)->UseManualTime();

}  // namespace
