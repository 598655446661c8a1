// Whole sales through the real program: qordemo runs headless with a script of touches and keys
// (tests/pos/scripts), and the test reads the window stack it dumps along the way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/demo/demo_fixture.h"
#include "tests/support/dump_reader.h"

namespace {

// The objects of the first window of a class, the window's own line first.
std::vector<DUMP_LINE> Window(const std::vector<DUMP_LINE>& dump, const std::string& cls) {
  const auto windows = DumpWindows(dump, cls);
  return windows.empty() ? std::vector<DUMP_LINE>{} : windows[0];
}

int CountWindows(const std::vector<DUMP_LINE>& dump, const std::string& cls) {
  return int(DumpWindows(dump, cls).size());
}

std::vector<std::string> TicketLines(const std::vector<DUMP_LINE>& dump) {
  std::vector<std::string> out;
  for (const DUMP_LINE& d : Window(dump, "POS_TICKET_WINDOW"))
    if (d.cls == "TICKET_ITEM") out.push_back(d.text);
  return out;
}

// The text of the label that ends at `right` on the row at `top`, in a window of that class.
std::string LabelAt(const std::vector<DUMP_LINE>& dump, const std::string& window, int right,
                    int top) {
  for (const DUMP_LINE& d : Window(dump, window))
    if ((d.cls == "LABEL" || d.cls == "FIELD") && d.rect.right == right && d.rect.top == top)
      return d.text;
  return "(none)";
}

// The tender panel's figures as a script reads them off the dump: the values end at x 462 on
// rows 78 (sub-total), 98 (tax), 118 (charge, its order type ends at 400) and 138 (total), and
// the tendered field ends at 470 on row 168.
struct FIGURES {
  std::string subtotal, tax, order_type, charge, total, tendered;
  bool operator==(const FIGURES&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FIGURES& f) {
  return os << f.subtotal << " | " << f.tax << " | " << f.order_type << " " << f.charge << " | "
            << f.total << " | " << f.tendered;
}

FIGURES Panel(const std::vector<DUMP_LINE>& dump) {
  std::string tendered = LabelAt(dump, "POS_MENU", 470, 168);
  tendered.erase(0, tendered.find_first_not_of(' '));
  return {LabelAt(dump, "POS_MENU", 462, 78),  LabelAt(dump, "POS_MENU", 462, 98),
          LabelAt(dump, "POS_MENU", 400, 118), LabelAt(dump, "POS_MENU", 462, 118),
          LabelAt(dump, "POS_MENU", 462, 138), tendered};
}

std::string TicketSubtotal(const std::vector<DUMP_LINE>& dump) {
  return LabelAt(dump, "POS_TICKET_WINDOW", 192, 395);
}

class PosScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = MakeScratchFolder("qor_pos_" + std::string(info->name()));
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the script from the build directory (where the fonts are) with its dumps and shots
  // written to the scratch directory; the exit status.
  int Run(const std::string& script) {
    const std::string staged = StageScript("pos", script.c_str(), dir);
    EXPECT_FALSE(staged.empty()) << script;
    const fs::path file = dir / script;
    std::ofstream(file) << staged;
    const fs::path build = BuildDir();
    const std::string command = "cd '" + build.string() + "' && ./qordemo -headless -script='" +
                                file.string() + "' MOUSE=ELO >'" + (dir / "out").string() +
                                "' 2>'" + (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    err = ReadText(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<DUMP_LINE> Dump(const std::string& name) { return ParseDump(ReadText(dir / name)); }

  fs::path dir;
  std::string err;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(PosScenario, AWholeSaleFromTheMainWindowAndBack) {
  ASSERT_EQ(Run("sale.script"), 0) << err;
  EXPECT_EQ(err, "");

  const auto open = Dump("sale_open.txt");
  EXPECT_EQ(CountWindows(open, "MAIN_WINDOW"), 0);
  EXPECT_EQ(CountWindows(open, "POS_MENU_WINDOW"), 1);
  EXPECT_EQ(CountWindows(open, "POS_TICKET_WINDOW"), 1);
  const auto menu = Window(open, "POS_MENU");
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[1].cls, "MENU_BUTTON");
  EXPECT_EQ(menu[1].text, "Double");
  EXPECT_EQ(TicketSubtotal(open), "0.00");

  const auto ticket = Dump("sale_ticket.txt");
  EXPECT_EQ(TicketLines(ticket), Strings({"1 Dbl Burger 2.95", "2 X Cheese", "NO Onion",
                                          "1 Hot Dog 1.25", "1 Lrg RC Cola 1.25"}));
  EXPECT_EQ(TicketSubtotal(ticket), "5.45");

  EXPECT_EQ(Panel(Dump("sale_panel.txt")),
            (FIGURES{"5.45", "0.39", "Dining Room:", "0.00", "5.84", "0.00"}));
  EXPECT_EQ(Panel(Dump("sale_take_out.txt")),
            (FIGURES{"5.45", "0.39", "Take-Out:", "1.00", "6.84", "0.00"}));
  // Keypad 1, 0, 0, 0, Back Space, then 5 from the keyboard.
  EXPECT_EQ(Panel(Dump("sale_tendered.txt")),
            (FIGURES{"5.45", "0.39", "Delivery:", "2.50", "8.34", "10.05"}));
  EXPECT_EQ(Panel(Dump("sale_money.txt")).tendered, "30.05");

  const auto paid = Dump("sale_paid.txt");
  EXPECT_EQ(TicketLines(paid), Strings{});
  EXPECT_EQ(TicketSubtotal(paid), "0.00");
  EXPECT_EQ(LabelAt(paid, "POS_MENU", 462, 78), "(none)") << "the sandwich menu again";
  EXPECT_EQ(Window(paid, "POS_MENU")[1].text, "Double");

  const auto exit = Dump("sale_exit.txt");
  EXPECT_EQ(CountWindows(exit, "MAIN_WINDOW"), 1);
  EXPECT_EQ(CountWindows(exit, "POS_MENU_WINDOW"), 0);
  EXPECT_EQ(CountWindows(exit, "POS_TICKET_WINDOW"), 0);
  EXPECT_EQ(CountWindows(exit, "POS_MENU"), 0);
  EXPECT_EQ(exit.size() > 1 ? exit[1].rect.left : 0, 200) << "the main window, centred";
}

TEST_F(PosScenario, TenderingWithKeysMoneyKeysAndASecondVisit) {
  ASSERT_EQ(Run("tender.script"), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(Panel(Dump("tender_empty.txt")),
            (FIGURES{"0.00", "0.00", "Dining Room:", "0.00", "0.00", "0.00"}));
  // Typed with the bar on top, then with the ticket window on top.
  EXPECT_EQ(Panel(Dump("tender_typed.txt")).tendered, "12.45");
  EXPECT_EQ(Panel(Dump("tender_fives.txt")).tendered, "10.00");
  EXPECT_EQ(Panel(Dump("tender_cleared.txt")).tendered, "0.00");
  EXPECT_EQ(Panel(Dump("tender_twenty.txt")).tendered, "20.00");
  const auto paid = Dump("tender_paid.txt");
  EXPECT_EQ(Window(paid, "POS_MENU")[1].text, "Double");
  const auto again = Dump("tender_again.txt");
  EXPECT_EQ(TicketLines(again), Strings({"2 Burger 4.50"}));
  EXPECT_EQ(Panel(again), (FIGURES{"4.50", "0.32", "Dining Room:", "0.00", "4.82", "0.00"}));
  const auto exit = Dump("tender_exit.txt");
  EXPECT_EQ(CountWindows(exit, "MAIN_WINDOW"), 1);
  EXPECT_EQ(exit.size(), Window(exit, "MAIN_WINDOW").size() + 1) << "only the desktop besides";
}

TEST_F(PosScenario, EscWithThePointOfSaleOpenEndsTheProgram) {
  ASSERT_EQ(Run("esc.script"), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(ReadText(dir / "out").rfind("  > Graphics:", 0), 0u) << "the closing text";
}

TEST_F(PosScenario, EveryTapOnTheTicketListLands) {
  ASSERT_EQ(Run("ticket.script"), 0) << err;
  EXPECT_EQ(err, "");
  // The line on the list's first row, with the next on the second: lines scrolled out of view
  // keep the row they were last shown on. -1 when there is none.
  auto first_shown = [&](const std::string& name) {
    std::vector<DUMP_LINE> items;
    for (const DUMP_LINE& d : Window(Dump(name), "POS_TICKET_WINDOW"))
      if (d.cls == "TICKET_ITEM") items.push_back(d);
    for (size_t i = 0; i + 1 < items.size(); ++i)
      if (items[i].rect.top == 6 && items[i + 1].rect.top == 46) return int(i);
    return -1;
  };
  // Twelve lines: the last on the ninth row, the fourth on the first.
  EXPECT_EQ(first_shown("ticket_long.txt"), 3);
  // Three quick taps on the up arrow, three steps.
  EXPECT_EQ(first_shown("ticket_top.txt"), 0);
  // The first line touched and counted up; one step down and the line then on the first row
  // counted up; the thumb slid to the end and the last line counted up.
  EXPECT_EQ(first_shown("ticket_counted.txt"), 3);
  const auto lines = TicketLines(Dump("ticket_counted.txt"));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "2 Burger 4.50");
  EXPECT_EQ(lines[1], "2 Hot Dog 2.50");
  for (size_t i = 2; i < 11; ++i) EXPECT_EQ(lines[i].substr(0, 2), "1 ") << i;
  EXPECT_EQ(lines[11], "2 Hot Dog 2.50");
  EXPECT_EQ(TicketSubtotal(Dump("ticket_counted.txt")), "25.75");
}
