// The menu side: the table, the bar, the menus built from it, what a menu button posts, and Exit
// back to the main window. The layout test also leaves screenshots in the build directory.

#include <cstring>
#include <set>

#include "demo/main_window.h"
#include "qor/controls/clock.h"
#include "qor/platform/png.h"
#include "tests/pos/pos_fixture.h"

using namespace qor;

TEST(MenuItems, RowsAgreeWithWhatTheirButtonsDo) {
  // Out-of-range rows on both sides give a null item, and MenuKind past the end gives 0, so
  // callers can index with any int16_t.
  ASSERT_EQ(MenuItem(-1), nullptr);
  ASSERT_EQ(MenuItem(MENU_ITEM_COUNT), nullptr);
  EXPECT_EQ(MenuKind(MENU_ITEM_COUNT), 0);
  EXPECT_EQ(MenuKind(ROW_SANDWICHES), KIND_CATEGORY);
  EXPECT_EQ(MenuKind(ROW_SIDES), KIND_CATEGORY);
  EXPECT_EQ(MenuKind(ROW_CASH_OUT), KIND_CATEGORY);
  EXPECT_STREQ(MENU_ITEMS[ROW_DINING_ROOM].ticket_name, "Dining Room:");
  // The set gathers every non-negative cell of the three grids, where negative cells are empty
  // places. Because it is a set, a row placed on two menus still counts once below.
  std::set<int16_t> on_menus;
  for (const MENU_GRID* grid : {&SANDWICH_GRID, &SIDES_GRID, &TENDER_GRID})
    for (const auto& line : *grid)
      for (int16_t row : line)
        if (row >= 0) on_menus.insert(row);
  for (int16_t row = 0; row < MENU_ITEM_COUNT; ++row) {
    const MENU_ITEM& item = MENU_ITEMS[row];
    SCOPED_TRACE(row);
    // Only the three drink sizes carry icons: outline cups of 54 x 40.
    if (row >= 34 && row <= 36) {
      ASSERT_NE(item.icon, nullptr);
      EXPECT_EQ(item.icon[0], 54);
      EXPECT_EQ(item.icon[1], 40);
      EXPECT_EQ(item.icon_mode, 1);
    } else {
      EXPECT_EQ(item.icon, nullptr);
      EXPECT_EQ(item.icon_mode, 0);
    }
    switch (item.kind) {
      case KIND_KEY:  // the character its label shows, or back space
        // Each key row posts the first character of its label. Row 47 is the exception and posts
        // 8, the back space code.
        EXPECT_EQ(item.codes[0], row == 47 ? 8 : item.label[0]);
        break;
      case KIND_MONEY:  // the cents its label shows, or clear
        if (row == 58) {
          EXPECT_EQ(item.codes[0], 0);
        } else {
          // The label is read from its third character: atoi stops at the decimal point, so a
          // label "$ 20.00" gives 20 and then 2000 cents. Row 58 instead posts 0.
          EXPECT_EQ(item.codes[0], std::atoi(item.label + 2) * 100) << item.label;
        }
        break;
      case KIND_ITEM:
      case KIND_MODIFIER:
      case KIND_SIZE:
      case KIND_ORDER_TYPE:
        // Only the kinds that put words on the ticket need a ticket_name. Every other kind must
        // leave it empty.
        EXPECT_GT(std::strlen(item.ticket_name), 0u);
        break;
      default:
        EXPECT_STREQ(item.ticket_name, "");
        break;
    }
    // Every row but the bar's categories is on one of the three menus.
    EXPECT_EQ(on_menus.count(row), item.kind == KIND_CATEGORY ? 0u : 1u);
  }
}

