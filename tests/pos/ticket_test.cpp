// The ticket through the real event path: menu buttons and ticket buttons touched through the
// window stack, lines and sub-total read from the ticket manager and the ticket window.

#include "qor/controls/scroll_bar.h"
#include "tests/pos/pos_fixture.h"

using namespace qor;

namespace {

using Lines_ = std::vector<std::string>;

}  // namespace

TEST_F(PosTest, ItemsSizesAndModifiersMakeTheirLines) {
  struct Case {
    std::vector<int16_t> rows;
    Lines_ lines;
    const char* subtotal;
  };
  const Case cases[] = {
      {{0, 0}, {"2 Burger 4.50"}, "4.50"},
      // The same-item rule looks only at the selected line.
      {{0, 8, 0}, {"1 Burger 2.25", "Cheese", "1 Burger 2.25"}, "4.50"},
      {{8}, {}, "0.00"},  // a modifier needs an item above it
      {{0, 8, 8}, {"1 Burger 2.25", "2 X Cheese"}, "2.25"},
      {{0, 8, 9, 8}, {"1 Burger 2.25", "Cheese", "Lettuce", "Cheese"}, "2.25"},
      // A size chosen first waits for its item, which it prices when a column serves it.
      {{6, 0}, {"1 Dbl Burger 2.95"}, "2.95"},
      {{6, 3}, {"1 Hot Dog 1.25"}, "1.25"},
      {{7, 3}, {"1 Lrg Hot Dog 1.75"}, "1.75"},
      {{36, 28}, {"1 Lrg RC Cola 1.25"}, "1.25"},
      {{34, 17}, {"1 Sml Fries 0.75"}, "0.75"},
      {{7, 28}, {"1 Lrg RC Cola 0.70"}, "0.70"},
      {{6, 7, 0}, {"1 Burger 2.25"}, "2.25"},  // the second size replaces the first
      // A size while an item is selected starts a new bare size line.
      {{0, 6}, {"1 Burger 2.25", "1 Dbl 0.00"}, "2.25"},
      {{6, 6}, {"1 Dbl 0.00"}, "0.00"},
      {{6, 8}, {"1 Dbl 0.00"}, "0.00"},  // no modifier under a bare size
      // Sauces are modifiers: never charged, whatever their prices say.
      {{17, 23, 24}, {"1 Fries 1.25", "Ranch Dres", "BBQ Sauce"}, "1.25"},
  };
  OpenPos();
  for (const Case& c : cases) {
    std::string name;
    for (int16_t row : c.rows) name += std::to_string(row) + " ";
    Choose(43);  // Cash: a payment empties the ticket and shows the sandwiches again
    ASSERT_EQ(tickets->lines.Count(), 0) << name;
    for (int16_t row : c.rows) Choose(row);
    EXPECT_EQ(Lines(), c.lines) << name;
    EXPECT_EQ(TicketSubtotal(), c.subtotal) << name;
    int32_t sum = 0;
    for (int16_t i = 0; i < tickets->lines.Count(); ++i) sum += Line(i)->line_price;
    EXPECT_EQ(tickets->subtotal, sum) << name;
    // The list shows exactly the ticket's lines, the last one changed selected.
    ASSERT_EQ(ticket_list->items.Count(), tickets->lines.Count()) << name;
    for (int16_t i = 0; i < tickets->lines.Count(); ++i)
      EXPECT_EQ(ticket_list->items.At(i), Line(i)) << name << "line " << i;
  }
}

TEST_F(PosTest, ModifierLinesAreIndentedAndAPlainModifierShowsNoQuantity) {
  OpenPos();
  Choose({0, 8});
  TICKET_ITEM* burger = Line(0);
  TICKET_ITEM* cheese = Line(1);
  ASSERT_NE(cheese, nullptr);
  const int16_t cw = display->char_width;
  EXPECT_EQ(burger->qty_x, 3);
  EXPECT_EQ(cheese->qty_x, 3 + 3 * cw);
  EXPECT_EQ(cheese->name_x, cheese->qty_x + display->TextWidth("1 X") + cw);
  // The selected line is drawn white on the black bar; a plain modifier shows its name only.
  EXPECT_EQ(ticket_list->selected_item, cheese);
  const gRECT qty{int16_t(cheese->rect.left + cheese->qty_x), cheese->rect.top,
                  int16_t(cheese->rect.left + cheese->name_x - 1), cheese->rect.bottom};
  EXPECT_EQ(Count(15, qty), 0);
  const gRECT name{int16_t(cheese->rect.left + cheese->name_x), cheese->rect.top,
                   cheese->rect.right, cheese->rect.bottom};
  EXPECT_GT(Count(15, name), 20);
  Choose(8);
  EXPECT_EQ(Text(cheese), "2 X Cheese");
  EXPECT_GT(Count(15, qty), 10) << "2 X is drawn";
}

