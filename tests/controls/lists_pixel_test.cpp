// The demonstration's selection list (sixteen exclusive flag items with a docked scroll bar)
// drawn through the real display onto a surface. Every change the list and its bar paint by
// moving pixels and repainting rows must leave exactly the picture a full repaint of the same
// state gives. The scene also leaves a screenshot in the build directory for a person to look at.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "qor/controls/flag_item.h"
#include "qor/controls/scroll_bar.h"
#include "qor/controls/vlist.h"
#include "qor/platform/png.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

// The list white with a blue highlight, the items black (white when selected), the bar's track
// patterned, its buttons grey.
SCHEME list_pixel_schemes[] = {
    {2, 15, 8, 7, 0, 0, 1},   {8, 15, 8, 15, 0, 1, 1}, {9, 15, 8, 15, 0, 0, 1},
    {10, 15, 8, 7, 0, 0, 24}, {4, 15, 8, 7, 0, 0, 1},  {0, 0, 0, 0, 0, 0, 0},
};

class ListPixelTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = list_pixel_schemes;
    kernel->control_width = kernel->control_height = 24;  // as the demonstration sets them
    window = new WINDOW({100, 60, 400, 340});
    window->SetCanvas(new CANVAS(2));
    list = new VLIST({10, 10, 170, 198}, 8, 0x1CC0, -1, 0);
    bar = new SCROLL_BAR(10, 4, 0, 0, 0, SB_VERTICAL | SB_ATTACH, 0x18C0);
    list->Add(bar);
    for (int i = 0; i < 16; ++i) list->AddItem(MakeItem(i));
    window->Add(list);
    kernel->OpenWindow(window);
  }
  FLAG_ITEM* MakeItem(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "Item #%d", i + 1);
    return new FLAG_ITEM(9, text, 0, &marks, 0, uint16_t(1u << (i % 16)),
                         uint16_t(~(1u << (i % 16))), 0x9040);
  }
  // The picture now against a full repaint of the same state.
  void ExpectSameAsRepaint(const char* after) {
    const std::vector<uint8_t> incremental = Snapshot(list->rect);
    list->Draw();
    const std::vector<uint8_t> repainted = Snapshot(list->rect);
    int differ = 0;
    for (size_t i = 0; i < incremental.size(); ++i) differ += incremental[i] != repainted[i];
    EXPECT_EQ(differ, 0) << "pixels that differ from a repaint after " << after;
  }
  void Tap(WINDOW_OBJECT* target, int16_t x, int16_t y) {
    EVENT press = PointerEvent(EV_POINTER_BUTTON, 1, x, y);
    target->HandleEvent(press);
    EVENT release = press;
    release.value = 0;
    target->HandleEvent(release);
  }
  void TapCentre(WINDOW_OBJECT* button) {
    Tap(bar, int16_t((button->rect.left + button->rect.right) / 2),
        int16_t((button->rect.top + button->rect.bottom) / 2));
  }
  void Send(uint16_t code, int16_t value = 0) {
    EVENT e;
    e.code = code;
    e.value = value;
    list->HandleEvent(e);
  }

  WINDOW* window = nullptr;
  VLIST* list = nullptr;
  SCROLL_BAR* bar = nullptr;
  uint16_t marks = 0x1248;
};

TEST_F(ListPixelTest, EveryIncrementalChangeLooksLikeARepaint) {
  // Client 160 - 2 - 24 wide and 186 high: seven rows of 24 and a partial row of 18.
  ASSERT_EQ(list->rows, 7);
  ASSERT_EQ(list->partial, 1);
  ExpectSameAsRepaint("opening");
  // No selection: every row in the list's white.
  EXPECT_EQ(surface.PixelAt(list->client.left + 100, list->client.top + 12), 15);
  list->SelectIndex(0);
  ExpectSameAsRepaint("selecting the first row");
  // The selection bar in the text colour, the other rows in the list's white.
  EXPECT_EQ(surface.PixelAt(list->client.left + 100, list->client.top + 12), 1);
  EXPECT_EQ(surface.PixelAt(list->client.left + 100, list->client.top + 36), 15);

  for (int i = 0; i < 3; ++i) TapCentre(bar->more_button);
  EXPECT_EQ(list->top, 3);
  ExpectSameAsRepaint("three arrow steps");

  const int16_t x = int16_t((bar->thumb->rect.left + bar->thumb->rect.right) / 2);
  const int16_t y = int16_t(bar->thumb->rect.top + 4);
  EVENT press;
  press.code = EV_POINTER_BUTTON;
  press.value = 1;
  press.x = x;
  press.y = y;
  bar->HandleEvent(press);
  EVENT move = press;
  move.code = EV_POINTER_MOVE;
  move.y = int16_t(y + 25);
  bar->HandleEvent(move);
  EVENT release = move;
  release.code = EV_POINTER_BUTTON;
  release.value = 0;
  bar->HandleEvent(release);
  EXPECT_EQ(list->top, bar->position);
  ExpectSameAsRepaint("a thumb drag");

  TapCentre(bar->less_button);
  ExpectSameAsRepaint("an arrow step back");

  Tap(list, int16_t(list->client.left + 40), int16_t(list->client.top + 2 * 24 + 10));
  EXPECT_EQ(list->selected, list->top + 2);
  ExpectSameAsRepaint("pressing an item");

  list->RemoveItem(list->selected_item);
  ExpectSameAsRepaint("removing the selection");

  list->InsertItem(MakeItem(20));
  ExpectSameAsRepaint("inserting after the selection");

  list->auto_select = 1;
  list->AddItem(MakeItem(21));
  ExpectSameAsRepaint("adding with auto_select");
  SaveShot(surface, "list_scene.png");

  Send(EV_SCROLL_HOME);
  ExpectSameAsRepaint("scrolling home");
  Send(EV_SCROLL_V, 2);
  ExpectSameAsRepaint("scrolling two rows");
  list->RemoveItem(list->items.At(list->top + 1));
  ExpectSameAsRepaint("removing a row, scrolled");
  Send(EV_SCROLL_END);
  ExpectSameAsRepaint("scrolling to the end");

  list->Clear();
  EXPECT_EQ(bar->thumb->flags & WF_VISIBLE, 0);
  ExpectSameAsRepaint("clearing");
}

}  // namespace