// OpenPos switches the kernel to POS_CONTROL_SIZE. The bar keeps the 24 that SetUp set, so that
// Exit can put it back.
TEST_F(PosTest, TheBarSetsTheControlSizeAndShowsTheSandwiches) {
  OpenPos();
  EXPECT_EQ(kernel->control_width, POS_CONTROL_SIZE);
  EXPECT_EQ(kernel->control_height, POS_CONTROL_SIZE);
  EXPECT_EQ(bar->saved_control_width, 24);
  struct Child {
    const char* cls;
    gRECT rect;
    const char* text;
  };
  // The five children are listed in the bar's child order. Each button is 60 wide with a 4-pixel
  // gap, so 254 + 64 = 318.
  const Child children[] = {
      {"MENU_BUTTON", {254, 4, 314, 64}, "Sand-\rwiches"},
      {"MENU_BUTTON", {318, 4, 378, 64}, "Sides\r&\rDrinks"},
      {"MENU_BUTTON", {382, 4, 442, 64}, "Cash\rOut"},
      {"COMBO_BUTTON", {446, 4, 506, 64}, "Exit"},
      {"CLOCK", {510, 4, 636, 64}, ""},
  };
  ASSERT_EQ(bar->children.Count(), 5);
  for (int16_t i = 0; i < 5; ++i) {
    WINDOW_OBJECT* child = bar->children.At(i);
    EXPECT_STREQ(child->ClassName(), children[i].cls);
    EXPECT_EQ(child->rect, children[i].rect) << i;
    // The clock's text changes with the time, so an empty expected text skips the comparison.
    if (*children[i].text) {
      EXPECT_EQ(Text(child), children[i].text);
    }
  }
  // The ticket window was laid out with the 50-pixel controls: the value ends at 192.
  EXPECT_EQ(ticket_window->subtotal_label->rect.right, 192);
  EXPECT_EQ(TicketSubtotal(), "0.00");
  EXPECT_EQ(ticket_list->rect, (gRECT{5, 5, 245, 385}));
  // Stack: desktop, bar, ticket, then the sandwich menu on top.
  ASSERT_EQ(kernel->windows.Count(), 4);
  EXPECT_EQ(kernel->windows.At(3), menus->menu);
  EXPECT_EQ(menus->category, ROW_SANDWICHES);
  EXPECT_EQ(menus->menu->rect, POS_MENU_RECT);
}

// Sandwiches are visited last, so the scheme check at the end applies to the sandwich menu as
// rebuilt.
TEST_F(PosTest, MenusAreBuiltFromTheirGridsColumnByColumn) {
  OpenPos();
  const std::pair<int16_t, const MENU_GRID*> menus_to_check[] = {
      {ROW_SIDES, &SIDES_GRID}, {ROW_CASH_OUT, &TENDER_GRID}, {ROW_SANDWICHES, &SANDWICH_GRID}};
  for (const auto& [category, grid] : menus_to_check) {
    Category(category);
    POS_MENU* menu = menus->menu;
    std::vector<MENU_BUTTON*> buttons;
    for (int16_t i = 0; i < menu->children.Count(); ++i)
      if (auto* b = dynamic_cast<MENU_BUTTON*>(menu->children.At(i))) buttons.push_back(b);
    // k walks the buttons in child order while the loops take columns outer and rows inner. The
    // menu must therefore create its buttons column by column, with no button for an empty cell.
    size_t k = 0;
    for (int16_t column = 0; column < MENU_GRID_COLUMNS; ++column)
      for (int16_t row = 0; row < MENU_GRID_ROWS; ++row) {
        const int16_t item = (*grid)[row][column];
        if (item < 0) continue;
        ASSERT_LT(k, buttons.size());
        MENU_BUTTON* b = buttons[k++];
        EXPECT_EQ(b->row, item);
        // Grid offsets are relative to the menu's origin at 250, 68, and every button is 72 x 64.
        const int16_t x = int16_t(250 + MENU_GRID_X[column]), y = int16_t(68 + MENU_GRID_Y[row]);
        EXPECT_EQ(b->rect, (gRECT{x, y, int16_t(x + 72), int16_t(y + 64)})) << item;
        EXPECT_EQ(b->scheme, kernel->GetScheme(MENU_ITEMS[item].scheme));
      }
    // The menu has no buttons beyond the grid's filled cells.
    EXPECT_EQ(k, buttons.size()) << category;
  }
  EXPECT_EQ(menus->menu->scheme->id, 14);
}

