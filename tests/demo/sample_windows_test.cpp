// The sample windows. In-process: how each window is built (schemes, styles, bindings that a dump
// does not show) and how it answers its commands, on the real display. Then the real program,
// run headless from the scenario scripts in tests/demo/scripts: every window opened from its
// main-window button, used and closed, checked through the dumps and screenshots the scripts
// take.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/help_texts.h"
#include "demo/icons.h"
#include "demo/main_window.h"
#include "demo/option_button.h"
#include "demo/sample_buttons.h"
#include "demo/sample_clocks.h"
#include "demo/sample_input.h"
#include "demo/sample_list.h"
#include "demo/sample_pick.h"
#include "demo/sample_text.h"
#include "demo/sample_window.h"
#include "demo/sample_windows.h"
#include "demo/set_desktop.h"
#include "demo/startup.h"
#include "qor/controls/clock.h"
#include "qor/controls/color_option.h"
#include "qor/controls/combo_button.h"
#include "qor/controls/decorations.h"
#include "qor/controls/field.h"
#include "qor/controls/file_picker.h"
#include "qor/controls/flag_item.h"
#include "qor/controls/label.h"
#include "qor/controls/scroll_bar.h"
#include "qor/controls/shaped_buttons.h"
#include "qor/controls/vlist.h"
#include "qor/display/kit_display.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/display_fixture.h"
#include "tests/support/dump_reader.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

fs::path SourceDir() {
  const char* dir = std::getenv("QOR_SOURCE_DIR");
  return dir ? fs::path(dir) : BuildDir().parent_path();
}

// ---------------------------------------------------------------------------------------------
// In-process: the demonstration's kernel settings, schemes and fonts, the desktop and the main
// window, drawn by the real display onto a surface of our own.

class SampleWindowTest : public DisplayFixture {
 protected:
  SampleWindowTest() : DisplayFixture({12, 0, 0, 2026, 1, 1}) {}
  void SetUp() override {
    DisplayFixture::SetUp();
    saved_desktop_scheme = demo_schemes[10];
    kernel->control_width = kernel->control_height = 24;
    kernel->schemes = demo_schemes;
    // The sample windows name the fonts by the numbers the demonstration keeps.
    int16_t* numbers[] = {&demo_font_96, &demo_font_64, &demo_font_72};
    const char* names[] = {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"};
    for (int i = 0; i < 3; ++i) {
      *numbers[i] = display->LoadFont((BuildDir() / names[i]).string().c_str(), 128, 0);
      ASSERT_NE(*numbers[i], 0) << names[i];
    }
    desktop = new WINDOW;
    desktop->flags = WF_BACKGROUND | OF_AUTO_DELETE | WF_OPAQUE;
    desktop->scheme = kernel->GetScheme(11);
    demo_desktop = desktop;
    kernel->OpenWindow(desktop);
    kernel->OpenWindow(new MAIN_WINDOW);
    Settle();
  }
  void TearDown() override {
    DisplayFixture::TearDown();  // closes and deletes every window
    demo_desktop = nullptr;
    demo_font_96 = demo_font_64 = demo_font_72 = 0;
    demo_schemes[10] = saved_desktop_scheme;  // the desktop colours are changed in place
  }

  void Settle() { ::Settle(*kernel); }
  // Pointer input as the touch screen posts it, routed through the window stack; then whatever
  // it posted is dispatched.
  void Pointer(int16_t value, int16_t x, int16_t y) {
    SendPointer(*kernel, PointerEvent(EV_POINTER_BUTTON, value, x, y));
  }
  void Tap(int16_t x, int16_t y) {
    Pointer(1, x, y);
    Pointer(0, x, y);
  }
  // A key typed on the focus field of the top window.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      EVENT e;
      e.target_id = ID_KERNEL;
      e.code = EV_KEY;
      e.value = uint8_t(*p);
      e.y = uint8_t(*p);
      e.aux = uint8_t(*p);
      kernel->HandleEvent(e);
      Settle();
    }
  }
  // Opens a sample window the way the main window does, from a button-sized rectangle.
  template <typename T>
  T* Open(int16_t command) {
    WINDOW* window = MakeSampleWindow(command);
    const gRECT zoom{285, 86, 355, 156};
    kernel->OpenWindowFrom(window, &zoom);
    Settle();
    return dynamic_cast<T*>(window);
  }
  bool IsOpen(WINDOW* window) {
    for (int16_t i = 0; i < kernel->windows.Count(); ++i)
      if (kernel->windows.At(i) == window) return true;
    return false;
  }
  uint16_t CloseRequests() {
    return uint16_t(kernel->EventsWaiting() - kernel->EventsWaiting(EV_CLOSE_WINDOW));
  }
  // The command event of an OPTION, as its press posts it.
  static EVENT Command(int16_t value) {
    EVENT e;
    e.target_id = ID_KERNEL;
    e.code = CMD_OPTION;
    e.value = value;
    e.aux = 1;
    return e;
  }
  template <typename T>
  static T* Child(WINDOW* window, int16_t index) {
    return dynamic_cast<T*>(window->children.At(index));
  }
  // Colour counts over a screen area.
  std::vector<int> Colours(const gRECT& r) const {
    std::vector<int> counts(16);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ++counts[surface.PixelAt(x, y) & 15];
    return counts;
  }

  SCHEME saved_desktop_scheme{};
  WINDOW* desktop = nullptr;
};

// A strip of the desktop that no window covers: the top rows of the screen.
constexpr gRECT DESKTOP_STRIP{0, 0, 640, 24};

struct DRESSING_CASE {
  int16_t command;
  const char* title;
  int16_t width, height;
  uint16_t scheme;
  // The closing buttons: text, help index and icon.
  struct CLOSER {
    const char* text;
    int16_t help;
    DEMO_ICON icon;
  } closers[2];
  int16_t closer_count;
};

const DRESSING_CASE DRESSINGS[] = {
    {CMD_WINDOWS, "Blank Window", 200, 150, 1, {{"Close", CMD_CLOSE, DEMO_ICON::CHECK_MARK}}, 1},
    {CMD_DESKTOP,
     "Change Desktop Colors",
     415,
     250,
     1,
     {{"Ok", CMD_KEEP, DEMO_ICON::CHECK_MARK}, {"Cancel", CMD_CANCEL, DEMO_ICON::CROSS}},
     2},
    {CMD_TEXT, "Text Objects", 400, 210, 1, {{"Close", CMD_CLOSE, DEMO_ICON::CHECK_MARK}}, 1},
    {CMD_BUTTONS,
     "Button object types",
     450,
     300,
     4,
     {{"Close", CMD_CLOSE, DEMO_ICON::CHECK_MARK}},
     1},
    {CMD_CLOCKS, "Clocks", 255, 300, 1, {{"Ok", CMD_CLOSE, DEMO_ICON::CHECK_MARK}}, 1},
    {CMD_LIST, "List Box", 200, 300, 1, {{"Ok", CMD_CLOSE, DEMO_ICON::CHECK_MARK}}, 1},
    {CMD_INPUT, "Input Fields", 300, 295, 1, {{"Ok", CMD_CLOSE, DEMO_ICON::CHECK_MARK}}, 1},
    // The picker's window fits the picker: its extent plus 20 across and 100 down.
    {CMD_PICK_FILE, "Pick File", 228, 306, 1, {{"Ok", CMD_CLOSE, DEMO_ICON::CHECK_MARK}}, 1},
};

