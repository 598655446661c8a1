// The demonstration's main window: its layout on the real display, the help bar following the
// pointer, the buttons' commands, the option buttons and the icons; then the real program run
// headless from scripts.

#include "demo/main_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/help_texts.h"
#include "demo/icons.h"
#include "demo/option_button.h"
#include "demo/startup.h"
#include "qor/controls/decorations.h"
#include "qor/controls/label.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

// The start screen as the program builds it: the demo's schemes and fonts, the desktop and a
// MAIN_WINDOW above it, drawn by the real display onto a surface of our own.
class MainWindowTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->control_width = kernel->control_height = 24;
    kernel->schemes = demo_schemes;
    LoadFonts();
    if (HasFatalFailure()) return;
    desktop = new WINDOW;
    desktop->flags = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;
    desktop->scheme = kernel->GetScheme(11);
    main = new MAIN_WINDOW;
    kernel->OpenWindow(desktop);
    kernel->OpenWindow(main);
  }

  // Pointer input as the devices post it, routed through the window stack; then whatever it
  // posted is dispatched.
  void Pointer(uint16_t code, int16_t value, int16_t x, int16_t y) {
    SendPointer(*kernel, PointerEvent(code, value, x, y));
  }
  void Tap(int16_t x, int16_t y) {
    Pointer(EV_POINTER_BUTTON, 1, x, y);
    Pointer(EV_POINTER_BUTTON, 0, x, y);
  }
  int16_t Command(int16_t value, int16_t aux) {
    EVENT e;
    e.code = CMD_OPTION;
    e.value = value;
    e.aux = aux;
    e.rect = main->rect;
    return main->HandleEvent(e);
  }
  HELP_BAR* HelpBar() const { return dynamic_cast<HELP_BAR*>(main->children.At(1)); }
  OPTION* Option(int16_t i) const { return dynamic_cast<OPTION*>(main->children.At(i)); }

  // Both are closed and deleted with the kernel.
  WINDOW* desktop = nullptr;
  MAIN_WINDOW* main = nullptr;
};

// The window is centred on the 640 x 480 screen; its client area starts below the title bar at
// (205, 61), and every child is placed from there.
constexpr int16_t CX = 205, CY = 61;

struct BUTTON_CASE {
  const char* text;
  int16_t left, top;  // relative to the client area
  int16_t help;
  bool has_icon;
  DEMO_ICON icon;
};

const BUTTON_CASE BUTTONS[] = {
    {"Exit", 5, 25, CMD_EXIT, true, DEMO_ICON::EXIT_DOOR},
    {"Windows", 80, 25, CMD_WINDOWS, true, DEMO_ICON::TWO_WINDOWS},
    {"Buttons", 155, 25, CMD_BUTTONS, true, DEMO_ICON::FOUR_BUTTONS},
    {"Desktop\rColors", 5, 100, CMD_DESKTOP, true, DEMO_ICON::PAINT_CANS},
    {"Text", 80, 100, CMD_TEXT, true, DEMO_ICON::TEXT_LINES},
    {"Clocks", 155, 100, CMD_CLOCKS, true, DEMO_ICON::CLOCK_FACE},
    {"List\rBox", 5, 175, CMD_LIST, false, DEMO_ICON::EXIT_DOOR},
    {"Input", 80, 175, CMD_INPUT, false, DEMO_ICON::EXIT_DOOR},
    {"Pick\rFile", 155, 175, CMD_PICK_FILE, false, DEMO_ICON::EXIT_DOOR},
    {"Point\rOf Sale", 5, 275, CMD_POS, false, DEMO_ICON::EXIT_DOOR},
};

// Where each button sits among the window's children: title, help bar, caption, nine buttons,
// caption, the point-of-sale button.
int16_t ChildIndex(size_t button) {
  return int16_t(button < 9 ? 3 + button : 13);
}

