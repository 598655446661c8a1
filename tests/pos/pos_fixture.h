#pragma once
// The point of sale in-process: a kernel with the demonstration's schemes, the real display on a
// surface of its own with the three fonts, both managers installed as at start-up, the desktop,
// and the two point-of-sale windows opened as the main window opens them. Input goes through the
// kernel's queues like a touch screen's: touches are pointer events routed through the window
// stack to the buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/startup.h"
#include "pos/menu_button.h"
#include "pos/menu_items.h"
#include "pos/menu_manager.h"
#include "pos/pos_events.h"
#include "pos/pos_menu.h"
#include "pos/pos_menu_window.h"
#include "pos/pos_ticket_window.h"
#include "pos/ticket_item.h"
#include "pos/ticket_list.h"
#include "pos/ticket_manager.h"
#include "qor/controls/combo_button.h"
#include "qor/controls/field.h"
#include "qor/controls/label.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/platform/key_buffer.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pointer.h"

using namespace qor;

inline std::string Text(const WINDOW_OBJECT* object) {
  const char* text = object ? object->DumpText() : nullptr;
  return text ? text : "";
}

inline gPOINT Centre(const gRECT& r) {
  return {int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
}

class PosTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->control_width = kernel->control_height = 24;
    kernel->schemes = demo_schemes;
    LoadFonts();
    if (HasFatalFailure()) return;
    display->zoom_steps = 10;
    // As at start-up: the ticket manager is made first, the menu manager is polled first.
    tickets = new TICKET_MANAGER;
    menus = new MENU_MANAGER;
    kernel->AddDevice(menus).AddDevice(tickets);
    desktop = new WINDOW;
    desktop->flags = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;
    desktop->scheme = kernel->GetScheme(11);
    kernel->OpenWindow(desktop);
  }

  void TearDown() override {
    DisplayFixture::TearDown();  // closes every window, deletes both managers and the display
    EXPECT_EQ(ticket_list, nullptr);
  }

  // The two windows, made and opened in the main window's order, and the first menu shown.
  void OpenPos() {
    bar = new POS_MENU_WINDOW;
    ticket_window = new POS_TICKET_WINDOW;
    kernel->OpenWindow(bar);
    kernel->OpenWindow(ticket_window);
    Settle();
    ASSERT_NE(menus->menu, nullptr);
  }

  // Runs the loop as Run does until nothing is left: the event queue first, then one deferred
  // event for its device, again and again.
  void Settle() {
    if (!SettleWithDeferred(*kernel)) ADD_FAILURE() << "the loop did not settle";
  }

  void Pointer(int16_t value, int16_t x, int16_t y) {
    ASSERT_TRUE(kernel->PostEvent(PointerEvent(EV_POINTER_BUTTON, value, x, y)));
    Settle();
  }
  // A finger down and up again at the same place.
  void Touch(const gRECT& r) {
    const gPOINT p = Centre(r);
    Pointer(1, p.x, p.y);
    Pointer(0, p.x, p.y);
  }

  // A key as the keyboard posts it.
  void Key(uint16_t word) {
    EVENT e;
    e.target_id = ID_KERNEL;
    e.code = EV_KEY;
    e.value = int16_t(word);
    e.x = int16_t(word & 0xFF00);
    e.y = int16_t(word & 0xFF);
    e.aux = e.y;
    ASSERT_TRUE(kernel->PostEvent(e));
    Settle();
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Key(KeyWordForChar(*p));
  }

  MENU_BUTTON* FindButton(GROUP* group, int16_t row) {
    if (!group) return nullptr;
    for (int16_t i = 0; i < group->children.Count(); ++i)
      if (auto* b = dynamic_cast<MENU_BUTTON*>(group->children.At(i)); b && b->row == row) return b;
    return nullptr;
  }
  COMBO_BUTTON* FindKey(GROUP* group, const std::string& text) {
    for (int16_t i = 0; i < group->children.Count(); ++i)
      if (auto* b = dynamic_cast<COMBO_BUTTON*>(group->children.At(i)); b && Text(b) == text)
        return b;
    return nullptr;
  }

  // The category whose menu holds the row.
  static int16_t CategoryOf(int16_t row) {
    const std::pair<const MENU_GRID*, int16_t> menus_by_category[] = {
        {&SANDWICH_GRID, ROW_SANDWICHES}, {&SIDES_GRID, ROW_SIDES}, {&TENDER_GRID, ROW_CASH_OUT}};
    for (const auto& [grid, category] : menus_by_category)
      for (const auto& line : *grid)
        for (int16_t cell : line)
          if (cell == row) return category;
    return 0;
  }

  // Touches a category button of the bar.
  void Category(int16_t row) {
    MENU_BUTTON* button = FindButton(bar, row);
    ASSERT_NE(button, nullptr) << row;
    Touch(button->rect);
  }
  // Touches the menu button of a row, showing its menu first when another one is shown.
  void Choose(int16_t row) {
    const int16_t category = CategoryOf(row);
    ASSERT_NE(category, 0) << "row " << row << " is on no menu";
    if (menus->category != category) Category(category);
    MENU_BUTTON* button = FindButton(menus->menu, row);
    ASSERT_NE(button, nullptr) << "row " << row;
    Touch(button->rect);
  }
  void Choose(std::initializer_list<int16_t> rows) {
    for (int16_t row : rows) Choose(row);
  }
  // "More", "Less", "No" or "Cancel" on the ticket window.
  void TicketKey(const char* text) {
    COMBO_BUTTON* button = FindKey(ticket_window, text);
    ASSERT_NE(button, nullptr) << text;
    Touch(button->rect);
  }

  // The ticket's lines as they show.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (int16_t i = 0; i < tickets->lines.Count(); ++i) out.push_back(Text(tickets->lines.At(i)));
    return out;
  }
  TICKET_ITEM* Line(int16_t i) {
    return i < tickets->lines.Count() ? tickets->lines.At(i) : nullptr;
  }
  std::string TicketSubtotal() { return Text(ticket_window->subtotal_label); }
  POS_MENU* Panel() { return menus->menu; }

  TICKET_MANAGER* tickets = nullptr;
  MENU_MANAGER* menus = nullptr;
  WINDOW* desktop = nullptr;
  POS_MENU_WINDOW* bar = nullptr;
  POS_TICKET_WINDOW* ticket_window = nullptr;
};