// Every window: centred, its scheme, owned by the kernel and zooming, the bevelled frame, the
// title bar first among the children, and its closing buttons at the end.
TEST_F(SampleWindowTest, EveryWindowIsDressedAlike) {
  for (const DRESSING_CASE& c : DRESSINGS) {
    WINDOW* w = Open<WINDOW>(c.command);
    ASSERT_NE(w, nullptr) << c.title;
    gRECT centred;
    centred.Centre(display->screen, c.width, c.height);
    EXPECT_EQ(w->rect, centred) << c.title;
    EXPECT_EQ(w->scheme, kernel->GetScheme(c.scheme)) << c.title;
    const uint16_t must = OF_AUTO_DELETE | WF_ZOOM | WF_VISIBLE | WF_SENSITIVE | WF_OPAQUE;
    EXPECT_EQ(w->flags & must, must) << c.title;
    auto* frame = dynamic_cast<THREE_D_BORDER*>(w->frame);
    ASSERT_NE(frame, nullptr) << c.title;
    EXPECT_EQ(frame->scheme->id, 2);
    auto* title = Child<TITLE_BAR>(w, 0);
    ASSERT_NE(title, nullptr) << c.title;
    EXPECT_STREQ(title->text, c.title);
    EXPECT_EQ(title->scheme->id, 3);
    EXPECT_EQ(title->flags, 0x12C0);
    EXPECT_EQ(title->font, 0);
    for (int16_t k = 0; k < c.closer_count; ++k) {
      const auto& want = c.closers[k];
      auto* option = Child<OPTION>(w, int16_t(w->children.Count() - c.closer_count + k));
      ASSERT_NE(option, nullptr) << c.title << " " << want.text;
      EXPECT_STREQ(option->text, want.text);
      EXPECT_EQ(option->help_index, want.help) << want.text;
      EXPECT_EQ(option->argument, want.help) << want.text;
      EXPECT_EQ(option->icon, DemoIcon(want.icon)) << want.text;
      EXPECT_EQ(option->rect.Width(), 70) << want.text;
      EXPECT_EQ(option->rect.Height(), 30) << want.text;
      EXPECT_EQ(option->flags, 0x1BD9) << want.text;
      EXPECT_EQ(option->scheme->id, 4) << want.text;
    }
    kernel->CloseWindow(w);
    Settle();
  }
  EXPECT_EQ(MakeSampleWindow(CMD_POS), nullptr);
  EXPECT_EQ(MakeSampleWindow(CMD_CLOSE), nullptr);
  EXPECT_EQ(kernel->windows.Count(), 2);
}

// Which OPTION commands close which window: every window closes on any command except the
// desktop colours (only Ok and Cancel) and the text window (only its Close); the picker also
// closes on a double press of a file, never on a single one.
TEST_F(SampleWindowTest, CommandsThatCloseEachWindow) {
  struct Case {
    int16_t command;
    uint16_t code;
    int16_t value;
    bool closes;
  };
  const Case cases[] = {
      {CMD_WINDOWS, CMD_OPTION, CMD_CLOSE, true},   {CMD_WINDOWS, CMD_OPTION, CMD_CANCEL, true},
      {CMD_BUTTONS, CMD_OPTION, CMD_CLOSE, true},   {CMD_BUTTONS, CMD_OPTION, CMD_TEXT, true},
      {CMD_DESKTOP, CMD_OPTION, CMD_KEEP, true},    {CMD_DESKTOP, CMD_OPTION, CMD_CANCEL, true},
      {CMD_DESKTOP, CMD_OPTION, CMD_CLOSE, false},  {CMD_DESKTOP, CMD_OPTION, CMD_EXIT, false},
      {CMD_TEXT, CMD_OPTION, CMD_CLOSE, true},      {CMD_TEXT, CMD_OPTION, CMD_CANCEL, false},
      {CMD_TEXT, CMD_OPTION, CMD_KEEP, false},      {CMD_CLOCKS, CMD_OPTION, CMD_KEEP, true},
      {CMD_LIST, CMD_OPTION, CMD_CLOSE, true},      {CMD_INPUT, CMD_OPTION, CMD_CANCEL, true},
      {CMD_PICK_FILE, CMD_OPTION, CMD_CLOSE, true}, {CMD_PICK_FILE, EV_FILE_PICKED, 1, false},
      {CMD_PICK_FILE, EV_FILE_PICKED, 2, true},     {CMD_PICK_FILE, EV_DIR_PICKED, 1, false},
  };
  for (const Case& c : cases) {
    WINDOW* w = Open<WINDOW>(c.command);
    ASSERT_NE(w, nullptr);
    EVENT e = Command(c.value);
    e.code = c.code;
    const uint16_t before = CloseRequests();
    // Commands reach the top window through the kernel, as the buttons post them.
    kernel->HandleEvent(e);
    EXPECT_EQ(CloseRequests() - before, c.closes ? 1 : 0)
        << "window " << c.command << " code " << c.code << " value " << c.value;
    Settle();
    EXPECT_EQ(IsOpen(w), !c.closes) << "window " << c.command << " value " << c.value;
    if (!c.closes) {
      kernel->CloseWindow(w);
      Settle();
    }
  }
  EXPECT_EQ(kernel->windows.Count(), 2);
}

// The press of a closing button closes the window; its release then reaches whatever lies below
// and changes nothing there.
TEST_F(SampleWindowTest, TheCloseButtonsPressCloses) {
  auto* w = Open<SAMPLE_WINDOW>(CMD_WINDOWS);
  ASSERT_NE(w, nullptr);
  auto* close = Child<OPTION>(w, 2);
  ASSERT_NE(close, nullptr);
  const int16_t x = int16_t((close->rect.left + close->rect.right) / 2);
  const int16_t y = int16_t((close->rect.top + close->rect.bottom) / 2);
  Pointer(1, x, y);
  EXPECT_EQ(kernel->windows.Count(), 2);  // gone before the finger lifts
  Pointer(0, x, y);
  EXPECT_EQ(kernel->windows.Count(), 2);
}

