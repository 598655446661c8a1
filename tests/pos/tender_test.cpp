// The tender panel through the real event path: totals from the ticket, the order type and its
// charge, the tendered amount from the money keys, the keypad and the keyboard, and payments.

#include <algorithm>

#include "pos/amounts.h"
#include "tests/pos/pos_fixture.h"

using namespace qor;

namespace {

std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

}  // namespace

class TenderTest : public PosTest {
 protected:
  // The panel's figures: sub-total, tax, order type, charge, total, tendered.
  std::vector<std::string> Figures() {
    POS_MENU* panel = Panel();
    if (!panel || !panel->subtotal_label) return {};
    return {Text(panel->subtotal_label), Text(panel->tax_label),   Text(panel->order_type_label),
            Text(panel->charge_label),   Text(panel->total_label), Tendered()};
  }
  std::string Tendered() { return Trimmed(Text(Panel()->tendered_field)); }
  // No caption overlaps the amount beside it.
  void ExpectCaptionsClear() {
    POS_MENU* panel = Panel();
    const std::pair<LABEL*, LABEL*> rows[] = {{panel->subtotal_caption, panel->subtotal_label},
                                              {panel->tax_caption, panel->tax_label},
                                              {panel->order_type_label, panel->charge_label},
                                              {panel->total_caption, panel->total_label}};
    for (const auto& [caption, value] : rows)
      EXPECT_LE(caption->rect.right, value->rect.left) << Text(caption) << " " << Text(value);
  }
};

using Figures_ = std::vector<std::string>;

TEST(Amounts, TaxIsTheExtendedProductTruncatedToCents) {
  struct Case {
    int32_t subtotal, tax;
  };
  const Case cases[] = {
      {0, 0},      {225, 16},  // 16.3125 cents
      {400, 28},               // just below 29 before truncation
      {1200, 86},              // just below 87 in extended precision
      {1379, 99},  {1380, 100}, {100000000, 7249999}, {SUBTOTAL_MAX, 72499999},
      {-225, -16},  // toward zero
  };
  for (const Case& c : cases) EXPECT_EQ(SalesTax(c.subtotal), c.tax) << c.subtotal;
  // The cases above tell the rule apart: exact decimal arithmetic gives 29 cents on 4.00, and a
  // double-precision product rounds 12.00's up to exactly 87.
  EXPECT_EQ(400 * 725 / 10000, 29);
  volatile double rate = TAX_RATE;
  EXPECT_EQ(int32_t(1200 * rate), 87);
}