TEST_F(MainWindowTest, LayoutOfTheWindowAndItsChildren) {
  EXPECT_EQ(main->rect, (gRECT{200, 32, 440, 447}));
  EXPECT_EQ(main->scheme, kernel->GetScheme(1));
  EXPECT_EQ(main->flags & (WF_VISIBLE | OF_AUTO_DELETE), WF_VISIBLE | OF_AUTO_DELETE);
  auto* frame = dynamic_cast<THREE_D_BORDER*>(main->frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->scheme->id, 2);
  EXPECT_EQ(main->client, (gRECT{CX, CY, 435, 418}));
  ASSERT_EQ(main->children.Count(), 14);

  auto* title = dynamic_cast<TITLE_BAR*>(main->children.At(0));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->text, "QOR DEMO");
  EXPECT_EQ(title->flags, 0x12C0);
  EXPECT_EQ(title->scheme->id, 3);
  EXPECT_EQ(title->rect, (gRECT{205, 37, 435, 61}));

  HELP_BAR* help = HelpBar();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help, demo_help_bar);
  EXPECT_EQ(help->text, HELP_TEXTS[0]);
  EXPECT_EQ(help->flags, 0x1040);
  EXPECT_EQ(help->scheme->id, 1);
  EXPECT_EQ(help->rect, (gRECT{205, 418, 435, 442}));

  const struct {
    int16_t index;
    const char* text;
    int16_t y;
  } captions[] = {{2, "Sample Objects", 8}, {12, "Sample Applications", 255}};
  for (const auto& c : captions) {
    auto* label = dynamic_cast<LABEL*>(main->children.At(c.index));
    ASSERT_NE(label, nullptr) << c.text;
    EXPECT_STREQ(label->text, c.text);
    EXPECT_EQ(label->scheme->id, 6);
    EXPECT_EQ(label->flags, 0x1040);
    EXPECT_EQ(label->rect.top, CY + c.y) << c.text;
    // Centred on x = 115 of the client area, give or take the odd pixel of the text's width.
    EXPECT_NEAR(label->rect.left + label->rect.right, 2 * (CX + 115), 1) << c.text;
  }

  for (size_t i = 0; i < std::size(BUTTONS); ++i) {
    const BUTTON_CASE& b = BUTTONS[i];
    OPTION* option = Option(ChildIndex(i));
    ASSERT_NE(option, nullptr) << b.text;
    const int16_t left = int16_t(CX + b.left), top = int16_t(CY + b.top);
    EXPECT_EQ(option->rect, (gRECT{left, top, int16_t(left + 70), int16_t(top + 70)})) << b.text;
    EXPECT_STREQ(option->text, b.text);
    EXPECT_EQ(option->help_index, b.help) << b.text;
    EXPECT_EQ(option->command, CMD_OPTION) << b.text;
    EXPECT_EQ(option->argument, b.help) << b.text;
    EXPECT_EQ(option->flags, 0x1BD1) << b.text;
    EXPECT_EQ(option->scheme->id, 4) << b.text;
    EXPECT_EQ(option->font, 0) << b.text;
    EXPECT_EQ(option->type_id, ID_COMBO_BUTTON) << b.text;
    EXPECT_EQ(option->icon, b.has_icon ? DemoIcon(b.icon) : nullptr) << b.text;
  }
}

// Every opaque pixel of each icon is on the screen where the button placed it.
TEST_F(MainWindowTest, IconsAreDrawnOnTheirButtons) {
  for (size_t i = 0; i < 6; ++i) {
    OPTION* option = Option(ChildIndex(i));
    ASSERT_NE(option->icon, nullptr);
    const ICON* icon = option->icon;
    const int16_t x0 = int16_t(option->face.left + option->icon_x);
    const int16_t y0 = int16_t(option->face.top + option->icon_y);
    int wrong = 0, opaque = 0;
    for (int y = 0; y < icon[1]; ++y) {
      for (int x = 0; x < icon[0]; ++x) {
        const uint8_t ink = icon[2 + y * icon[0] + x];
        if (ink == ICON_TRANSPARENT) continue;
        ++opaque;
        wrong += surface.PixelAt(x0 + x, y0 + y) != ink;
      }
    }
    EXPECT_GT(opaque, 300) << BUTTONS[i].text;
    EXPECT_EQ(wrong, 0) << BUTTONS[i].text;
    // The icon sits inside the face, above the text.
    EXPECT_GE(x0, option->face.left) << BUTTONS[i].text;
    EXPECT_LE(x0 + icon[0], option->face.right) << BUTTONS[i].text;
    EXPECT_GE(y0, option->face.top) << BUTTONS[i].text;
  }
}