TEST_F(SampleWindowTest, ButtonWindowShapesAndBars) {
  auto* w = Open<BUTTON_WINDOW>(CMD_BUTTONS);
  ASSERT_NE(w, nullptr);
  // Title, the two bars, the two labels, 16 buttons, Close.
  ASSERT_EQ(w->children.Count(), 22);
  auto* vertical = Child<SCROLL_BAR>(w, 1);
  auto* horizontal = Child<SCROLL_BAR>(w, 2);
  ASSERT_TRUE(vertical && horizontal);
  EXPECT_EQ(vertical->options, SB_VERTICAL | SB_CORNER | SB_ATTACH);
  EXPECT_EQ(horizontal->options, SB_HORIZONTAL | SB_ATTACH);
  for (SCROLL_BAR* bar : {vertical, horizontal}) {
    EXPECT_EQ(bar->scheme->id, 10);
    EXPECT_EQ(bar->thumb->scheme->id, 4);
    EXPECT_EQ(bar->total, 20);
    EXPECT_EQ(bar->shown, 10);
    EXPECT_EQ(bar->first, 0);
  }
  // The vertical bar docks first, down the right edge, and leaves the corner to the other.
  EXPECT_EQ(vertical->rect.right, horizontal->rect.right + 24);
  EXPECT_EQ(vertical->rect.bottom, horizontal->rect.top);
  EXPECT_EQ(w->x_label, Child<LABEL>(w, 3));
  EXPECT_EQ(w->y_label, Child<LABEL>(w, 4));
  EXPECT_EQ(w->x_label->text, w->x_text);
  EXPECT_EQ(w->x_label->flags, 0x1041);
  EXPECT_EQ(w->x_label->scheme->id, 5);

  struct Shape {
    const char* cls;
    const char* text;
    int16_t direction;  // -1: none
    uint16_t scheme, style;
  };
  const Shape shapes[] = {
      {"COMBO_BUTTON", "Text\rOnly", -1, 4, 0x1BC9},
      {"COMBO_BUTTON", "Icon\r& Text", -1, 4, 0x1BC1},
      {"COMBO_BUTTON", nullptr, -1, 4, 0x1BC9},
      {"ROUND_BUTTON", "Round", -1, 4, 0x1BC9},
      {"ARROW_BUTTON", "Left", DIR_LEFT, 4, 0x1BC9},
      {"ROUND_BUTTON", "Oval", -1, 4, 0x1BC9},
      {"ARROW_BUTTON", "Up", DIR_UP, 4, 0x1BC9},
      {"STOP_BUTTON", "Stop", -1, 20, 0x1BC9},
      {"ARROW_BUTTON", "Down", DIR_DOWN, 4, 0x1BC9},
      {"ROUND_BUTTON", "Oval", -1, 4, 0x1BC9},
      {"ARROW_BUTTON", "Right", DIR_RIGHT, 4, 0x1BC9},
      {"ROUND_BUTTON", "Round", -1, 4, 0x1BC9},
      {"TRIANGLE_BUTTON", "Up", DIR_UP, 4, 0x1BC9},
      {"TRIANGLE_BUTTON", "Down", DIR_DOWN, 4, 0x1BC9},
      {"TRIANGLE_BUTTON", "Left", DIR_LEFT, 4, 0x1BC9},
      {"TRIANGLE_BUTTON", "Right", DIR_RIGHT, 4, 0x1BC9},
  };
  for (int16_t i = 0; i < int16_t(std::size(shapes)); ++i) {
    const Shape& s = shapes[i];
    auto* b = Child<COMBO_BUTTON>(w, int16_t(5 + i));
    ASSERT_NE(b, nullptr) << i;
    EXPECT_STREQ(b->ClassName(), s.cls) << i;
    if (s.text)
      EXPECT_STREQ(b->text, s.text) << i;
    else
      EXPECT_EQ(b->text, nullptr) << i;
    EXPECT_EQ(b->icon, i == 1 || i == 2 ? DemoIcon(DEMO_ICON::CHECK_MARK) : nullptr) << i;
    EXPECT_EQ(b->scheme->id, s.scheme) << i;
    EXPECT_EQ(b->flags, s.style) << i;
    EXPECT_EQ(b->command, 0) << i;
    if (auto* arrow = dynamic_cast<ARROW_BUTTON*>(b)) {
      EXPECT_EQ(arrow->direction, s.direction) << i;
    }
    if (auto* triangle = dynamic_cast<TRIANGLE_BUTTON*>(b)) {
      EXPECT_EQ(triangle->direction, s.direction) << i;
    }
  }
}

// The bars' steps add up without limit; the labels show the running totals.
TEST_F(SampleWindowTest, ButtonWindowTotalsFollowTheSteps) {
  auto* w = Open<BUTTON_WINDOW>(CMD_BUTTONS);
  ASSERT_NE(w, nullptr);
  struct Step {
    uint16_t code;
    int16_t value;
    const char* x;
    const char* y;
  };
  const Step steps[] = {
      {EV_SCROLL_V, 1, "X = 0", "Y = 1"},       {EV_SCROLL_V, 1, "X = 0", "Y = 2"},
      {EV_SCROLL_H, -1, "X = -1", "Y = 2"},     {EV_SCROLL_H, -30, "X = -31", "Y = 2"},
      {EV_SCROLL_V, 900, "X = -31", "Y = 902"},
  };
  for (const Step& s : steps) {
    EVENT e;
    e.code = s.code;
    e.value = s.value;
    e.aux = 1;
    e.source = s.code == EV_SCROLL_V ? w->children.At(1) : w->children.At(2);
    EXPECT_EQ(w->HandleEvent(e), 1);
    EXPECT_STREQ(w->x_label->text, s.x);
    EXPECT_STREQ(w->y_label->text, s.y);
  }
  // The grown label was painted: its text is on the screen in the label's colour.
  const std::vector<int> seen = Colours(w->y_label->rect);
  EXPECT_GT(seen[w->y_label->scheme->text], 20);
  EXPECT_TRUE(IsOpen(w));
}

TEST_F(SampleWindowTest, DesktopSwatches) {
  auto* w = Open<SET_DESKTOP>(CMD_DESKTOP);
  ASSERT_NE(w, nullptr);
  // Title, two captions, 16 colours, 30 patterns, Ok, Cancel.
  ASSERT_EQ(w->children.Count(), 51);
  for (int16_t k = 1; k <= 2; ++k) {
    auto* caption = Child<LABEL>(w, k);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->in_rect, 1);
    EXPECT_EQ(caption->flags, 0x1040);
    EXPECT_EQ(caption->scheme->id, 5);
  }
  const int16_t cx = w->client.left, cy = w->client.top;
  for (int16_t i = 0; i < 46; ++i) {
    auto* swatch = Child<COLOR_OPTION>(w, int16_t(3 + i));
    ASSERT_NE(swatch, nullptr) << i;
    const bool colour = i < 16;
    const int16_t n = colour ? i : int16_t(i - 16);  // position in its grid
    const int16_t size = colour ? 32 : 24, pitch = int16_t(size + 2), across = int16_t(200 / pitch);
    const int16_t left = int16_t(cx + (colour ? 10 : 220) + n % across * pitch);
    const int16_t top = int16_t(cy + 30 + n / across * pitch);
    EXPECT_EQ(swatch->rect, (gRECT{left, top, int16_t(left + size), int16_t(top + size)})) << i;
    EXPECT_EQ(swatch->color, colour ? i : 15) << i;
    EXPECT_EQ(swatch->pattern, colour ? PATTERN_SOLID : int16_t(n + 1)) << i;
    EXPECT_EQ(swatch->value, colour ? i : int16_t(1000 + n + 1)) << i;
  }
  EXPECT_EQ(w->saved_fill, 3);
  EXPECT_EQ(w->saved_pattern, 24);
}