TEST_F(PosTest, MoreLessAndNoChangeTheSelectedLine) {
  OpenPos();
  Choose(0);
  TicketKey("More");
  EXPECT_EQ(Lines(), Lines_({"2 Burger 4.50"}));
  TicketKey("Less");
  TicketKey("Less");
  EXPECT_EQ(Lines(), Lines_({"0 Burger 0.00"})) << "an item at 0 stays on the ticket";
  TicketKey("Less");
  EXPECT_EQ(Line(0)->quantity, 0) << "never below 0";
  EXPECT_EQ(TicketSubtotal(), "0.00");
  TicketKey("No");
  EXPECT_EQ(Lines(), Lines_({"0 Burger 0.00"})) << "No acts on modifiers only";

  TicketKey("More");
  Choose(8);
  TICKET_ITEM* cheese = Line(1);
  const gRECT line = cheese->rect;
  EXPECT_EQ(Count(12, line), 0);
  TicketKey("No");
  EXPECT_EQ(Text(cheese), "NO Cheese");
  // "NO " in light red before the name, which keeps the line's colour (white on the bar).
  const gRECT no{int16_t(line.left + cheese->qty_x), line.top, int16_t(line.left + cheese->name_x),
                 line.bottom};
  EXPECT_GT(Count(12, no), 10);
  EXPECT_EQ(Count(12, {int16_t(line.left + cheese->name_x), line.top, line.right, line.bottom}), 0);
  TicketKey("No");
  EXPECT_EQ(Text(cheese), "Cheese");
  EXPECT_EQ(Count(12, line), 0);
  EXPECT_EQ(TicketSubtotal(), "2.25");
}

TEST_F(PosTest, CancelTakesAnItemWithItsModifiersButNotTheNextItem) {
  OpenPos();
  Choose({0, 8, 9, 3, 14});
  ASSERT_EQ(Lines(), Lines_({"1 Burger 2.25", "Cheese", "Lettuce", "1 Hot Dog 1.25", "Ketchup"}));
  EXPECT_EQ(TicketSubtotal(), "3.50");
  // Select the first Burger by touching its line in the list.
  Touch(Line(0)->rect);
  ASSERT_EQ(ticket_list->selected, 0);
  TicketKey("Cancel");
  EXPECT_EQ(Lines(), Lines_({"1 Hot Dog 1.25", "Ketchup"}));
  EXPECT_EQ(TicketSubtotal(), "1.25");
  EXPECT_EQ(tickets->subtotal, 125);
  // A modifier goes alone.
  Touch(Line(1)->rect);
  TicketKey("Cancel");
  EXPECT_EQ(Lines(), Lines_({"1 Hot Dog 1.25"}));
  // The last item, with nothing after it.
  TicketKey("Cancel");
  EXPECT_EQ(Lines(), Lines_{});
  EXPECT_EQ(TicketSubtotal(), "0.00");
  TicketKey("Cancel");  // an empty ticket has nothing to cancel
  EXPECT_EQ(tickets->subtotal, 0);
  // The last line, an item alone: the item above keeps its modifier.
  Choose({0, 8, 3});
  ASSERT_EQ(Lines(), Lines_({"1 Burger 2.25", "Cheese", "1 Hot Dog 1.25"}));
  Touch(Line(2)->rect);
  TicketKey("Cancel");
  EXPECT_EQ(Lines(), Lines_({"1 Burger 2.25", "Cheese"}));
  EXPECT_EQ(TicketSubtotal(), "2.25");
}

TEST_F(PosTest, AModifierGoesUnderTheLineSelectedInTheList) {
  OpenPos();
  Choose({0, 3});
  Touch(Line(0)->rect);
  Choose(8);
  EXPECT_EQ(Lines(), Lines_({"1 Burger 2.25", "Cheese", "1 Hot Dog 1.25"}));
  EXPECT_EQ(ticket_list->selected, 1);
  EXPECT_EQ(ticket_list->selected_item, Line(1));
}

TEST_F(PosTest, ALongTicketScrollsTheNewLineIntoView) {
  OpenPos();
  for (int i = 0; i < 12; ++i) Choose(i % 2 ? 3 : 0);
  ASSERT_EQ(tickets->lines.Count(), 12);
  EXPECT_GT(ticket_list->top, 0);
  EXPECT_TRUE(ticket_list->IsShown(11, 0));
  EXPECT_EQ(TicketSubtotal(), "21.00");
}