TEST_F(MainWindowTest, HelpTextFollowsThePointer) {
  const gRECT well = HelpBar()->rect.Inset(6);
  const auto credit = Snapshot(well);
  const struct {
    int16_t x, y;
    const char* text;
  } moves[] = {
      {320, 120, "Sample dialog box"},          // onto Windows
      {400, 380, HELP_TEXTS[0]},                // the window's empty corner
      {245, 370, "Point-Of-Sale Application"},  // onto Point Of Sale
      {245, 120, "Exit from this demo."},       // straight onto Exit
      {395, 120, "Buttons, Icons, Scrollbars"},
      {395, 150, "Buttons, Icons, Scrollbars"},  // still on Buttons
      {395, 200, "Analog & digital clocks"},     // straight onto the button below
      {320, 270, "Data entry fields"},
      {50, 50, HELP_TEXTS[0]},  // off the window, onto the desktop
      {320, 200, "Text objects"},
      {320, 25, HELP_TEXTS[0]},  // off the window above it
  };
  for (const auto& m : moves) {
    Pointer(EV_POINTER_MOVE, 0, m.x, m.y);
    EXPECT_STREQ(demo_help_bar->text, m.text) << m.x << "," << m.y;
    // What the bar shows is what it holds: the credit line's pixels come back exactly.
    if (std::strcmp(m.text, HELP_TEXTS[0]) == 0) {
      EXPECT_EQ(Snapshot(well), credit) << m.x << "," << m.y;
    } else {
      EXPECT_NE(Snapshot(well), credit) << m.x << "," << m.y;
    }
  }
}

TEST_F(MainWindowTest, ExitEndsTheRunOnThePress) {
  Pointer(EV_POINTER_BUTTON, 1, 245, 120);
  EXPECT_EQ(kernel->quit, 1);
  EXPECT_EQ(demo_help_bar->text, HELP_TEXTS[CMD_EXIT]);
}

TEST_F(MainWindowTest, OnlyThePressHalfOfACommandActs) {
  EXPECT_EQ(Command(CMD_EXIT, 0), 1);
  EXPECT_EQ(kernel->quit, 0);
  EXPECT_EQ(Command(CMD_EXIT, 1), 1);
  EXPECT_EQ(kernel->quit, 1);
}

// Numbers that are no window's command leave everything as it was.
TEST_F(MainWindowTest, OtherCommandNumbersDoNothing) {
  for (int16_t value : {0, 2, 3, 4, 14, -1, 999}) {
    EXPECT_EQ(Command(value, 1), 1) << value;
    EXPECT_EQ(kernel->EventsWaiting(), 0) << value;
    EXPECT_EQ(kernel->windows.Count(), 2) << value;
    EXPECT_EQ(kernel->quit, 0) << value;
  }
}

WINDOW* Top(KERNEL* kernel) {
  return kernel->windows.At(int16_t(kernel->windows.Count() - 1));
}

// A touch on a sample button opens its window above the main window, once for the press and
// its release; pressing the same button again opens a second one.
TEST_F(MainWindowTest, SampleButtonsOpenTheirWindows) {
  const char* const windows[] = {"SAMPLE_WINDOW", "BUTTON_WINDOW", "SET_DESKTOP",  "TEXT_WINDOW",
                                 "CLOCK_WINDOW",  "LIST_WINDOW",   "INPUT_WINDOW", "PICK_WINDOW"};
  for (size_t i = 1; i < 9; ++i) {
    const gRECT r = Option(ChildIndex(i))->rect;
    Tap(int16_t(r.left + 3), int16_t(r.top + 3));
    ASSERT_EQ(kernel->windows.Count(), 3) << BUTTONS[i].text;
    EXPECT_STREQ(Top(kernel)->ClassName(), windows[i - 1]) << BUTTONS[i].text;
    EXPECT_EQ(kernel->windows.At(1), main);
    kernel->CloseWindow(Top(kernel));
  }
  const gRECT windows_button = Option(ChildIndex(1))->rect;
  Tap(int16_t(windows_button.left + 3), int16_t(windows_button.top + 3));
  Tap(int16_t(windows_button.left + 3), int16_t(windows_button.top + 3));
  // The second press raised the main window over the first sample window.
  ASSERT_EQ(kernel->windows.Count(), 4);
  EXPECT_STREQ(kernel->windows.At(1)->ClassName(), "SAMPLE_WINDOW");
  EXPECT_EQ(kernel->windows.At(2), main);
  EXPECT_STREQ(kernel->windows.At(3)->ClassName(), "SAMPLE_WINDOW");
  EXPECT_EQ(kernel->quit, 0);
}