// A swatch changes the desktop's own scheme on its release, and the desktop shows it at once;
// Cancel puts both values and the screen back, Ok keeps the choice after the window is gone.
TEST_F(SampleWindowTest, DesktopColoursChangeCancelAndKeep) {
  SCHEME* scheme = desktop->scheme;
  ASSERT_EQ(scheme, &demo_schemes[10]);
  const std::vector<int> before = Colours(DESKTOP_STRIP);
  auto centre = [](WINDOW_OBJECT* o) {
    return std::pair<int16_t, int16_t>(int16_t((o->rect.left + o->rect.right) / 2),
                                       int16_t((o->rect.top + o->rect.bottom) / 2));
  };
  auto tap = [&](WINDOW_OBJECT* o) {
    const auto [x, y] = centre(o);
    Tap(x, y);
  };

  auto* w = Open<SET_DESKTOP>(CMD_DESKTOP);
  ASSERT_NE(w, nullptr);
  Pointer(1, centre(w->children.At(3 + 4)).first, centre(w->children.At(3 + 4)).second);
  EXPECT_EQ(scheme->fill, 3) << "a swatch acts on its release only";
  Pointer(0, centre(w->children.At(3 + 4)).first, centre(w->children.At(3 + 4)).second);
  EXPECT_EQ(scheme->fill, 4);
  EXPECT_EQ(Colours(DESKTOP_STRIP)[4], before[3]) << "the red takes the cyan's place at once";
  tap(w->children.At(3 + 16 + 2));  // pattern 3
  EXPECT_EQ(scheme->pattern, 3);
  EXPECT_NE(Colours(DESKTOP_STRIP), before);
  tap(w->children.At(50));  // Cancel
  EXPECT_FALSE(IsOpen(w));
  EXPECT_EQ(scheme->fill, 3);
  EXPECT_EQ(scheme->pattern, 24);
  EXPECT_EQ(Colours(DESKTOP_STRIP), before);

  w = Open<SET_DESKTOP>(CMD_DESKTOP);
  ASSERT_NE(w, nullptr);
  tap(w->children.At(3 + 1));  // blue
  tap(w->children.At(49));     // Ok
  EXPECT_FALSE(IsOpen(w));
  EXPECT_EQ(scheme->fill, 1);
  EXPECT_EQ(scheme->pattern, 24);
  EXPECT_EQ(Colours(DESKTOP_STRIP)[1], before[3]);
  // A window opened now starts from the kept colour.
  w = Open<SET_DESKTOP>(CMD_DESKTOP);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->saved_fill, 1);
}

// Without a desktop window the swatches and buttons change nothing and nothing breaks.
TEST_F(SampleWindowTest, DesktopColoursWithoutADesktop) {
  demo_desktop = nullptr;
  auto* w = Open<SET_DESKTOP>(CMD_DESKTOP);
  ASSERT_NE(w, nullptr);
  EVENT chosen;
  chosen.code = EV_COLOR_CHOSEN;
  chosen.value = 4;
  EXPECT_EQ(w->HandleEvent(chosen), 1);
  EVENT cancel = Command(CMD_CANCEL);
  EXPECT_EQ(w->HandleEvent(cancel), 1);
  EXPECT_EQ(demo_schemes[10].fill, 3);
  Settle();
  EXPECT_FALSE(IsOpen(w));
}

TEST_F(SampleWindowTest, TextWindowFontsAndBlinking) {
  const int16_t blinkers = kernel->blinkers.Count();
  auto* w = Open<TEXT_WINDOW>(CMD_TEXT);
  ASSERT_NE(w, nullptr);
  struct Want {
    const char* text;
    int16_t font;
    uint16_t scheme, style;
  };
  const Want wants[] = {{"Left Justify", demo_font_64, 5, 0x1041},
                        {"Right Justify", demo_font_72, 5, 0x1042},
                        {"Center Justify", demo_font_96, 5, 0x1040},
                        {"Blinking Text", 0, 6, 0x3040}};
  const int16_t line = int16_t(w->client.left + 195);
  for (int16_t i = 0; i < 4; ++i) {
    auto* label = Child<LABEL>(w, int16_t(1 + i));
    ASSERT_NE(label, nullptr) << i;
    EXPECT_STREQ(label->text, wants[i].text);
    EXPECT_EQ(label->font, wants[i].font) << wants[i].text;
    EXPECT_EQ(label->scheme->id, wants[i].scheme) << wants[i].text;
    EXPECT_EQ(label->flags, wants[i].style) << wants[i].text;
  }
  // One vertical line: the left edge of the first, the right edge of the second, the middle of
  // the other two.
  EXPECT_EQ(Child<LABEL>(w, 1)->rect.left, line);
  EXPECT_EQ(Child<LABEL>(w, 2)->rect.right, line);
  EXPECT_NEAR(Child<LABEL>(w, 3)->rect.left + Child<LABEL>(w, 3)->rect.right, 2 * line, 1);
  EXPECT_EQ(kernel->blinkers.Count(), blinkers + 1);
  kernel->CloseWindow(w);
  EXPECT_EQ(kernel->blinkers.Count(), blinkers);
}

TEST_F(SampleWindowTest, ClockWindowClocks) {
  auto* w = Open<CLOCK_WINDOW>(CMD_CLOCKS);
  ASSERT_NE(w, nullptr);
  struct Want {
    int16_t left, top, width, height;
    uint16_t hands;  // scheme id of the hand scheme; 0: the default scheme
    uint16_t style;
  };
  const Want wants[] = {{5, 5, 80, 90, 23, 0x217},   {5, 100, 80, 90, 23, 0x211},
                        {5, 195, 80, 60, 0, 0x227},  {90, 5, 150, 60, 23, 0x117},
                        {90, 70, 150, 40, 0, 0x127}, {90, 115, 80, 30, 0, 0x261},
                        {90, 150, 80, 40, 0, 0x222}};
  ASSERT_EQ(w->children.Count(), 9);
  for (int16_t i = 0; i < 7; ++i) {
    auto* clock = Child<CLOCK>(w, int16_t(1 + i));
    ASSERT_NE(clock, nullptr) << i;
    const Want& c = wants[i];
    const int16_t left = int16_t(w->client.left + c.left), top = int16_t(w->client.top + c.top);
    EXPECT_EQ(clock->rect, (gRECT{left, top, int16_t(left + c.width), int16_t(top + c.height)}))
        << i;
    EXPECT_EQ(clock->hand_scheme, kernel->GetScheme(c.hands)) << i;
    EXPECT_EQ(clock->clock_style, c.style) << i;
    EXPECT_EQ(clock->flags, 0x1A40) << i;
    EXPECT_EQ(clock->scheme->id, 4) << i;
    EXPECT_EQ(clock->font, 0) << i;
  }
}

// Sixteen exclusive choices on one word: 4, 7, 10 and 13 marked at first; a press leaves exactly
// the pressed item marked.
TEST_F(SampleWindowTest, ListWindowExclusiveChoice) {
  auto* w = Open<LIST_WINDOW>(CMD_LIST);
  ASSERT_NE(w, nullptr);
  VLIST* list = w->list;
  ASSERT_EQ(list, Child<VLIST>(w, 1));
  EXPECT_EQ(list->rect, (gRECT{int16_t(w->client.left + 10), int16_t(w->client.top + 10),
                               int16_t(w->client.left + 170), int16_t(w->client.top + 198)}));
  EXPECT_EQ(list->scheme->id, 8);
  EXPECT_EQ(list->flags, 0x1CC0);
  EXPECT_EQ(list->item_height, 24);
  auto* bar = dynamic_cast<SCROLL_BAR*>(list->children.At(0));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->options, SB_VERTICAL | SB_ATTACH);
  EXPECT_EQ(bar->total, 16);  // told by the list

  ASSERT_EQ(list->items.Count(), LIST_WINDOW_ITEMS);
  auto marked = [&] {
    std::string marks;
    for (int16_t i = 0; i < LIST_WINDOW_ITEMS; ++i)
      marks += dynamic_cast<FLAG_ITEM*>(list->items.At(i))->mark[1] == 'X' ? 'X' : '.';
    return marks;
  };
  EXPECT_EQ(w->marks, 0x1248);
  EXPECT_EQ(marked(), "...X..X..X..X...");
  for (int16_t i = 0; i < LIST_WINDOW_ITEMS; ++i) {
    auto* item = dynamic_cast<FLAG_ITEM*>(list->items.At(i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, std::string("Item #") + std::to_string(i + 1));
    EXPECT_NE(item->text, nullptr);
    EXPECT_EQ(item->flags_word, &w->marks);
    EXPECT_EQ(item->set_bits, 1u << i);
    EXPECT_EQ(item->clear_bits, uint16_t(~(1u << i)));
    EXPECT_EQ(item->toggles, 0);
    EXPECT_EQ(item->flags & (OF_OWN_TEXT | WF_VISIBLE), OF_OWN_TEXT | WF_VISIBLE);
  }
  auto press = [&](int16_t i) {
    WINDOW_OBJECT* item = list->items.At(i);
    Tap(int16_t(item->rect.left + 20), int16_t((item->rect.top + item->rect.bottom) / 2));
  };
  press(1);
  EXPECT_EQ(w->marks, 0x0002);
  EXPECT_EQ(marked(), ".X..............");
  press(1);  // pressed again: still the one choice
  EXPECT_EQ(w->marks, 0x0002);
  press(6);
  EXPECT_EQ(marked(), "......X.........");
  EXPECT_EQ(list->selected, 6);
  // From a row straight to the bar's arrow and back, each tap acting where it lands.
  const gRECT down = bar->more_button->rect;
  Tap(int16_t((down.left + down.right) / 2), int16_t((down.top + down.bottom) / 2));
  EXPECT_EQ(list->top, 1);
  press(7);
  EXPECT_EQ(marked(), ".......X........");
}