TEST_F(PosTest, TapsOnTheTicketsBarAndLinesEachLand) {
  OpenPos();
  for (int i = 0; i < 12; ++i) Choose(i % 2 ? 3 : 0);
  auto* bar = dynamic_cast<SCROLL_BAR*>(ticket_list->children.At(0));
  ASSERT_NE(bar, nullptr);
  const int16_t top = ticket_list->top;
  ASSERT_GE(top, 2);
  Touch(bar->less_button->rect);
  Touch(bar->less_button->rect);
  EXPECT_EQ(ticket_list->top, top - 2);
  // The line on the first row, touched straight after the bar, is the one More counts up; then
  // the bar steps again at the next touch.
  Touch(Line(int16_t(top - 2))->rect);
  TicketKey("More");
  EXPECT_EQ(Line(int16_t(top - 2))->quantity, 2);
  Touch(bar->more_button->rect);
  EXPECT_EQ(ticket_list->top, top - 1);
  Touch(Line(int16_t(top - 1))->rect);
  TicketKey("More");
  EXPECT_EQ(Line(int16_t(top - 1))->quantity, 2);
  EXPECT_EQ(TicketSubtotal(), "24.50");
}

TEST_F(PosTest, QuantitiesStopAtWhatTheirLinesCanShow) {
  OpenPos();
  Choose(5);  // Roast Beef, the dearest item: 3.95
  TICKET_ITEM* beef = Line(0);
  // Counted up through the manager, as the More button would.
  EVENT more;
  more.code = EV_POS_TICKET_KEY;
  more.value = TICKET_MORE;
  more.target_id = ID_TICKET_MANAGER;
  for (int i = 1; i < ITEM_QUANTITY_MAX; ++i) {
    kernel->PostDeferred(more);
    Settle();
  }
  EXPECT_EQ(Text(beef), "9999 Roast Beef 39496.05");
  // The name would run into the price: it stops short, and the price's pixels are its own.
  const gRECT price{int16_t(beef->rect.right - beef->price_width), beef->rect.top, beef->rect.right,
                    beef->rect.bottom};
  ASSERT_LT(price.left, beef->rect.left + beef->name_x + display->TextWidth("Roast Beef"));
  std::vector<uint8_t> with_name, price_alone;
  for (auto* pixels : {&with_name, &price_alone}) {
    ticket_list->IsShown(0, 1);
    for (int16_t y = price.top; y < price.bottom; ++y)
      for (int16_t x = price.left; x < price.right; ++x) pixels->push_back(surface.PixelAt(x, y));
    beef->item_name = nullptr;
  }
  beef->item_name = MENU_ITEMS[5].ticket_name;
  EXPECT_EQ(with_name, price_alone);
  EXPECT_GT(Count(15, price), 30) << "the price is drawn";
  TicketKey("More");
  EXPECT_EQ(beef->quantity, ITEM_QUANTITY_MAX) << "one more is refused";
  EXPECT_EQ(tickets->subtotal, 3949605);
  EXPECT_EQ(TicketSubtotal(), "39496.05");
  // The wide sub-total shows whole, and its caption has stepped aside for it.
  EXPECT_LE(ticket_window->subtotal_caption->rect.right, ticket_window->subtotal_label->rect.left);

  Choose(8);
  for (int i = 1; i < MODIFIER_QUANTITY_MAX + 5; ++i) {
    kernel->PostDeferred(more);
    Settle();
  }
  EXPECT_EQ(Text(Line(1)), "99 X Cheese");

  // Back to small figures: the caption returns to its place.
  TicketKey("Cancel");
  Touch(beef->rect);
  TicketKey("Cancel");
  EXPECT_EQ(TicketSubtotal(), "0.00");
  EXPECT_EQ(ticket_window->subtotal_caption->anchor_x,
            ticket_window->subtotal_label->anchor_x - ticket_window->caption_spacing);
}

TEST_F(PosTest, TheSubtotalNeverPassesItsCeiling) {
  OpenPos();
  // A ticket that has come within 2.00 of the ceiling.
  tickets->subtotal = SUBTOTAL_MAX - 200;
  Choose(0);  // 2.25 would pass it
  EXPECT_EQ(tickets->lines.Count(), 0);
  Choose(17);  // 1.25 fits
  ASSERT_EQ(Lines(), Lines_({"1 Fries 1.25"}));
  TicketKey("More");
  EXPECT_EQ(Line(0)->quantity, 1);
  Choose({6, 0});  // a waiting size does not carry an item past it either
  EXPECT_EQ(Lines(), Lines_({"1 Fries 1.25", "1 Dbl 0.00"}));
  EXPECT_EQ(tickets->subtotal, SUBTOTAL_MAX - 75);
  // Taking away always works.
  Touch(Line(0)->rect);
  TicketKey("Less");
  EXPECT_EQ(tickets->subtotal, SUBTOTAL_MAX - 200);
}

