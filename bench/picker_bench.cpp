// The file picker over a directory of many files, drawn through the real display on an in-memory
// surface: reading the directory into the picker, re-reading it while it is on the screen, and
// scrolling its list by one row with few and with many entries, timed in the same run so that
// the ratios hold on any machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_screen.h"
#include "qor/controls/file_picker.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/directory.h"
#include "qor/window/window.h"
#include "tests/support/scratch.h"

using namespace qor;

namespace {

namespace fs = std::filesystem;
// A temporary tree mapped as drive C: with directories of 100 and 10,000 files, made once and
// removed when the program ends.
class BENCH_TREE {
 public:
  BENCH_TREE() {
    root = MakeScratchFolder("qor-picker-bench");
    for (int count : {100, 10000}) {
      const fs::path dir = root / ("D" + std::to_string(count));
      fs::create_directories(dir);
      char name[32];
      for (int i = 0; i < count; ++i) {
        snprintf(name, sizeof name, "FILE%05d.DAT", i);
        std::ofstream(dir / name);
      }
    }
  }
  ~BENCH_TREE() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  static BENCH_TREE& Get() {
    static BENCH_TREE tree;
    return tree;
  }
  fs::path root;
};

// A kernel drawing on a screen-sized surface, with C: mapped to the tree.
class BENCH_SCREEN {
 public:
  BENCH_SCREEN() : surface(BenchWidth(), BenchHeight()) {
    ResetDrives();
    SetDriveMapping('C', BENCH_TREE::Get().root.c_str());
    kernel = new KERNEL(16, 32);
    kernel->SetDisplay(new KIT_DISPLAY(KIT_ON_SURFACE{&surface}));
  }
  ~BENCH_SCREEN() {
    delete kernel;
    ResetDrives();
  }
  // Opens a window holding a picker on `path`; the window and the picker are the kernel's.
  PICK_FILE* Open(const char* path) {
    auto* window = new WINDOW(gRECT{0, 0, 400, 300});
    gRECT area{10, 10, 0, 0};
    auto* picker = new PICK_FILE(area, path, 1, 0x1AC0, 6, 0x1041, 7, 0x1CC1, 8, 0x1CC0, 10, 0x18C0,
                                 4, 9, 0, 16);
    window->Add(picker);
    kernel->OpenWindow(window);
    return picker;
  }
  void Close() { kernel->CloseWindow(kernel->windows.At(kernel->windows.Count() - 1)); }

  KIT_SURFACE surface;
  KERNEL* kernel;
};

// Opening a picker on a directory: the search, the sort, one entry per file, the first drawing.
void BM_PickerOpenDirectory(benchmark::State& state) {
  BENCH_SCREEN screen;
  const std::string path = "C:\\D" + std::to_string(state.range(0)) + "\\";
  int64_t entries = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    PICK_FILE* picker = screen.Open(path.c_str());
    const auto t1 = Clock::now();
    entries = picker->list->items.Count();
    screen.Close();
    seconds += Seconds(t0, t1);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["entries"] = double(entries);
  state.counters["us_per_entry"] =
      entries ? seconds * 1e6 / double(state.iterations()) / double(entries) : 0;
}
BENCHMARK(BM_PickerOpenDirectory)
    ->Arg(100)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Re-reading the directory while the picker is on the screen (a double press on its last
// ancestor), against opening it afresh in the same run: `vs_open` is the ratio of the two.
void BM_PickerRereadDirectory(benchmark::State& state) {
  BENCH_SCREEN screen;
  const std::string path = "C:\\D" + std::to_string(state.range(0)) + "\\";
  double reread_time = 0, open_time = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    PICK_FILE* picker = screen.Open(path.c_str());
    const auto t1 = Clock::now();
    picker->list->SelectIndex(1);  // the directory itself, the last ancestor
    EVENT press;
    press.code = EV_ITEM_SELECTED;
    press.source = picker->list;
    press.value = 2;
    picker->HandleEvent(press);
    const auto t2 = Clock::now();
    screen.Close();
    open_time += Seconds(t0, t1);
    reread_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters["vs_open"] = open_time > 0 ? reread_time / open_time : 0;
}
BENCHMARK(BM_PickerRereadDirectory)
    ->Arg(100)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Scrolling the list by one row, down and back up, with few and with many entries in the same
// run: `vs_100_entries` is the cost with 10,000 entries over the cost with 100, which stays near
// 1 when a scroll touches only the rows on the screen.
void BM_PickerScrollRow(benchmark::State& state) {
  BENCH_SCREEN screen;
  PICK_FILE* small = screen.Open("C:\\D100\\");
  VLIST* small_list = small->list;
  PICK_FILE* large = screen.Open("C:\\D10000\\");
  VLIST* large_list = large->list;
  // Both in the middle of their lists, so every step has rows to move.
  for (VLIST* list : {small_list, large_list}) {
    EVENT scroll;
    scroll.code = EV_SCROLL_V;
    scroll.value = int16_t(list->items.Count() / 2);
    list->HandleEvent(scroll);
  }
  double small_time = 0, large_time = 0;
  int16_t step = 1;
  for (auto _ : state) {
    EVENT scroll;
    scroll.code = EV_SCROLL_V;
    scroll.value = step;
    const auto t0 = Clock::now();
    small_list->HandleEvent(scroll);
    const auto t1 = Clock::now();
    scroll.value = step;
    large_list->HandleEvent(scroll);
    const auto t2 = Clock::now();
    step = int16_t(-step);
    small_time += Seconds(t0, t1);
    large_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters["entries"] = double(large_list->items.Count());
  state.counters["vs_100_entries"] = small_time > 0 ? large_time / small_time : 0;
}
BENCHMARK(BM_PickerScrollRow)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
