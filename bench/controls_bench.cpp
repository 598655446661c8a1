// Press feedback of a 3-D COMBO_BUTTON with two lines of text and an icon, against repainting the
// whole button, timed side by side in the same run: the `vs_repaint` counter is the feedback's
// share of a repaint and must stay below 1.

#include <benchmark/benchmark.h>

#include <chrono>

#include "qor/controls/combo_button.h"
#include "qor/controls/icon_art.h"
#include "qor/core/kernel.h"
#include "qor/display/kit_display.h"
#include "qor/kit/surface.h"
#include "qor/window/window.h"
#include "tests/support/surface_files.h"

using namespace qor;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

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
  BUTTON_SCENE() : surface(KIT_DEFAULT_WIDTH, KIT_DEFAULT_HEIGHT) {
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
    EVENT e;
    e.target_id = ID_KERNEL;
    e.code = EV_POINTER_BUTTON;
    e.value = value;
    e.x = button->rect.left;
    e.y = button->rect.top;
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

}  // namespace