// The fields edit the window's own variables; both double fields share one.
TEST_F(SampleWindowTest, InputWindowFieldsAndTheirVariables) {
  auto* w = Open<INPUT_WINDOW>(CMD_INPUT);
  ASSERT_NE(w, nullptr);
  struct Want {
    const char* label;
    int16_t kind;
    void* variable;
    int16_t length;
    const char* mask;
  };
  const Want wants[] = {
      {"Program Name:", FIELD_TEXT, w->program_name, 30, nullptr},
      {"Cost:", FIELD_TEXT, w->cost, 30, nullptr},
      {"Integer:", FIELD_INT, &w->int_value, 4, "9999"},
      {"Long:", FIELD_LONG, &w->long_value, 8, "99999999"},
      {"Double (fixed decimal point):", FIELD_DOUBLE, &w->double_value, 12, "9999999.9999"},
      {"Double (floating decimal point):", FIELD_DOUBLE, &w->double_value, 12, "999999999999"},
  };
  ASSERT_EQ(w->children.Count(), 14);
  for (int16_t i = 0; i < 6; ++i) {
    auto* label = Child<LABEL>(w, int16_t(1 + 2 * i));
    auto* field = Child<FIELD>(w, int16_t(2 + 2 * i));
    ASSERT_TRUE(label && field) << i;
    const Want& c = wants[i];
    EXPECT_STREQ(label->text, c.label);
    EXPECT_EQ(label->flags, 0x1041) << c.label;
    EXPECT_EQ(label->scheme->id, 6) << c.label;
    EXPECT_EQ(field->kind, c.kind) << c.label;
    // A number field keeps its own text buffer and marks it as its own.
    EXPECT_EQ(field->flags & ~OF_OWN_TEXT, 0x1CC1) << c.label;
    EXPECT_EQ(field->scheme->id, 7) << c.label;
    EXPECT_EQ(field->length, c.length) << c.label;
    EXPECT_EQ(field->rect.left, w->client.left + 20) << c.label;
    if (c.kind == FIELD_TEXT) {
      EXPECT_EQ(static_cast<const void*>(field->text), c.variable) << c.label;
      EXPECT_EQ(field->width_chars, 30) << c.label;
    } else {
      EXPECT_EQ(field->value, c.variable) << c.label;
      EXPECT_STREQ(field->mask, c.mask) << c.label;
    }
  }
  EXPECT_STREQ(w->program_name, "QOR v2.1 DEMO");
  EXPECT_STREQ(w->cost, "Touch Screen GUI Lib!");

  // The first field has the focus from the start; the others take it when touched.
  auto touch_field = [&](int16_t i) {
    FIELD* f = Child<FIELD>(w, int16_t(2 + 2 * i));
    Tap(int16_t(f->rect.right - 2), int16_t((f->rect.top + f->rect.bottom) / 2));
  };
  Type("!");
  EXPECT_STREQ(w->program_name, "QOR v2.1 DEMO!");
  touch_field(2);
  Type("42");
  EXPECT_EQ(w->int_value, 42);
  touch_field(3);
  Type("70000");
  EXPECT_EQ(w->long_value, 70000);
  touch_field(4);
  Type("125000");
  EXPECT_DOUBLE_EQ(w->double_value, 12.5);
  touch_field(5);
  Type("7.25");
  EXPECT_DOUBLE_EQ(w->double_value, 7.25);
  EXPECT_STREQ(Child<FIELD>(w, 12)->text, "        7.25");
}

// A stray touch beside the top window lands on the desktop: the window stays active, so its
// field keeps the caret and the keys, as before the touch. A touch on a lower window still
// takes the activation with it.
TEST_F(SampleWindowTest, ATouchOnTheDesktopLeavesTheTopWindowActive) {
  auto* w = Open<INPUT_WINDOW>(CMD_INPUT);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(kernel->caret_on, 1);
  const gRECT caret = kernel->caret_rect;
  Tap(5, 5);
  ASSERT_TRUE(IsOpen(w));
  EXPECT_EQ(kernel->windows.At(int16_t(kernel->windows.Count() - 1)), w);
  EXPECT_EQ(kernel->caret_on, 1) << "the caret left the field";
  Type("!");
  EXPECT_STREQ(w->program_name, "QOR v2.1 DEMO!");
  EXPECT_EQ(kernel->caret_on, 1);
  EXPECT_EQ(kernel->caret_rect.top, caret.top);
  EXPECT_EQ(kernel->caret_rect.left - caret.left, the_display->char_width);
  // The main window's border, beside the input window: the main window rises and is active.
  Tap(202, 70);
  EXPECT_EQ(kernel->windows.At(int16_t(kernel->windows.Count() - 1))->ClassName(),
            std::string("MAIN_WINDOW"));
  EXPECT_EQ(kernel->caret_on, 0);
}

// The picker sits at (10, 10) of the client area; the window is sized around it and the Ok
// button sits 20 pixels below it.
TEST_F(SampleWindowTest, PickWindowFitsThePicker) {
  auto* w = Open<PICK_WINDOW>(CMD_PICK_FILE);
  ASSERT_NE(w, nullptr);
  PICK_FILE* picker = w->picker;
  ASSERT_EQ(picker, Child<PICK_FILE>(w, 1));
  const int16_t right = int16_t(picker->rect.right - w->client.left);
  const int16_t bottom = int16_t(picker->rect.bottom - w->client.top);
  EXPECT_EQ(picker->rect.left - w->client.left, 10);
  EXPECT_EQ(picker->rect.top - w->client.top, 10);
  EXPECT_EQ(w->rect.Width(), right + 20);
  EXPECT_EQ(w->rect.Height(), bottom + 100);
  auto* ok = Child<OPTION>(w, 2);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->rect.left - w->client.left, 10);
  EXPECT_EQ(ok->rect.top - w->client.top, bottom + 20);
  EXPECT_EQ(picker->scheme->id, 1);
  EXPECT_EQ(picker->flags, 0x1AC0);
  EXPECT_EQ(picker->list_scheme, 8);
  EXPECT_EQ(picker->list_style, 0x1CC0);
  EXPECT_EQ(picker->bar_scheme, 10);
  EXPECT_EQ(picker->bar_style, 0x18C0);
  EXPECT_EQ(picker->bar_button_scheme, 4);
  EXPECT_EQ(picker->item_scheme, 9);
  EXPECT_EQ(picker->item_height, 16);
  EXPECT_EQ(picker->name_field->scheme->id, 7);
  EXPECT_EQ(picker->name_field->flags, 0x1CC1);
}

