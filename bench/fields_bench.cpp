// Typing into a double FIELD: one digit formatted, stored in the variable and redrawn through the
// real display with the caret, against a memset of a whole screen in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_screen.h"
#include "qor/controls/field.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/kit.h"
#include "qor/kit/surface.h"
#include "qor/platform/key_buffer.h"
#include "qor/window/window.h"

using namespace qor;

namespace {

// A kernel, a display on a surface of its own, and an open window holding one focused double
// field with the mask "9999999.99".
struct FIELD_SCENE {
  FIELD_SCENE() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kernel = new KERNEL(16, 32);
    kernel->SetDisplay(new KIT_DISPLAY(KIT_ON_SURFACE{&surface}));
    auto* window = new WINDOW(gRECT{100, 100, 400, 200});
    field = new FIELD(20, 20, 0, &value, "9999999.99", 0,
                      WF_VISIBLE | WF_SENSITIVE | WF_OPAQUE | WF_BORDER_SUNKEN | OF_AUTO_DELETE);
    window->Add(field);
    kernel->OpenWindow(window);
    EVENT focus;
    focus.code = EV_FOCUS;
    field->HandleEvent(focus);
    // Overwrite mode with the caret at the end: every digit is a calculator entry that shifts
    // the number left, so the text changes on every key and never fills up.
    kernel->caret_style = 0;
  }
  ~FIELD_SCENE() {
    delete kernel;
    kit_surface = saved;
  }
  void Type(char digit) {
    const uint16_t word = KeyWordForChar(digit);
    EVENT key;
    key.code = EV_KEY;
    key.value = int16_t(word);
    key.x = int16_t(word & 0xFF00);
    key.y = int16_t(word & 0xFF);
    key.aux = key.y;
    field->HandleEvent(key);
  }

  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  FIELD* field;
  double value = 0;
};

void BM_FieldDoubleDigit(benchmark::State& state) {
  FIELD_SCENE scene;
  std::vector<uint8_t> bytes(BenchFrameBytes());
  double digit_time = 0, memset_time = 0;
  int n = 0;
  for (auto _ : state) {
    memset_time += TimeFrameMemset(bytes, ++n);
    auto t1 = Clock::now();
    scene.Type(char('1' + n % 9));
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    digit_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  if (scene.value <= 0) state.SkipWithError("the digits did not reach the variable");
  state.counters["vs_memset"] = memset_time > 0 ? digit_time / memset_time : 0;
}
BENCHMARK(BM_FieldDoubleDigit)->UseManualTime();

// The same key on a field that is not on the screen: conversion, storing and formatting only,
// to show what the redraw adds.
void BM_FieldDoubleDigitNoRedraw(benchmark::State& state) {
  FIELD_SCENE scene;
  scene.field->drawn = 0;
  EVENT unfocus;
  unfocus.code = EV_UNFOCUS;
  scene.field->HandleEvent(unfocus);
  int n = 0;
  for (auto _ : state) {
    scene.Type(char('1' + ++n % 9));
    benchmark::DoNotOptimize(scene.value);
  }
}
BENCHMARK(BM_FieldDoubleDigitNoRedraw);

}  // namespace