TEST(Amounts, AmountsShowTwoDecimalsExactlyAtAnySize) {
  struct Case {
    int64_t cents;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00"},
      {5, "0.05"},
      {225, "2.25"},
      {1234, "12.34"},
      {999999, "9999.99"},
      {1000000, "10000.00"},
      {16777217, "167772.17"},  // past what single precision holds to the cent
      {999999999, "9999999.99"},
      {-5, "-0.05"},
      {INT32_MIN, "-21474836.48"},
  };
  for (const Case& c : cases) {
    char text[AMOUNT_TEXT_SIZE];
    FormatAmount(c.cents, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.cents;
  }
  // A short buffer is filled and terminated, never overrun.
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  FormatAmount(1000000, small, 5);
  EXPECT_STREQ(small, "1000");
  EXPECT_EQ(small[5], 'x');
}

TEST(Amounts, TheSubtotalTravelsWholeInTwoHalves) {
  for (int32_t cents : {0, 1, 65535, 65536, 123456789, SUBTOTAL_MAX, -1, INT32_MIN}) {
    EVENT e;
    SetEventSubtotal(e, cents);
    EXPECT_EQ(EventSubtotal(e), cents);
  }
}

TEST_F(TenderTest, AnEmptyTicketShowsZeroesAndTheDiningRoom) {
  OpenPos();
  Category(ROW_CASH_OUT);
  EXPECT_EQ(Figures(), Figures_({"0.00", "0.00", "Dining Room:", "0.00", "0.00", "0.00"}));
}

TEST_F(TenderTest, TaxIsOnTheSubtotalAndTheChargeComesOnTop) {
  struct Case {
    std::vector<int16_t> rows;  // ticket, then on the panel
    Figures_ figures;
  };
  const Case cases[] = {
      {{0, 39}, {"2.25", "0.16", "Dining Room:", "0.00", "2.41", "0.00"}},
      {{0, 40}, {"2.25", "0.16", "Take-Out:", "1.00", "3.41", "0.00"}},
      {{0, 41}, {"2.25", "0.16", "Delivery:", "2.50", "4.91", "0.00"}},
      {{0, 41, 42}, {"2.25", "0.16", "Dining Room:", "0.00", "2.41", "0.00"}},
      // 4.00: 0.28, not 0.29.
      {{0, 7, 3, 39}, {"4.00", "0.28", "Dining Room:", "0.00", "4.28", "0.00"}},
  };
  OpenPos();
  for (const Case& c : cases) {
    for (int16_t row : c.rows) row == ROW_CASH_OUT ? Category(row) : Choose(row);
    EXPECT_EQ(Figures(), c.figures) << c.figures[0] << " " << c.figures[2];
    Choose(45);  // Visa ends the sale
  }
}

TEST_F(TenderTest, TicketChangesUpdateThePanelAtOnceAndKeepTheOrderType) {
  OpenPos();
  Choose({4, 40});  // Polish Dog, Take Out
  TicketKey("More");
  EXPECT_EQ(Figures(), Figures_({"5.50", "0.39", "Take-Out:", "1.00", "6.89", "0.00"}));
  // 12.00: 0.86 in extended precision.
  TicketKey("More");
  TicketKey("More");
  Choose(28);
  TicketKey("More");
  Category(ROW_CASH_OUT);
  EXPECT_EQ(Figures(), Figures_({"12.00", "0.86", "Take-Out:", "1.00", "13.86", "0.00"}));
  TicketKey("Cancel");
  EXPECT_EQ(Figures(), Figures_({"11.00", "0.79", "Take-Out:", "1.00", "12.79", "0.00"}));
}

TEST_F(TenderTest, MoneyKeysAddUpAndClearEntryStartsAgain) {
  OpenPos();
  Category(ROW_CASH_OUT);
  Choose(60);
  Choose(60);
  EXPECT_EQ(Tendered(), "10.00");
  Choose(58);
  EXPECT_EQ(Tendered(), "0.00");
  Choose(62);
  EXPECT_EQ(Tendered(), "20.00");
  Choose(59);
  Choose(61);
  EXPECT_EQ(Tendered(), "31.00");
  EXPECT_DOUBLE_EQ(Panel()->tendered, 31.0);
}

TEST_F(TenderTest, TheKeypadAndTheKeyboardTypeTheTenderedAmount) {
  OpenPos();
  Category(ROW_CASH_OUT);
  // The bar is the top window after its button was touched: typed keys still reach the panel.
  ASSERT_EQ(kernel->windows.At(int16_t(kernel->windows.Count() - 1)), bar);
  Type("5");
  EXPECT_EQ(Tendered(), "0.05");
  for (int16_t key : {55, 56, 47}) Choose(key);  // 7, 8, Back Space: calculator entry
  EXPECT_EQ(Tendered(), "0.57");
  EXPECT_DOUBLE_EQ(Panel()->tendered, 0.57);
  // The menu window on top: keys go straight to the field.
  Type("3");
  EXPECT_EQ(Tendered(), "5.73");
  // The ticket window on top: it hands keys on to the panel.
  Touch(ticket_window->subtotal_label->rect);
  ASSERT_EQ(kernel->windows.At(int16_t(kernel->windows.Count() - 1)), ticket_window);
  Key(KEY_BACKSPACE);
  Type("09");
  EXPECT_EQ(Tendered(), "57.09");
  Choose(62);  // money keys add to what was typed
  EXPECT_EQ(Tendered(), "77.09");
  Choose(58);
  EXPECT_EQ(Tendered(), "0.00");
}

// The field shows at most 9999.99: a money key or a digit that would take the amount past it is
// refused and the amount stays as it was, never shown as stars or started again from zero.
TEST_F(TenderTest, AmountsPastWhatTheFieldShowsAreRefused) {
  OpenPos();
  Category(ROW_CASH_OUT);
  for (int i = 0; i < 501; ++i) Choose(62);  // $ 20.00
  EXPECT_EQ(Tendered(), "9980.00");
  EXPECT_DOUBLE_EQ(Panel()->tendered, 9980.0);
  Choose(57);  // 9: typed at the end it would make 99800.09
  EXPECT_EQ(Tendered(), "9980.00");
  Type("5");
  EXPECT_EQ(Tendered(), "9980.00");
  Choose(61);  // $ 10.00 still fits: 9990.00
  Choose(60);  // $ 5.00 fits: 9995.00
  Choose(60);  // another would not
  EXPECT_EQ(Tendered(), "9995.00");
  Choose(59);  // $ 1.00
  EXPECT_EQ(Tendered(), "9996.00");
  Key(KEY_BACKSPACE);  // editing goes on from what is shown
  EXPECT_EQ(Tendered(), "999.60");
  Type("7");
  EXPECT_EQ(Tendered(), "9996.07");
  EXPECT_DOUBLE_EQ(Panel()->tendered, 9996.07);
  Choose(58);  // Clear Entry always clears
  EXPECT_EQ(Tendered(), "0.00");
}

TEST_F(TenderTest, APaymentReturnsToTheSandwichesWithAnEmptyTicketAndNothingTendered) {
  OpenPos();
  Choose({0, 8, 41, 61});
  EXPECT_EQ(Tendered(), "10.00");
  Choose(46);  // Master Charge
  EXPECT_EQ(menus->category, ROW_SANDWICHES);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->subtotal_label, nullptr) << "the sandwich menu, not the panel";
  EXPECT_NE(FindButton(Panel(), 0), nullptr);
  EXPECT_EQ(tickets->lines.Count(), 0);
  EXPECT_EQ(TicketSubtotal(), "0.00");
  Category(ROW_CASH_OUT);
  EXPECT_EQ(Figures(), Figures_({"0.00", "0.00", "Dining Room:", "0.00", "0.00", "0.00"}));
}