// ---------------------------------------------------------------------------------------------
// The real program, headless with the touch screen, run from the scenario scripts.

std::vector<DUMP_LINE> Only(const std::vector<DUMP_LINE>& lines, const std::string& cls) {
  std::vector<DUMP_LINE> out;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
               [&](const DUMP_LINE& d) { return d.cls == cls; });
  return out;
}

std::vector<std::string> Texts(const std::vector<DUMP_LINE>& lines) {
  std::vector<std::string> out;
  for (const DUMP_LINE& d : lines) out.push_back(d.text);
  return out;
}

struct SCENARIO {
  int status = -1;
  std::string err;
  fs::path dir;
  std::vector<DUMP_LINE> Dump(const std::string& name) const {
    return ParseDump(ReadText(dir / name));
  }
  std::string Shot(const std::string& name) const { return ReadText(dir / name); }
};

// Runs a scenario script with the real program from `cwd` (the build directory, where the font
// files are, unless given), the dumps and shots it takes written into the scratch directory.
SCENARIO RunScenario(const fs::path& scratch, const std::string& script,
                     const std::string& switches = "", const fs::path& cwd = {}) {
  SCENARIO run;
  run.dir = scratch;
  const std::string source = ReadText(SourceDir() / "tests/demo/scripts" / script);
  EXPECT_FALSE(source.empty()) << script;
  std::istringstream in(source);
  std::ostringstream staged;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("dump ", 0) == 0 || line.rfind("shot ", 0) == 0)
      line = line.substr(0, 5) + (scratch / line.substr(5)).string();
    staged << line << '\n';
  }
  const fs::path file = scratch / script;
  std::ofstream(file) << staged.str();
  const fs::path out = scratch / "out.txt", err = scratch / "err.txt", code = scratch / "code";
  const std::string command = "cd '" + (cwd.empty() ? BuildDir() : cwd).string() + "' && '" +
                              (BuildDir() / "qordemo").string() + "' -headless -script='" +
                              file.string() + "' " + switches + " MOUSE=ELO >'" + out.string() +
                              "' 2>'" + err.string() + "'; echo $? >'" + code.string() + "'";
  if (std::system(command.c_str()) != 0) return run;
  run.status = std::stoi(ReadText(code));
  run.err = ReadText(err);
  // Nothing on standard error: no script complaint, no sanitizer report.
  EXPECT_EQ(run.err, "") << script;
  return run;
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = MakeScratchFolder("qor_scenario_" + std::string(info->name()));
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// Positions inside a window's client area, turned into screen positions for a window centred on
// 640 x 480 with the 5-pixel frame and the 24-pixel title bar.
struct PLACE {
  int16_t x, y;  // the client area's top left on the screen
  gRECT Box(int16_t left, int16_t top, int16_t width, int16_t height) const {
    return {int16_t(x + left), int16_t(y + top), int16_t(x + left + width),
            int16_t(y + top + height)};
  }
};
PLACE ClientOf(int16_t width, int16_t height) {
  return {int16_t((640 - width) / 2 + 5), int16_t((480 - height) / 2 + 5 + 24)};
}

TEST_F(ScenarioTest, WindowsDialogOpensTwiceAndCloses) {
  const SCENARIO run = RunScenario(dir, "windows.script");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("windows_open.txt"), "SAMPLE_WINDOW");
  ASSERT_EQ(open.size(), 1u);
  const PLACE at = ClientOf(200, 150);
  const auto& w = open[0];
  EXPECT_EQ(w[0].rect, (gRECT{220, 165, 420, 315}));
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[2].cls, "TITLE_BAR");
  EXPECT_EQ(w[2].text, "Blank Window");
  EXPECT_EQ(w[3].cls, "LABEL");
  EXPECT_EQ(w[3].text, "Sample Dialog Text");
  EXPECT_NEAR(w[3].rect.left + w[3].rect.right, 2 * (at.x + 95), 1);
  EXPECT_EQ(w[4].cls, "OPTION");
  EXPECT_EQ(w[4].text, "Close");
  EXPECT_EQ(w[4].rect, at.Box(60, 70, 70, 30));
  EXPECT_EQ(DumpWindows(run.Dump("windows_twice.txt"), "SAMPLE_WINDOW").size(), 2u);
  EXPECT_EQ(DumpWindows(run.Dump("windows_closed.txt"), "SAMPLE_WINDOW").size(), 1u);
}

TEST_F(ScenarioTest, ButtonsStepTheTotalsAndClose) {
  const SCENARIO run = RunScenario(dir, "buttons.script");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("buttons_open.txt"), "BUTTON_WINDOW");
  ASSERT_EQ(open.size(), 1u);
  const PLACE at = ClientOf(450, 300);
  const auto& w = open[0];
  EXPECT_EQ(w[0].rect, (gRECT{95, 90, 545, 390}));
  struct Want {
    const char* cls;
    const char* text;
    int16_t left, top, width, height;
  };
  // clang-format off
  const Want wants[] = {
      {"LABEL", "X = 0", 10, 170, -1, -1},
      {"LABEL", "Y = 0", 10, 190, -1, -1},
      {"COMBO_BUTTON", "Text\rOnly", 5, 5, 70, 50},
      {"COMBO_BUTTON", "Icon\r& Text", 5, 60, 70, 50},
      {"COMBO_BUTTON", nullptr, 5, 115, 70, 50},
      {"ROUND_BUTTON", "Round", 85, 5, 55, 55},
      {"ARROW_BUTTON", "Left", 85, 65, 55, 55},
      {"ROUND_BUTTON", "Oval", 90, 125, 45, 55},
      {"ARROW_BUTTON", "Up", 145, 5, 55, 55},
      {"STOP_BUTTON", "Stop", 145, 65, 55, 55},
      {"ARROW_BUTTON", "Down", 145, 125, 55, 55},
      {"ROUND_BUTTON", "Oval", 205, 10, 55, 45},
      {"ARROW_BUTTON", "Right", 205, 65, 55, 55},
      {"ROUND_BUTTON", "Round", 205, 125, 55, 55},
      {"TRIANGLE_BUTTON", "Up", 265, 5, 55, 45},
      {"TRIANGLE_BUTTON", "Down", 265, 65, 55, 45},
      {"TRIANGLE_BUTTON", "Left", 325, 5, 45, 55},
      {"TRIANGLE_BUTTON", "Right", 325, 65, 45, 55},
      {"OPTION", "Close", 110, 195, 70, 30},
  };
  // clang-format on
  // The window's own children: the frame, the title, the bars with their buttons, then these.
  std::vector<DUMP_LINE> children;
  for (const DUMP_LINE& d : w)
    if (d.depth == 1) children.push_back(d);
  ASSERT_EQ(children.size(), 4 + std::size(wants));
  EXPECT_EQ(children[1].text, "Button object types");
  EXPECT_EQ(children[2].cls, "SCROLL_BAR");
  EXPECT_EQ(children[3].cls, "SCROLL_BAR");
  // Docked: the vertical bar down the right of the client area, leaving the corner; the
  // horizontal one along the bottom.
  EXPECT_EQ(children[2].rect, (gRECT{516, 119, 540, 361}));
  EXPECT_EQ(children[3].rect, (gRECT{100, 361, 516, 385}));
  for (size_t i = 0; i < std::size(wants); ++i) {
    const Want& c = wants[i];
    const DUMP_LINE& d = children[4 + i];
    EXPECT_EQ(d.cls, c.cls) << i;
    EXPECT_EQ(d.has_text, c.text != nullptr) << i;
    if (c.text) {
      EXPECT_EQ(d.text, c.text) << i;
    }
    if (c.width > 0) {
      EXPECT_EQ(d.rect, at.Box(c.left, c.top, c.width, c.height)) << c.cls << " " << i;
    } else {
      EXPECT_EQ(d.rect.left, at.x + c.left) << i;  // anchored by its left edge
      EXPECT_EQ(d.rect.top, at.y + c.top) << i;
    }
  }

  const auto totals = [&](const std::string& dump) {
    const auto windows = DumpWindows(run.Dump(dump), "BUTTON_WINDOW");
    if (windows.size() != 1) return std::vector<std::string>{"no window"};
    return Texts(Only(windows[0], "LABEL"));
  };
  EXPECT_EQ(totals("buttons_stepped.txt"), (std::vector<std::string>{"X = 2", "Y = 2"}));
  // The third step left is past the start: swallowed.
  EXPECT_EQ(totals("buttons_at_start.txt"), (std::vector<std::string>{"X = 0", "Y = 2"}));
  // The shape buttons press and command nothing.
  EXPECT_EQ(totals("buttons_pressed.txt"), (std::vector<std::string>{"X = 0", "Y = 2"}));
  EXPECT_TRUE(DumpWindows(run.Dump("buttons_closed.txt"), "BUTTON_WINDOW").empty());
  EXPECT_EQ(DumpWindows(run.Dump("buttons_closed.txt"), "MAIN_WINDOW").size(), 1u);
}

