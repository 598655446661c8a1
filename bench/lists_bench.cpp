// A VLIST of check-box items with a docked scroll bar, drawn through the real display on an
// in-memory surface. Scrolling by one row is timed against repainting the whole list, and a list
// of 10,000 items against one of 16, side by side in the same run: `vs_repaint` must stay below
// 1 and `vs_16_items` near 1 (the cost of a scroll does not grow with the number of items).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "bench/bench_screen.h"
#include "qor/controls/flag_item.h"
#include "qor/controls/scroll_bar.h"
#include "qor/controls/vlist.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/window/window.h"
#include "tests/support/surface_files.h"

using namespace qor;

namespace {

// The ratios are taken in processor time, so that a busy machine's other work does not land in
// one side of them.
double CpuSeconds(std::clock_t from, std::clock_t to) {
  return double(to - from) / CLOCKS_PER_SEC;
}

// A kernel, a display on a surface of its own with the program's first font, and an open window
// holding a list of `count` items (eight visible rows and a partial one) with a docked bar.
struct LIST_SCENE {
  explicit LIST_SCENE(int count) : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kernel = new KERNEL(16, 32);
    auto* display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
    // The built-in font stands in if the file is not there.
    font = display->LoadFont(BuildPath("SYSTEM96.FNT").c_str(), 128, 0);
    kernel->SetDisplay(display);
    auto* window = new WINDOW(gRECT{40, 20, 600, 460});
    list = new VLIST({20, 20, 420, 300}, 0, 0x1CC0, -1, 0);
    list->Add(new SCROLL_BAR(0, 0, 0, 0, 0, SB_VERTICAL | SB_ATTACH, 0x18C0));
    for (int i = 0; i < count; ++i) {
      char text[24];
      std::snprintf(text, sizeof text, "Line %05d", i + 1);
      list->AddItem(new FLAG_ITEM(0, text, font, &word, 1, uint16_t(1u << (i % 16)), 0, 0x9040));
    }
    window->Add(list);
    kernel->OpenWindow(window);
    // Start in the middle, where both directions have rows to show.
    Scroll(int16_t(count > 32 ? count / 2 : 2));
  }
  ~LIST_SCENE() {
    delete kernel;
    kit_surface = saved;
  }
  void Scroll(int16_t rows) {
    EVENT e;
    e.code = EV_SCROLL_V;
    e.value = rows;
    list->HandleEvent(e);
  }
  // A row down and back up: two one-row scrolls.
  void Wiggle() {
    Scroll(1);
    Scroll(-1);
  }

  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  VLIST* list;
  int16_t font = 0;
  uint16_t word = 0x5555;
};

// One iteration: two one-row scrolls, then, timed apart, the two whole-list repaints that would
// show the same two states.
void BM_ListScrollOneRow(benchmark::State& state) {
  LIST_SCENE scene(16);
  double scroll_time = 0, repaint_time = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::clock_t c0 = std::clock();
    scene.Wiggle();
    const std::clock_t c1 = std::clock();
    const auto t1 = Clock::now();
    scene.list->Draw();
    scene.list->Draw();
    const std::clock_t c2 = std::clock();
    scroll_time += CpuSeconds(c0, c1);
    repaint_time += CpuSeconds(c1, c2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["vs_repaint"] = repaint_time > 0 ? scroll_time / repaint_time : 0;
  state.counters["rows"] = scene.list->rows;
}
BENCHMARK(BM_ListScrollOneRow)->UseManualTime();

// The same one-row scrolls on a list of 10,000 items and on one of 16, alternating in each
// iteration so that both see the same machine.
void BM_ListScrollLargeAgainstSmall(benchmark::State& state) {
  LIST_SCENE small(16);
  LIST_SCENE large(10000);
  double small_time = 0, large_time = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::clock_t c0 = std::clock();
    large.Wiggle();
    const std::clock_t c1 = std::clock();
    const auto t1 = Clock::now();
    small.Wiggle();
    const std::clock_t c2 = std::clock();
    large_time += CpuSeconds(c0, c1);
    small_time += CpuSeconds(c1, c2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["vs_16_items"] = small_time > 0 ? large_time / small_time : 0;
  state.counters["top"] = large.list->top;
}
BENCHMARK(BM_ListScrollLargeAgainstSmall)->UseManualTime();

// The whole-list repaint alone, for the absolute figure beside the ratios.
void BM_ListRepaint(benchmark::State& state) {
  LIST_SCENE scene(16);
  for (auto _ : state) scene.list->Draw();
}
BENCHMARK(BM_ListRepaint);

}  // namespace