// "Point Of Sale" closes everything above the desktop, the main window and open sample windows
// with it, and the two point-of-sale windows take their place, the menu first.
TEST_F(MainWindowTest, PointOfSaleReplacesEveryWindowAboveTheDesktop) {
  Command(CMD_TEXT, 1);
  ASSERT_EQ(kernel->windows.Count(), 3);
  // Below the text window, which covers the button's upper part.
  const gRECT pos = Option(ChildIndex(9))->rect;
  Tap(int16_t(pos.left + 3), int16_t(pos.bottom - 5));
  ASSERT_EQ(kernel->windows.Count(), 3);
  EXPECT_EQ(kernel->windows.At(0), desktop);
  EXPECT_STREQ(kernel->windows.At(1)->ClassName(), "POS_MENU_WINDOW");
  EXPECT_STREQ(kernel->windows.At(2)->ClassName(), "POS_TICKET_WINDOW");
  // The main window was deleted, and its help bar is no longer anybody's to write to.
  EXPECT_EQ(demo_help_bar, nullptr);
  main = nullptr;
}

// The buttons' own events: code 1, the help index as the value, aux 1 on the press and 0 on the
// release; and the face sinks while pressed and comes back exactly.
TEST_F(MainWindowTest, PressAndReleaseOfAButton) {
  OPTION* text = Option(ChildIndex(4));
  const auto up = Snapshot(text->rect);
  text->flags &= uint16_t(~SEL_POST);
  text->flags |= SEL_TO_PARENT;  // straight to the window, so we can watch it
  struct WATCH : WINDOW {
    std::vector<EVENT> seen;
    int16_t HandleEvent(EVENT& e) override {
      if (e.code == CMD_OPTION) seen.push_back(e);
      return 1;
    }
  } watch;
  text->parent = &watch;
  Pointer(EV_POINTER_BUTTON, 1, 300, 180);
  EXPECT_NE(Snapshot(text->rect), up);
  Pointer(EV_POINTER_BUTTON, 0, 300, 180);
  EXPECT_EQ(Snapshot(text->rect), up);
  text->parent = main;
  ASSERT_EQ(watch.seen.size(), 2u);
  EXPECT_EQ(watch.seen[0].value, CMD_TEXT);
  EXPECT_EQ(watch.seen[0].aux, 1);
  EXPECT_EQ(watch.seen[0].rect, text->rect);
  EXPECT_EQ(watch.seen[1].aux, 0);
}

TEST_F(MainWindowTest, TheNewestMainWindowOwnsTheHelpBarReference) {
  HELP_BAR* first = demo_help_bar;
  auto* second = new MAIN_WINDOW;
  HELP_BAR* second_bar = demo_help_bar;
  EXPECT_NE(second_bar, first);
  kernel->CloseWindow(main);  // deletes the first window
  EXPECT_EQ(demo_help_bar, second_bar);
  kernel->OpenWindow(second);
  main = second;
  kernel->CloseWindow(second);
  EXPECT_EQ(demo_help_bar, nullptr);
  // An OPTION elsewhere finds no help bar and carries on.
  OPTION lone({10, 10, 80, 80}, 4, "x", 0, CMD_CLOSE, 0x1BD1);
  EVENT enter;
  enter.code = EV_POINTER_ENTER;
  EXPECT_EQ(lone.HandleEvent(enter), 1);
}