TEST_F(PosTest, ACategoryAlreadyShownIsNotBuiltAgain) {
  OpenPos();
  Category(ROW_SIDES);
  POS_MENU* sides = menus->menu;
  const int16_t windows = kernel->windows.Count();
  // Touching the category already shown must keep the same menu object and open no extra window.
  Category(ROW_SIDES);
  EXPECT_EQ(menus->menu, sides);
  EXPECT_EQ(kernel->windows.Count(), windows);
  EXPECT_TRUE(kernel->windows.Find(sides));
}

TEST_F(PosTest, AMenuButtonActsOnThePressAndItsReleasePostsNothing) {
  OpenPos();
  MENU_BUTTON* burger = FindButton(menus->menu, 0);
  const gPOINT p = Centre(burger->rect);
  // The line is added on the press. If the release also acted, the count or the quantity would
  // read 2.
  Pointer(1, p.x, p.y);
  EXPECT_EQ(tickets->lines.Count(), 1);
  EXPECT_EQ(burger->pressed, 1);
  Pointer(0, p.x, p.y);
  EXPECT_EQ(tickets->lines.Count(), 1);
  EXPECT_EQ(Line(0)->quantity, 1);
}

TEST_F(PosTest, EveryMenuButtonShowsTheCornerTriangleAndTheDrinkSizesTheirCups) {
  OpenPos();
  Category(ROW_SIDES);
  for (int16_t i = 0; i < menus->menu->children.Count(); ++i) {
    auto* b = dynamic_cast<MENU_BUTTON*>(menus->menu->children.At(i));
    ASSERT_NE(b, nullptr);
    const gRECT& f = b->face;
    SCOPED_TRACE(b->row);
    // Scheme 17's blue fills the triangle (fx, fy), (fx + 15, fy), (fx, fy + 15).
    EXPECT_EQ(surface.PixelAt(f.left, f.top), 1);
    EXPECT_EQ(surface.PixelAt(f.left + 14, f.top), 1);
    EXPECT_EQ(surface.PixelAt(f.left, f.top + 14), 1);
    EXPECT_EQ(surface.PixelAt(f.left + 6, f.top + 6), 1);
    EXPECT_NE(surface.PixelAt(f.left + 10, f.top + 10), 1);
    // The cup's area is the 54 x 40 icon placed at the button's icon offset within its face.
    const gRECT icon{int16_t(f.left + b->icon_x), int16_t(f.top + b->icon_y),
                     int16_t(f.left + b->icon_x + 54), int16_t(f.top + b->icon_y + 40)};
    if (b->icon) {
      // The white outline of the cup, on the magenta face.
      EXPECT_GT(Count(15, icon), 60);
      EXPECT_LE(b->lines[0].y + b->lines[0].height, f.Height()) << "the text stays on the face";
      EXPECT_GE(b->lines[0].y, b->icon_y + 40) << "below the cup";
    }
  }
  SaveShot(surface, "pos_sides.png");
  Category(ROW_SANDWICHES);
  SaveShot(surface, "pos_sandwiches.png");
}

TEST_F(PosTest, TheTicketKeysCarryTheirPictures) {
  OpenPos();
  const struct {
    const char* text;
    int colour;  // the picture's main colour
  } keys[] = {{"More", 12}, {"Less", 9}, {"No", 12}, {"Cancel", 8}};
  // The keys sit left to right with no gap, each 60 wide: x is 5, 65, 125, then 185.
  int16_t x = 5;
  for (const auto& k : keys) {
    COMBO_BUTTON* b = FindKey(ticket_window, k.text);
    ASSERT_NE(b, nullptr) << k.text;
    EXPECT_EQ(b->rect, (gRECT{x, 415, int16_t(x + 60), 475}));
    ASSERT_NE(b->icon, nullptr);
    EXPECT_EQ(b->icon[0], 40);
    EXPECT_EQ(b->icon[1], 40);
    const gRECT icon{int16_t(b->face.left + b->icon_x), int16_t(b->face.top + b->icon_y),
                     int16_t(b->face.left + b->icon_x + 40), int16_t(b->face.top + b->icon_y + 40)};
    // More than 150 of the icon's 1600 pixels must be the picture's main colour.
    EXPECT_GT(Count(k.colour, icon), 150) << k.text;
    x = int16_t(x + 60);
  }
}