TEST_F(PosTest, APaymentClearsTheTicketAndResetsTheOrderTypeOnlyWhenThereWereLines) {
  OpenPos();
  Choose(40);  // Take Out, on an empty ticket
  EXPECT_EQ(tickets->order_type, 40);
  Choose(43);  // Cash
  EXPECT_EQ(tickets->order_type, 40) << "an empty ticket keeps its order type";
  Choose({0, 40, 44});  // Burger, Take Out, Check
  EXPECT_EQ(tickets->lines.Count(), 0);
  EXPECT_EQ(tickets->order_type, ROW_DINING_ROOM);
  EXPECT_EQ(TicketSubtotal(), "0.00");
  EXPECT_EQ(ticket_list->items.Count(), 0);
}

TEST_F(PosTest, TheTicketWorksWithoutAWindowAndIgnoresStrayRows) {
  // No ticket window: no list, so no selection. Items still go onto the ticket.
  EVENT item;
  item.code = EV_POS_ITEM;
  item.target_id = ID_TICKET_MANAGER;
  for (int16_t row : {0, 8, 0, 6, 500, -3, 37, 43}) {
    item.value = row;
    kernel->PostDeferred(item);
    Settle();
  }
  EXPECT_EQ(Lines(), Lines_({"1 Burger 2.25", "1 Burger 2.25", "1 Dbl 0.00"}));
  EXPECT_EQ(tickets->subtotal, 450);
  EVENT clear;
  clear.code = EV_POS_CLEAR;
  clear.target_id = ID_TICKET_MANAGER;
  kernel->PostDeferred(clear);
  Settle();
  EXPECT_EQ(tickets->lines.Count(), 0);
  EXPECT_EQ(tickets->subtotal, 0);
}

TEST_F(PosTest, ATicketHoldsNoMoreLinesThanAListCanShow) {
  // Without a ticket window every Burger makes a line of its own.
  EVENT item;
  item.code = EV_POS_ITEM;
  item.target_id = ID_TICKET_MANAGER;
  item.value = 0;
  for (int i = 0; i < TICKET_LINES_MAX + 3; ++i) {
    EVENT copy = item;
    tickets->HandleEvent(copy);
  }
  EXPECT_EQ(tickets->lines.Count(), TICKET_LINES_MAX);
  EXPECT_EQ(tickets->subtotal, int32_t(TICKET_LINES_MAX) * 225);
}

TEST(TicketItem, LinesFollowTheirRowsAndRefuseQuantitiesTheyCannotShow) {
  // Without a display the texts still follow; only the pixel offsets wait for one.
  KERNEL kernel(16, 32);
  kernel.schemes = demo_schemes;
  TICKET_ITEM burger(0);
  EXPECT_EQ(burger.flags & OF_AUTO_DELETE, 0) << "the manager owns lines, not the list";
  EXPECT_EQ(burger.kind, KIND_ITEM);
  ASSERT_TRUE(burger.SetQuantity(3));
  EXPECT_EQ(Text(&burger), "3 Burger 6.75");
  EXPECT_FALSE(burger.SetQuantity(ITEM_QUANTITY_MAX + 1));
  EXPECT_FALSE(burger.SetQuantity(-1));
  EXPECT_EQ(burger.quantity, 3);
  EXPECT_EQ(burger.PriceAt(ITEM_QUANTITY_MAX), 2249775);

  TICKET_ITEM size(6);  // Double, waiting for its item
  size.SetQuantity(2);
  EXPECT_EQ(size.PriceAfterAttach(0), 590);
  EXPECT_EQ(size.PriceAfterAttach(3), 250) << "no Double hot dog: column 0";
  size.AttachItem(8);  // not an item: nothing
  EXPECT_EQ(size.kind, KIND_SIZE);
  size.AttachItem(0);
  EXPECT_EQ(Text(&size), "2 Dbl Burger 5.90");

  TICKET_ITEM cheese(8);
  EXPECT_TRUE(cheese.SetQuantity(MODIFIER_QUANTITY_MAX));
  EXPECT_EQ(std::string(cheese.qty_text), "99 X");
  EXPECT_FALSE(cheese.SetQuantity(MODIFIER_QUANTITY_MAX + 1));
  EXPECT_TRUE(cheese.SetQuantity(0));
  EXPECT_EQ(std::string(cheese.qty_text), "NO ");
  EXPECT_EQ(cheese.line_price, 0);

  TICKET_ITEM stray(99);  // no such row: an empty line
  EXPECT_EQ(stray.kind, 0);
  stray.SetQuantity(1);
  EXPECT_EQ(Text(&stray), "1 0.00");
}