TEST_F(TenderTest, LargeAmountsShowWholeBesideTheirCaptions) {
  OpenPos();
  Choose(5);  // Roast Beef
  EVENT more;
  more.code = EV_POS_TICKET_KEY;
  more.value = TICKET_MORE;
  more.target_id = ID_TICKET_MANAGER;
  for (int i = 1; i < 3000; ++i) {
    kernel->PostDeferred(more);
    Settle();
  }
  Choose(41);
  // 3000 x 3.95 = 11850.00; tax 859.125 -> 859.12; total with Delivery 12711.62.
  EXPECT_EQ(Figures(), Figures_({"11850.00", "859.12", "Delivery:", "2.50", "12711.62", "0.00"}));
  ExpectCaptionsClear();
  // Pixels: the caption "Sub-Total:" still shows whole, left of the value.
  const LABEL* caption = Panel()->subtotal_caption;
  EXPECT_GT(Count(14, caption->rect), 40);
  // The figures shrink on the same panel: the captions return to their places.
  TicketKey("Cancel");
  EXPECT_EQ(Figures(), Figures_({"0.00", "0.00", "Delivery:", "2.50", "2.50", "0.00"}));
  ExpectCaptionsClear();
  for (const LABEL* moved :
       {Panel()->subtotal_caption, Panel()->tax_caption, Panel()->total_caption})
    EXPECT_EQ(moved->anchor_x, Panel()->subtotal_label->anchor_x - 62) << Text(moved);
}