TEST_F(MainWindowTest, OptionFormsAndHelpIndexesOutsideTheTable) {
  const ICON* check = DemoIcon(DEMO_ICON::CHECK_MARK);
  OPTION text_only({0, 0, 70, 30}, 4, "Ok", 0, CMD_CLOSE, 0x1BD9);
  OPTION icon_only({0, 0, 70, 30}, 4, check, CMD_KEEP, 0x1BD9);
  OPTION both({0, 0, 70, 30}, 4, "Cancel", 0, check, CMD_CANCEL, 0x1BD9);
  const struct {
    OPTION* option;
    const char* text;
    const ICON* icon;
    int16_t help;
  } cases[] = {{&text_only, "Ok", nullptr, CMD_CLOSE},
               {&icon_only, nullptr, check, CMD_KEEP},
               {&both, "Cancel", check, CMD_CANCEL}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.option->command, CMD_OPTION);
    EXPECT_EQ(c.option->argument, c.help);
    EXPECT_EQ(c.option->help_index, c.help);
    EXPECT_EQ(c.option->icon, c.icon);
    EXPECT_EQ(c.option->text == nullptr, c.text == nullptr);
    if (c.text) {
      EXPECT_STREQ(c.option->text, c.text);
    }
    EXPECT_STREQ(c.option->ClassName(), "OPTION");
  }
  // Help indexes outside the table show the credit line rather than reading past it.
  for (int16_t index : {int16_t(-1), HELP_TEXT_COUNT, int16_t(500)}) {
    OPTION odd({0, 0, 70, 30}, 4, "?", 0, index, 0x1BD9);
    demo_help_bar->SetText(HELP_TEXTS[CMD_EXIT]);
    EVENT enter;
    enter.code = EV_POINTER_ENTER;
    odd.HandleEvent(enter);
    EXPECT_EQ(demo_help_bar->text, HELP_TEXTS[0]) << index;
  }
}

TEST(HelpTexts, TableAndCreditLine) {
  EXPECT_EQ(std::strlen(HELP_TEXTS[0]), 25u);
  EXPECT_STREQ(HELP_TEXTS[CMD_EXIT], "Exit from this demo.");
  EXPECT_STREQ(HELP_TEXTS[CMD_CLOSE], "Close window");
  EXPECT_STREQ(HELP_TEXTS[CMD_POS], "Point-Of-Sale Application");
  for (int16_t i = 0; i < HELP_TEXT_COUNT; ++i) EXPECT_EQ(HelpText(i), HELP_TEXTS[i]);
  EXPECT_EQ(HelpText(-1), HELP_TEXTS[0]);
  EXPECT_EQ(HelpText(HELP_TEXT_COUNT), HELP_TEXTS[0]);
}

TEST(DemoIcons, SizesColoursAndOneCopyEach) {
  const struct {
    DEMO_ICON which;
    int width, height;
    uint8_t main_colour, main_colour_bright;  // the colours most of a small icon is drawn in
  } cases[] = {
      {DEMO_ICON::EXIT_DOOR, 54, 40, 0, 0},    {DEMO_ICON::TWO_WINDOWS, 54, 40, 0, 0},
      {DEMO_ICON::FOUR_BUTTONS, 54, 40, 0, 0}, {DEMO_ICON::PAINT_CANS, 54, 40, 0, 0},
      {DEMO_ICON::TEXT_LINES, 54, 40, 0, 0},   {DEMO_ICON::CLOCK_FACE, 54, 40, 0, 0},
      {DEMO_ICON::CHECK_MARK, 16, 16, 2, 10},  {DEMO_ICON::CROSS, 16, 16, 4, 12},
  };
  for (const auto& c : cases) {
    const ICON* icon = DemoIcon(c.which);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, DemoIcon(c.which));
    EXPECT_EQ(icon[0], c.width);
    EXPECT_EQ(icon[1], c.height);
    int opaque = 0, main = 0, clear = 0;
    for (int i = 0; i < c.width * c.height; ++i) {
      const uint8_t ink = icon[2 + i];
      if (ink == ICON_TRANSPARENT) {
        ++clear;
        continue;
      }
      EXPECT_LE(ink, 15);
      ++opaque;
      main += ink == c.main_colour || ink == c.main_colour_bright;
    }
    // A picture on a see-through ground, not a filled block.
    EXPECT_GT(opaque, c.width * c.height / 5);
    EXPECT_GT(clear, 0);
    if (c.main_colour) {
      EXPECT_EQ(main, opaque);
    }
  }
  EXPECT_EQ(DemoIcon(static_cast<DEMO_ICON>(DEMO_ICON_COUNT)), nullptr);
  EXPECT_EQ(DemoIcon(static_cast<DEMO_ICON>(-1)), nullptr);
}

