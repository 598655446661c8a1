#include "qor/controls/flag_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qor/controls/selector.h"
#include "qor/window/dump.h"
#include "tests/controls/list_fixture.h"

using namespace qor;

namespace {

constexpr uint16_t ITEM_STYLE = 0x9040;  // own text, auto-delete, visible

class FlagItemTest : public ListFixture {
 protected:
  // The demonstration's selection list: sixteen exclusive choices on one word, a docked bar.
  VLIST* OpenChoices(uint16_t* word) {
    auto* list = new VLIST({100, 50, 300, 250}, 8, LIST_STYLE, -1, 0);
    bar = new SCROLL_BAR(10, 4, 0, 0, 0, SB_VERTICAL | SB_ATTACH, BAR_STYLE);
    list->Add(bar);
    for (int i = 0; i < 16; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "Item #%d", i + 1);
      auto* item =
          new FLAG_ITEM(9, text, 0, word, 0, uint16_t(1u << i), uint16_t(~(1u << i)), ITEM_STYLE);
      items.push_back(item);
      list->AddItem(item);
    }
    Open({list});
    return list;
  }
  std::string Marks() const {
    std::string out;
    for (FLAG_ITEM* item : items) out += item->mark[1] == 'X' ? 'X' : '.';
    return out;
  }
  void PressRow(VLIST* list, int r) {
    EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, int16_t(51 + 32 * r + 10));
    list->HandleEvent(press);
    EVENT release = Pointer(EV_POINTER_BUTTON, 0, 150, int16_t(51 + 32 * r + 10));
    list->HandleEvent(release);
  }
  std::vector<FLAG_ITEM*> items;
};

TEST_F(FlagItemTest, ExclusiveChoicesLeaveOnlyThePressedOneMarked) {
  uint16_t word = 0x1248;
  VLIST* list = OpenChoices(&word);
  EXPECT_EQ(Marks(), "...X..X..X..X...");  // bits 3, 6, 9 and 12
  EXPECT_STREQ(items[3]->mark, "[X]");
  EXPECT_STREQ(items[0]->mark, "[ ]");

  display->Reset();
  PressRow(list, 5);
  EXPECT_EQ(word, 1u << 5);
  EXPECT_EQ(Marks(), ".....X..........");
  EXPECT_EQ(list->selected, 5);
  EXPECT_EQ(items[5]->highlight, 1);
  EXPECT_EQ(items[0]->highlight, 0);
  // The list told every item and repainted the visible ones with their new marks.
  EXPECT_GE(display->Calls("DrawTextIn"), 14);
  EXPECT_EQ(std::count(display->log.begin(), display->log.end(), "DrawTextIn [X]"), 2);

  // Pressing it again keeps it: an exclusive choice never toggles off.
  PressRow(list, 5);
  EXPECT_EQ(word, 1u << 5);
  PressRow(list, 0);
  EXPECT_EQ(Marks(), "X...............");
}

TEST_F(FlagItemTest, CheckBoxesToggleAndANoneItemMarksTheEmptySet) {
  uint16_t word = 0x0030;
  auto* list = new VLIST({100, 50, 300, 250}, 8, LIST_STYLE, -1, 0);
  auto* a = new FLAG_ITEM(9, "Cheese", 0, &word, 1, 0x0001, 0, ITEM_STYLE);
  auto* pair = new FLAG_ITEM(9, "Both", 0, &word, 1, 0x0030, 0, ITEM_STYLE);
  auto* none = new FLAG_ITEM(9, "Plain", 0, &word, 0, 0, 0x0031, ITEM_STYLE);
  list->AddItem(a);
  list->AddItem(pair);
  list->AddItem(none);
  Open({list});
  EXPECT_STREQ(a->mark, "[ ]");
  EXPECT_STREQ(pair->mark, "[X]");
  EXPECT_STREQ(none->mark, "[ ]");

  struct Step {
    int row;
    uint16_t want_word;
    const char* want_marks;  // a, pair, none
  };
  const Step steps[] = {
      {0, 0x0031, "XX."},                      // check box on
      {1, 0x0001, "X.."},                      // both bits were set: both cleared
      {0, 0x0000, "..X"},                      // off again: nothing set, the none item is marked
      {1, 0x0030, ".X."}, {2, 0x0000, "..X"},  // the none item clears its bits
  };
  for (const Step& s : steps) {
    PressRow(list, s.row);
    EXPECT_EQ(word, s.want_word) << "row " << s.row;
    const std::string marks = {a->mark[1] == 'X' ? 'X' : '.', pair->mark[1] == 'X' ? 'X' : '.',
                               none->mark[1] == 'X' ? 'X' : '.'};
    EXPECT_EQ(marks, s.want_marks) << "row " << s.row;
  }
}

