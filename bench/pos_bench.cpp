// The point of sale's busiest paths, each against a plain baseline in the same run: a "More" on
// a shown ticket line (the line changed, repainted, and the totals shown) against filling that
// line's row; and the tender panel's totals (tax and four amounts set and redrawn) against
// formatting the same four amounts with printf.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/bench_screen.h"
#include "demo/startup.h"
#include "pos/menu_items.h"
#include "pos/menu_manager.h"
#include "pos/pos_events.h"
#include "pos/pos_menu.h"
#include "pos/pos_menu_window.h"
#include "pos/pos_ticket_window.h"
#include "pos/ticket_item.h"
#include "pos/ticket_list.h"
#include "pos/ticket_manager.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "tests/support/pointer.h"
#include "tests/support/surface_files.h"

using namespace qor;

namespace {

// The point of sale on a display of its own: both managers, the bar, the ticket window with one
// Burger on the ticket, and the tender panel shown.
struct POS_SCENE {
  POS_SCENE() : surface(BenchWidth(), BenchHeight()) {
    saved = kit_surface;
    kit_surface = nullptr;
    kernel = new KERNEL(16, 32);
    kernel->schemes = demo_schemes;
    auto* display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
    display->LoadFont(BuildPath("SYSTEM96.FNT").c_str(), 128, 0);
    kernel->SetDisplay(display);
    tickets = new TICKET_MANAGER;
    menus = new MENU_MANAGER;
    kernel->AddDevice(menus).AddDevice(tickets);
    kernel->OpenWindow(new POS_MENU_WINDOW);
    kernel->OpenWindow(new POS_TICKET_WINDOW);
    Settle();
    Send(ID_TICKET_MANAGER, EV_POS_ITEM, 0);
    Send(ID_MENU_MANAGER, EV_POS_SHOW_MENU, ROW_CASH_OUT);
  }
  ~POS_SCENE() {
    delete kernel;
    kit_surface = saved;
  }
  void Settle() { SettleWithDeferred(*kernel); }
  void Send(uint16_t target, uint16_t code, int16_t value) {
    EVENT event;
    event.target_id = target;
    event.code = code;
    event.value = value;
    kernel->PostDeferred(event);
    Settle();
  }

  KIT_SURFACE surface;
  KIT_SURFACE* saved;
  KERNEL* kernel;
  TICKET_MANAGER* tickets;
  MENU_MANAGER* menus;
};

void BM_PosMoreOnAShownLine(benchmark::State& state) {
  POS_SCENE scene;
  TICKET_ITEM* line = scene.tickets->lines.At(0);
  const gRECT row = line->rect;
  const SCHEME* list_scheme = ticket_list->scheme;
  double more_time = 0, fill_time = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    the_display->FillRect(row, list_scheme);
    auto t1 = Clock::now();
    // More, or Less when the line has counted up far enough, so the price always changes.
    scene.Send(ID_TICKET_MANAGER, EV_POS_TICKET_KEY, ++n % 200 < 100 ? TICKET_MORE : TICKET_LESS);
    auto t2 = Clock::now();
    fill_time += Seconds(t0, t1);
    more_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  if (scene.tickets->subtotal != line->line_price) state.SkipWithError("the sub-total drifted");
  state.counters["vs_row_fill"] = fill_time > 0 ? more_time / fill_time : 0;
}
BENCHMARK(BM_PosMoreOnAShownLine)->UseManualTime();

void BM_PosPanelTotals(benchmark::State& state) {
  POS_SCENE scene;
  POS_MENU* panel = scene.menus->menu;
  if (!panel || !panel->total_label) {
    state.SkipWithError("no tender panel");
    return;
  }
  EVENT totals;
  totals.code = EV_POS_TOTALS;
  totals.value = 41;
  double panel_time = 0, printf_time = 0;
  int32_t cents = 0;
  char text[4][32];
  for (auto _ : state) {
    cents = (cents + 12345) % 10000000;
    auto t0 = Clock::now();
    const double amounts[4] = {cents / 100.0, 2.5, cents * 0.0725 / 100, cents * 1.0725 / 100};
    for (int i = 0; i < 4; ++i) std::snprintf(text[i], sizeof text[i], "%3.2f", amounts[i]);
    benchmark::DoNotOptimize(text);
    auto t1 = Clock::now();
    SetEventSubtotal(totals, cents);
    panel->HandleEvent(totals);
    auto t2 = Clock::now();
    printf_time += Seconds(t0, t1);
    panel_time += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  state.counters["vs_printf"] = printf_time > 0 ? panel_time / printf_time : 0;
}
BENCHMARK(BM_PosPanelTotals)->UseManualTime();

}  // namespace