TEST_F(PosTest, ATenderPanelWithATicketLooksAsLaidOut) {
  OpenPos();
  // Choose switches menus as each row needs. Row 40 sets Take-Out, and 61 tenders 10.00. The total
  // is 5.45 + 0.39 tax + 1.00 charge = 6.84.
  Choose({6, 0, 8, 13, 3, 14, 36, 28, 40, 61});
  const POS_MENU* panel = Panel();
  ASSERT_NE(panel->subtotal_label, nullptr);
  // Right-anchored values at 212 and captions at 150, rows 20 pixels apart.
  const struct {
    // The table uses screen coordinates, which are 250 more than the panel-relative 212 and 150 in
    // the comment above.
    const LABEL* label;
    int16_t right, top;
    const char* text;
  } labels[] = {
      {panel->subtotal_label, 462, 78, "5.45"},
      {panel->subtotal_caption, 400, 78, "Sub-Total:"},
      {panel->tax_label, 462, 98, "0.39"},
      {panel->tax_caption, 400, 98, "Tax:"},
      {panel->order_type_label, 400, 118, "Take-Out:"},
      {panel->charge_label, 462, 118, "1.00"},
      {panel->total_label, 462, 138, "6.84"},
      {panel->total_caption, 400, 138, "Total:"},
  };
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->rect.right, l.right) << l.text;
    EXPECT_EQ(l.label->rect.top, l.top) << l.text;
    EXPECT_EQ(Text(l.label), l.text);
  }
  EXPECT_EQ(panel->tendered_field->rect.right, 470);
  // The field's text keeps its leading padding here, untrimmed.
  EXPECT_EQ(Text(panel->tendered_field), "  10.00");
  SaveShot(surface, "pos_tender.png");
}

TEST_F(PosTest, ExitRestoresTheControlSizeAndOpensOneMainWindow) {
  OpenPos();
  // A ticket line and Take-Out are set first, so the resets to an empty ticket and ROW_DINING_ROOM
  // below can be observed.
  Choose({0, 8, 40});
  COMBO_BUTTON* exit = FindKey(bar, "Exit");
  ASSERT_NE(exit, nullptr);
  // Touch is a press and then a release at the centre of Exit.
  Touch(exit->rect);
  EXPECT_EQ(kernel->control_width, 24);
  EXPECT_EQ(kernel->control_height, 24);
  // Only the desktop and the newly opened main window remain on the stack.
  ASSERT_EQ(kernel->windows.Count(), 2);
  EXPECT_EQ(kernel->windows.At(0), desktop);
  EXPECT_NE(dynamic_cast<MAIN_WINDOW*>(kernel->windows.At(1)), nullptr);
  EXPECT_EQ(menus->category, 0);
  EXPECT_EQ(menus->menu, nullptr);
  EXPECT_EQ(tickets->lines.Count(), 0);
  EXPECT_EQ(tickets->subtotal, 0);
  EXPECT_EQ(tickets->order_type, ROW_DINING_ROOM);
  // The fixture's TearDown expects ticket_list to be null as well.
  EXPECT_EQ(ticket_list, nullptr);
  // Both managers stay for the next visit, which starts afresh.
  EXPECT_TRUE(kernel->devices.Find(menus));
  EXPECT_TRUE(kernel->devices.Find(tickets));
  // A second OpenPos on the same two managers must show the sandwiches again with a zero subtotal.
  OpenPos();
  EXPECT_EQ(menus->category, ROW_SANDWICHES);
  EXPECT_EQ(TicketSubtotal(), "0.00");
}