// ---- The real program, run headless from scripts ----

// Runs qordemo in the build directory (where the fonts are) with a script, in a scratch
// directory of its own that the test removes.
class DemoRun : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return scratch / name; }
  PROGRAM_RUN Run(const std::string& script, const std::string& switches = "") {
    WriteFile(File("script.txt"), script);
    return RunProgram("-headless -script='" + File("script.txt").string() + "' " + switches +
                      " MOUSE=ELO");
  }
  SCRATCH scratch;
};

TEST_F(DemoRun, StartScreenIsTheMainWindowOverTheDesktop) {
  const PROGRAM_RUN run = Run("wait 2\n", "-dump='" + File("start.txt").string() + "' -shot='" +
                                              File("start.png").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadText(File("start.txt")),
            "WINDOW 0,0,640,480 hidden\n"
            "MAIN_WINDOW 200,32,440,447\n"
            "  THREE_D_BORDER 200,32,440,447\n"
            "  TITLE_BAR 205,37,435,61 \"QOR DEMO\"\n"
            "  HELP_BAR 205,418,435,442 \"QOR by the QOR developers\"\n"
            "  LABEL 262,69,378,81 \"Sample Objects\"\n"
            "  OPTION 210,86,280,156 \"Exit\"\n"
            "  OPTION 285,86,355,156 \"Windows\"\n"
            "  OPTION 360,86,430,156 \"Buttons\"\n"
            "  OPTION 210,161,280,231 \"Desktop\\x0DColors\"\n"
            "  OPTION 285,161,355,231 \"Text\"\n"
            "  OPTION 360,161,430,231 \"Clocks\"\n"
            "  OPTION 210,236,280,306 \"List\\x0DBox\"\n"
            "  OPTION 285,236,355,306 \"Input\"\n"
            "  OPTION 360,236,430,306 \"Pick\\x0DFile\"\n"
            "  LABEL 242,316,398,328 \"Sample Applications\"\n"
            "  OPTION 210,336,280,406 \"Point\\x0DOf Sale\"\n");
  EXPECT_GT(fs::file_size(File("start.png")), 1000u);
}

// Touches show the touched button's help, an empty spot brings the credit line back, and a
// touch on Exit ends the run at once: the script's later lines never run.
TEST_F(DemoRun, HelpFollowsTheFingerAndExitEndsTheRun) {
  const std::string h1 = File("h1.txt").string(), h2 = File("h2.txt").string(),
                    after = File("after.txt").string();
  const PROGRAM_RUN run =
      Run("touch 320 120\n"  // Windows
          "dump " +
          h1 +
          "\n"
          "lift\n"
          "touch 400 380\n"  // an empty spot of the window
          "dump " +
          h2 +
          "\n"
          "lift\n"
          "touch 245 120\n"  // Exit
          "lift\n"
          "wait 5\n"
          "dump " +
          after + "\n");
  // Exit acts on the press: the rest of the script cannot run, and the run says so.
  ASSERT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.err, "script:8: the program ended before this line could run\n");
  EXPECT_NE(ReadText(h1).find("HELP_BAR 205,418,435,442 \"Sample dialog box\""), std::string::npos);
  EXPECT_NE(ReadText(h2).find("HELP_BAR 205,418,435,442 \"QOR by the QOR developers\""),
            std::string::npos);
  EXPECT_FALSE(fs::exists(after));
  // Shut down as usual: the closing text is written.
  EXPECT_NE(run.out.find("  > "), std::string::npos);
}

}  // namespace