TEST_F(FlagItemTest, ANewWordIsReadByEveryItem) {
  uint16_t word = 0x0001;
  VLIST* list = OpenChoices(&word);
  uint16_t other = 0x8004;
  EVENT rebind = Code(EV_SET_FLAGS_WORD);
  rebind.window = reinterpret_cast<WINDOW*>(&other);
  list->HandleEvent(rebind);
  EXPECT_EQ(Marks(), "..X............X");
  PressRow(list, 1);
  EXPECT_EQ(other, 0x0002);
  EXPECT_EQ(word, 0x0001);  // the old word is left alone

  // Without a word the mark does not change and nothing is written.
  FLAG_ITEM loose(9, "Loose", 0, nullptr, 1, 1, 0, ITEM_STYLE);
  EVENT focus = Code(EV_FOCUS);
  loose.HandleEvent(focus);
  EXPECT_STREQ(loose.mark, "[ ]");
  EXPECT_EQ(loose.highlight, 1);
}

TEST_F(FlagItemTest, LayoutColoursAndOwnText) {
  char text[] = "Extra";
  uint16_t word = 0;
  auto* item = new FLAG_ITEM(9, text, 0, &word, 1, 1, 0, ITEM_STYLE);
  std::strcpy(text, "Gone!");
  EXPECT_STREQ(item->text, "Extra");  // its own copy
  auto* list = new VLIST({100, 50, 300, 250}, 8, LIST_STYLE, 0, 0);
  list->AddItem(item);
  Open({list});
  // 8-pixel font: "[ ]" is 24 wide, then half a character and one more.
  EXPECT_EQ(item->text_x, 24 + 4 + 8);
  EXPECT_EQ(item->text_y, (32 - 8) / 2);
  EXPECT_EQ(item->flags & WF_OPAQUE, 0);

  // Selected at attachment: drawn in the scheme's fill colour over the highlight bar.
  EXPECT_EQ(item->highlight, 1);
  display->Reset();
  item->Draw();
  EXPECT_EQ(display->color, 15);
  EVENT unfocus = Code(EV_UNFOCUS);
  item->HandleEvent(unfocus);
  item->Draw();
  EXPECT_EQ(display->color, 0);
  EXPECT_EQ(display->log, (std::vector<std::string>{"DrawTextIn [ ]", "DrawTextIn Extra",
                                                    "DrawTextIn [ ]", "DrawTextIn Extra"}));
}

TEST_F(FlagItemTest, TheDumpListsTheBarAndEveryItem) {
  uint16_t word = 0x0004;
  OpenChoices(&word);
  const std::string dump = DumpWindowStack();
  EXPECT_NE(dump.find("  VLIST 100,50,300,250\n    SCROLL_BAR 267,51,299,249\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\n    FLAG_ITEM 101,51,267,83 \"Item #1\"\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Item #16\""), std::string::npos);
  size_t lines = 0;
  for (size_t at = dump.find("FLAG_ITEM"); at != std::string::npos;
       at = dump.find("FLAG_ITEM", at + 1))
    ++lines;
  EXPECT_EQ(lines, 16u);
}

}  // namespace