TEST_F(ScenarioTest, DesktopColoursCancelAndKeep) {
  const SCENARIO run = RunScenario(dir, "desktop.script");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("desktop_open.txt"), "SET_DESKTOP");
  ASSERT_EQ(open.size(), 1u);
  const PLACE at = ClientOf(415, 250);
  EXPECT_EQ(open[0][0].rect, (gRECT{112, 115, 527, 365}));
  const auto labels = Only(open[0], "LABEL");
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "Colors");
  EXPECT_EQ(labels[0].rect, at.Box(10, 0, 175, 30));
  EXPECT_EQ(labels[1].text, "Patterns");
  EXPECT_EQ(labels[1].rect, at.Box(220, 0, 175, 30));
  EXPECT_EQ(Only(open[0], "COLOR_OPTION").size(), 46u);
  const auto options = Only(open[0], "OPTION");
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].text, "Ok");
  EXPECT_EQ(options[0].rect, at.Box(120, 180, 70, 30));
  EXPECT_EQ(options[1].text, "Cancel");
  EXPECT_EQ(options[1].rect, at.Box(210, 180, 70, 30));

  const std::string before = run.Shot("desktop_before.png");
  ASSERT_FALSE(before.empty());
  EXPECT_NE(run.Shot("desktop_chosen.png"), before);
  // Cancel gives back the very same screen.
  EXPECT_EQ(run.Shot("desktop_cancelled.png"), before);
  EXPECT_TRUE(DumpWindows(run.Dump("desktop_cancelled.txt"), "SET_DESKTOP").empty());
  // Ok keeps the colour after the window has gone.
  EXPECT_TRUE(DumpWindows(run.Dump("desktop_kept.txt"), "SET_DESKTOP").empty());
  EXPECT_NE(run.Shot("desktop_kept.png"), before);
}

TEST_F(ScenarioTest, TextObjectsBlinkAndClose) {
  const SCENARIO run = RunScenario(dir, "text.script");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("text_open.txt"), "TEXT_WINDOW");
  ASSERT_EQ(open.size(), 1u);
  const PLACE at = ClientOf(400, 210);
  const int16_t line = int16_t(at.x + 195);
  const auto labels = Only(open[0], "LABEL");
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(Texts(labels), (std::vector<std::string>{"Left Justify", "Right Justify",
                                                     "Center Justify", "Blinking Text"}));
  EXPECT_EQ(labels[0].rect.left, line);
  EXPECT_EQ(labels[1].rect.right, line);
  EXPECT_NEAR(labels[2].rect.left + labels[2].rect.right, 2 * line, 1);
  EXPECT_NEAR(labels[3].rect.left + labels[3].rect.right, 2 * line, 1);
  const int16_t tops[] = {5, 30, 60, 110};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i].rect.top, at.y + tops[i]) << i;
  EXPECT_EQ(Only(open[0], "OPTION")[0].rect, at.Box(160, 130, 70, 30));
  EXPECT_FALSE(run.Shot("text_blinking.png").empty());
  EXPECT_TRUE(DumpWindows(run.Dump("text_closed.txt"), "TEXT_WINDOW").empty());
}

TEST_F(ScenarioTest, ClocksTickOverMidnight) {
  const SCENARIO run = RunScenario(dir, "clocks.script", "-time=23:59:58 -date=2026-12-31");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("clocks_open.txt"), "CLOCK_WINDOW");
  ASSERT_EQ(open.size(), 1u);
  const PLACE at = ClientOf(255, 300);
  const auto clocks = Only(open[0], "CLOCK");
  ASSERT_EQ(clocks.size(), 7u);
  EXPECT_EQ(clocks[0].rect, at.Box(5, 5, 80, 90));
  EXPECT_EQ(clocks[6].rect, at.Box(90, 150, 80, 40));
  EXPECT_EQ(Only(open[0], "OPTION")[0].rect, at.Box(130, 220, 70, 30));
  // The digital clocks show their time as text; dials and the date-only clock show none.
  const auto texts = [](const std::vector<DUMP_LINE>& lines) {
    std::vector<std::string> out;
    for (const DUMP_LINE& d : lines) out.push_back(d.has_text ? d.text : "-");
    return out;
  };
  EXPECT_EQ(texts(clocks),
            (std::vector<std::string>{"-", "-", "23:59:58", "-", "23:59:58", "11:59pm", "-"}));
  const auto later = DumpWindows(run.Dump("clocks_later.txt"), "CLOCK_WINDOW");
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(texts(Only(later[0], "CLOCK")),
            (std::vector<std::string>{"-", "-", " 0:00:01", "-", " 0:00:01", "12:00am", "-"}));
  EXPECT_NE(run.Shot("clocks_later.png"), "");
  EXPECT_TRUE(DumpWindows(run.Dump("clocks_closed.txt"), "CLOCK_WINDOW").empty());
}

TEST_F(ScenarioTest, ListItemsPressedAndScrolled) {
  const SCENARIO run = RunScenario(dir, "list.script");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("list_open.txt"), "LIST_WINDOW");
  ASSERT_EQ(open.size(), 1u);
  const PLACE at = ClientOf(200, 300);
  const auto lists = Only(open[0], "VLIST");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].rect, at.Box(10, 10, 160, 188));
  const auto items = Only(open[0], "FLAG_ITEM");
  ASSERT_EQ(items.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(items[i].text, "Item #" + std::to_string(i + 1));
  // Rows as high as the kernel's controls, inside the list's one-pixel frame.
  EXPECT_EQ(items[0].rect.top, lists[0].rect.top + 1);
  EXPECT_EQ(items[1].rect.top, items[0].rect.top + 24);
  EXPECT_EQ(Only(open[0], "OPTION")[0].rect, at.Box(60, 220, 70, 30));

  // The item on the first row, with the six below it where the open list had its first seven;
  // -1 when no item is.
  auto first_row = [&](const std::string& name) {
    const auto window = DumpWindows(run.Dump(name), "LIST_WINDOW");
    if (window.size() != 1) return -1;
    const auto rows = Only(window[0], "FLAG_ITEM");
    for (size_t top = 0; top + 6 < rows.size(); ++top) {
      bool all = true;
      for (size_t r = 0; r < 7; ++r) all = all && rows[top + r].rect == items[r].rect;
      if (all) return int(top);
    }
    return -1;
  };
  // Three quick taps on the down arrow step three times; after a tap on a row, the next tap on
  // the arrow steps again; the thumb slid 20 pixels down takes two more.
  EXPECT_EQ(first_row("list_scrolled.txt"), 3);
  EXPECT_EQ(first_row("list_stepped.txt"), 4);
  EXPECT_EQ(first_row("list_dragged.txt"), 6);
  EXPECT_EQ(first_row("list_pressed.txt"), 6);
  EXPECT_FALSE(run.Shot("list_pressed.png").empty());
  EXPECT_TRUE(DumpWindows(run.Dump("list_closed.txt"), "LIST_WINDOW").empty());
}

TEST_F(ScenarioTest, InputFieldsTypedInto) {
  const SCENARIO run = RunScenario(dir, "input.script");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("input_open.txt"), "INPUT_WINDOW");
  ASSERT_EQ(open.size(), 1u);
  const PLACE at = ClientOf(300, 295);
  const auto fields = Only(open[0], "FIELD");
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(Texts(fields),
            (std::vector<std::string>{"QOR v2.1 DEMO", "Touch Screen GUI Lib!", "   0", "       0",
                                      "      0.0000", "           0"}));
  const int16_t field_tops[] = {25, 60, 95, 130, 165, 200};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fields[i].rect.left, at.x + 20) << i;
    EXPECT_EQ(fields[i].rect.top, at.y + field_tops[i]) << i;
  }
  const auto labels = Only(open[0], "LABEL");
  ASSERT_EQ(labels.size(), 6u);
  const int16_t label_tops[] = {10, 45, 80, 115, 150, 185};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(labels[i].rect.top, at.y + label_tops[i]) << i;
  EXPECT_EQ(Only(open[0], "OPTION")[0].rect, at.Box(200, 220, 70, 30));

  const auto typed = DumpWindows(run.Dump("input_typed.txt"), "INPUT_WINDOW");
  ASSERT_EQ(typed.size(), 1u);
  // The fixed double field still shows what was typed into it; the shared variable now holds
  // the floating field's value, which that field shows.
  EXPECT_EQ(Texts(Only(typed[0], "FIELD")),
            (std::vector<std::string>{"QOR v2.1 DEMO!", "Touch Screen GUI Lib?", "  42", " 1234567",
                                      "     12.5000", "        7.25"}));
  EXPECT_TRUE(DumpWindows(run.Dump("input_closed.txt"), "INPUT_WINDOW").empty());
}

// The picker runs in a directory of known depth under the root, /tmp/qor_pick_XXXXXX, holding the
// font files, README.TXT and DOCS with A.TXT and B.TXT.
TEST_F(ScenarioTest, PickerOpensADirectoryAndClosesOnAFile) {
  std::error_code error;
  if (fs::is_symlink("/tmp", error) || !fs::is_directory("/tmp", error))
    GTEST_SKIP() << "/tmp is not a plain directory";
  const fs::path home = MakeScratchFolder("qor_pick", "/tmp");
  ASSERT_FALSE(home.empty());
  const std::string leaf = home.filename().string();
  fs::create_directories(home / "DOCS");
  for (const char* font : {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"})
    fs::copy_file(BuildDir() / font, home / font);
  for (const char* file : {"README.TXT", "DOCS/A.TXT", "DOCS/B.TXT"}) std::ofstream(home / file);

  // Drives D: to H: are all DOCS: with A:, B: and C: they are more than the drive window shows.
  const SCENARIO run =
      RunScenario(dir, "pick.script",
                  "-drive=D:DOCS -drive=E:DOCS -drive=F:DOCS -drive=G:DOCS -drive=H:DOCS", home);
  fs::remove_all(home);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto open = DumpWindows(run.Dump("pick_open.txt"), "PICK_WINDOW");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0][0].rect, (gRECT{206, 87, 434, 393}));
  const PLACE at = ClientOf(228, 306);
  EXPECT_EQ(Only(open[0], "PICK_FILE")[0].rect.left, at.x + 10);
  EXPECT_EQ(Only(open[0], "PICK_FILE")[0].rect.top, at.y + 10);
  const std::string root = "\\", here = "\\" + leaf;
  EXPECT_EQ(Texts(Only(open[0], "DIR_ITEM")),
            (std::vector<std::string>{root, "\\tmp", here, "DOCS\\", "README.TXT", "SYSTEM64.FNT",
                                      "SYSTEM72.FNT", "SYSTEM96.FNT"}));
  EXPECT_EQ(Texts(Only(open[0], "FIELD")), (std::vector<std::string>{"*.*"}));

  const auto docs = DumpWindows(run.Dump("pick_docs.txt"), "PICK_WINDOW");
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(Texts(Only(docs[0], "DIR_ITEM")),
            (std::vector<std::string>{root, "\\tmp", here, "\\DOCS", "A.TXT", "B.TXT"}));
  const auto file = DumpWindows(run.Dump("pick_file.txt"), "PICK_WINDOW");
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(Texts(Only(file[0], "FIELD")), (std::vector<std::string>{"A.TXT"}));
  // Three taps on the drive window's down arrow, a tap on a row between them: D: on the first
  // row, the drives above it left where they were last shown.
  const auto drives = DumpWindows(run.Dump("pick_drives.txt"), "PICK_DRIVE");
  ASSERT_EQ(drives.size(), 1u);
  const auto entries = Only(drives[0], "DIR_ITEM");
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[3].text, "D: DOCS");
  EXPECT_EQ(entries[3].rect.top, Only(drives[0], "VLIST")[0].rect.top + 1);
  EXPECT_EQ(entries[4].rect.top, entries[3].rect.top + 16);
  // A double press on D: lists its root, DOCS.
  const auto drive = run.Dump("pick_drive.txt");
  EXPECT_TRUE(DumpWindows(drive, "PICK_DRIVE").empty());
  const auto chosen = DumpWindows(drive, "PICK_WINDOW");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(Texts(Only(chosen[0], "DIR_ITEM")), (std::vector<std::string>{root, "A.TXT", "B.TXT"}));
  EXPECT_EQ(Texts(Only(chosen[0], "LABEL"))[1], "D: DOCS");
  EXPECT_TRUE(DumpWindows(run.Dump("pick_closed.txt"), "PICK_WINDOW").empty());
}

}  // namespace
