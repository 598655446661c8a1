/*
 * Tests COMBO_BUTTON through the fixture's window and recording display: the commands that presses
 * and releases emit, where the face, text lines and icon are laid out, how a press looks and how a
 * release undoes it, blinking, and ownership of text and icon. Each test builds buttons, puts them
 * in the window with Open or AddChild, and sends events straight to a button or through the window
 * or kernel. It then checks the button's fields, the window's command list, the display log or the
 * pixels. Buttons added with AddChild are removed with RemoveChild before the next case, so no
 * case sees an earlier button.
 */
#include "qor/controls/combo_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qor/controls/decorations.h"
#include "qor/controls/icon_art.h"
#include "tests/controls/button_fixture.h"

using namespace qor;

namespace {

// No border bits, so a button with this style alone is flat and shows press feedback as a dotted
// frame, not a sunken face.
constexpr uint16_t LIVE = SEL_BUTTON1 | WF_VISIBLE | WF_SENSITIVE | OF_AUTO_DELETE;
// The raised border together with WF_OPAQUE is what makes a press sink the face: raised alone is
// treated as flat below.
constexpr uint16_t THREE_D = LIVE | WF_BORDER_RAISED | WF_OPAQUE;

// A solid icon of any size, every pixel colour 12 except a colour-14 edge, built through the
// picture helper like the program's own icons.
ICON* BlockIcon(int16_t w, int16_t h) {
  // Every pixel starts as 'C'; the loop below turns the outer ring to 'E', so a 1 x 1 icon is all
  // edge.
  std::vector<std::string> rows(size_t(h), std::string(size_t(w), 'C'));
  for (int16_t y = 0; y < h; ++y)
    for (int16_t x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) rows[size_t(y)][size_t(x)] = 'E';
  // These point into the strings held by rows, so they stay valid only while rows lives, which
  // covers the MakeIcon call.
  std::vector<const char*> pointers;
  for (const auto& row : rows) pointers.push_back(row.c_str());
  // The row count is passed as h, because the array has no terminating entry.
  return MakeIcon(pointers.data(), h);
}

using ComboButtonTest = ButtonTest;

// ---- Press logic ---------------------------------------------------------------------------

TEST_F(ComboButtonTest, PressAndReleaseEmitOneCommandEachThroughTheKernel) {
  // SEL_POST sends the commands through the kernel's queue instead of straight to the window.
  auto* button = new COMBO_BUTTON({10, 20, 110, 80}, 5, "Go", 0, THREE_D | SEL_POST, CMD_TEST, 42);
  Open({button});
  // The window places its children 100 right and 50 down, so {10, 20} becomes {110, 70}; the
  // pointer at (150, 100) below lies inside.
  EXPECT_EQ(button->rect, (gRECT{110, 70, 210, 130}));

  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, 100);
  // PR_GRAB asks the caller to keep sending pointer events to this button while it is held.
  EXPECT_EQ(button->HandleEvent(press), PR_GRAB);
  EXPECT_EQ(button->pressed, 1);
  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 150, 100);
  EXPECT_EQ(button->HandleEvent(release), PR_TRACK);
  EXPECT_EQ(button->pressed, 0);
  // Posted commands wait in the queue, so the window sees nothing until Deliver runs the kernel.
  EXPECT_TRUE(window->commands.empty());  // posted, not handed over

  Deliver();
  ASSERT_EQ(window->commands.size(), 2u);
  // One command per edge: aux is the pointer value, 1 for the press and 0 for the release, and the
  // rect is the button's.
  for (size_t i = 0; i < 2; ++i) {
    const EVENT& e = window->commands[i];
    EXPECT_EQ(e.target_id, ID_KERNEL);
    EXPECT_EQ(e.source, button);
    EXPECT_EQ(e.code, CMD_TEST);
    EXPECT_EQ(e.value, 42);
    EXPECT_EQ(e.rect, button->rect);
    EXPECT_EQ(e.aux, i == 0 ? 1 : 0) << "event " << i;
  }
}

// Each style bit selects one pointer value: a value the style does not select is answered
// PR_HANDLED and emits nothing.
TEST_F(ComboButtonTest, PointerValuesPressOnlyWhenTheirStyleBitIsSet) {
  struct Case {
    uint16_t buttons;
    int16_t value;
    int16_t want_result;
    size_t want_events;  // on the press alone
  };
  const Case cases[] = {
      {SEL_BUTTON1, 1, PR_GRAB, 1},    {SEL_BUTTON1, 2, PR_HANDLED, 0},
      {SEL_BUTTON1, 3, PR_HANDLED, 0}, {SEL_BUTTON2, 2, PR_GRAB, 1},
      {SEL_BUTTON3, 3, PR_GRAB, 1},    {SEL_BUTTON2 | SEL_BUTTON3, 1, PR_HANDLED, 0},
      {0, 1, PR_HANDLED, 0},  // can never be pressed
  };
  Open({});
  for (const Case& c : cases) {
    // SEL_TO_PARENT hands commands straight to the window, so they can be counted right after
    // HandleEvent with no Deliver.
    const uint16_t style =
        uint16_t(c.buttons | WF_VISIBLE | WF_SENSITIVE | SEL_TO_PARENT | OF_AUTO_DELETE);
    auto* button = new COMBO_BUTTON({0, 0, 40, 40}, 5, "x", 0, style, CMD_TEST, 7);
    window->AddChild(button);
    window->commands.clear();
    // At the window's offset the button covers (100, 50) to (140, 90), so (120, 70) is on it.
    EVENT press = Pointer(EV_POINTER_BUTTON, c.value, 120, 70);
    EXPECT_EQ(button->HandleEvent(press), c.want_result) << c.buttons << " by " << c.value;
    ASSERT_EQ(window->commands.size(), c.want_events) << c.buttons << " by " << c.value;
    // The press command's aux is the pointer value that pressed it, 2 or 3 for the other buttons.
    if (c.want_events) EXPECT_EQ(window->commands[0].aux, c.value);
    window->RemoveChild(button);
  }
}

TEST_F(ComboButtonTest, WhileHeldOtherValuesAndMovesKeepTheGrabAndEmitNothing) {
  auto* button = new COMBO_BUTTON({0, 0, 40, 40}, 5, "x", 0,
                                  uint16_t(LIVE | SEL_BUTTON2 | SEL_TO_PARENT), CMD_TEST, 1);
  Open({button});
  // A move before any press is answered but grabs nothing.
  EVENT move = Pointer(EV_POINTER_MOVE, 0, 110, 60);
  EXPECT_EQ(button->HandleEvent(move), PR_HANDLED);
  EVENT press = Pointer(EV_POINTER_BUTTON, 2, 110, 60);
  EXPECT_EQ(button->HandleEvent(press), PR_GRAB);
  // While held, moves and holds keep the grab even far off the button, and emit no command.
  for (uint16_t code : {EV_POINTER_MOVE, EV_POINTER_HOLD}) {
    EVENT e = Pointer(code, 2, 400, 300);
    EXPECT_EQ(button->HandleEvent(e), PR_GRAB) << code;
  }
  // A second press with another value while held keeps the grab and emits nothing.
  EVENT again = Pointer(EV_POINTER_BUTTON, 1, 110, 60);
  EXPECT_EQ(button->HandleEvent(again), PR_GRAB);
  ASSERT_EQ(window->commands.size(), 1u);
  EXPECT_EQ(window->commands[0].aux, 2);
}

TEST_F(ComboButtonTest, ReleaseOutsideStillReachesTheButtonThroughTheGrab) {
  auto* button =
      new COMBO_BUTTON({10, 10, 60, 50}, 5, "x", 0, uint16_t(THREE_D | SEL_TO_PARENT), CMD_TEST, 9);
  Open({button});
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 120, 70);
  // Routed through the window, the press lets the window capture the button, and the move off it
  // is still delivered there.
  EXPECT_EQ(window->HandleEvent(press), PR_GRAB);
  EVENT away = Pointer(EV_POINTER_MOVE, 1, 450, 300);
  EXPECT_EQ(window->HandleEvent(away), PR_GRAB);
  // The button answers the release with PR_TRACK; off the button, the group then lets go.
  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 450, 300);
  window->HandleEvent(release);
  // The release off the button ends the window's capture.
  EXPECT_EQ(window->capture, nullptr);
  ASSERT_EQ(window->commands.size(), 2u);
  EXPECT_EQ(window->commands[0].aux, 1);
  EXPECT_EQ(window->commands[1].aux, 0);
  EXPECT_EQ(button->pressed, 0);
}

TEST_F(ComboButtonTest, DeactivationPopsAHeldButtonUpWithoutAReleaseEvent) {
  auto* button =
      new COMBO_BUTTON({10, 10, 60, 50}, 5, "x", 0, uint16_t(THREE_D | SEL_TO_PARENT), CMD_TEST, 9);
  Open({button});
  const gRECT face = button->face;
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 120, 70);
  button->HandleEvent(press);
  EVENT deactivate = Code(EV_DEACTIVATE);
  // Deactivation pops a held button: PR_TRACK, pressed cleared and the face put back unsunk.
  EXPECT_EQ(button->HandleEvent(deactivate), PR_TRACK);
  EXPECT_EQ(button->pressed, 0);
  EXPECT_EQ(button->face, face);
  // No release command is emitted for a pop.
  ASSERT_EQ(window->commands.size(), 1u);  // the press only
  EVENT again = Code(EV_DEACTIVATE);
  // Once popped, a second deactivation and a later release find nothing held and emit nothing.
  EXPECT_EQ(button->HandleEvent(again), PR_HANDLED);
  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 120, 70);
  EXPECT_EQ(button->HandleEvent(release), PR_HANDLED);
  EXPECT_EQ(window->commands.size(), 1u);
}

TEST_F(ComboButtonTest, WithoutARouteTheButtonWorksButItsEventsGoNowhere) {
  // Neither SEL_POST nor SEL_TO_PARENT: the press and release still work, but Deliver brings the
  // window no command.
  auto* button = new COMBO_BUTTON({10, 10, 60, 50}, 5, "x", 0, THREE_D, CMD_TEST, 9);
  Open({button});
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 120, 70);
  EXPECT_EQ(button->HandleEvent(press), PR_GRAB);
  EXPECT_EQ(button->pressed, 1);
  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 120, 70);
  EXPECT_EQ(button->HandleEvent(release), PR_TRACK);
  Deliver();
  EXPECT_TRUE(window->commands.empty());
}

// ---- Geometry and layout -------------------------------------------------------------------

TEST_F(ComboButtonTest, FaceIsInsetByTheBorderAndMinusOneAsksForTheDefaultSize) {
  // These sizes stand in for a right or bottom given as -1.
  kernel->control_width = 24;
  kernel->control_height = 30;
  struct Case {
    gRECT rect;
    uint16_t style;
    gRECT want_rect, want_face;
  };
  // Worked cases: -1 right gives width 24, so 110 + 24 = 134; -1 bottom gives height 30, 70 + 30 =
  // 100. A line border insets the face 1, a raised border 3, both together 4. A negative right or
  // bottom is read as a width or height: -40 and -30 give {110, 70, 150, 100}.
  const Case cases[] = {
      {{10, 20, -1, -1}, LIVE, {110, 70, 134, 100}, {110, 70, 134, 100}},
      {{10, 20, -1, 40}, LIVE | WF_BORDER_LINE, {110, 70, 134, 90}, {111, 71, 133, 89}},
      {{10, 20, 50, -1}, LIVE | WF_BORDER_RAISED, {110, 70, 150, 100}, {113, 73, 147, 97}},
      {{10, 20, 50, 60},
       LIVE | WF_BORDER_RAISED | WF_BORDER_LINE,
       {110, 70, 150, 110},
       {114, 74, 146, 106}},
      {{10, 20, -40, -30}, THREE_D, {110, 70, 150, 100}, {113, 73, 147, 97}},
  };
  Open({});
  for (const Case& c : cases) {
    auto* button = new COMBO_BUTTON(c.rect, 5, "x", 0, c.style, CMD_TEST, 0);
    window->AddChild(button);
    EXPECT_EQ(button->rect, c.want_rect) << c.rect;
    EXPECT_EQ(button->face, c.want_face) << c.rect;
    window->RemoveChild(button);
  }
}

TEST_F(ComboButtonTest, TextAndIconAreLaidOutCentredInTheFace) {
  // 3-D buttons of 100 x 60: the face is 94 x 54. Font 0 is 8 x 8, font 1 16 high.
  struct Line {
    int16_t x, y, length;
  };
  struct Case {
    const char* text;
    int16_t font;
    int16_t icon_w, icon_h;  // 0: no icon
    uint16_t extra_style;
    int16_t want_count;
    std::vector<Line> want_lines;
    int16_t want_icon_x, want_icon_y;
  };
  // Worked first case: "Point" is 40 wide and "Of Sale" 56 in the 94-wide face, so x = (94 - 40) /
  // 2 = 27 and (94 - 56) / 2 = 19. Two 8-high lines with a gap of 3 take 19 rows, so y = (54 - 19)
  // / 2 = 17, truncated, and the second line is 11 lower at 28.
  const Case cases[] = {
      // Two lines centred on each other: gap 8 / 3 + 1 = 3, pitch 11.
      {"Point\rOf Sale", 0, 0, 0, 0, 2, {{27, 17, 5}, {19, 28, 7}}, 47, 17},
      // Height 16: gap 16 / 3 = 5, no extra pixel.
      {"OK", 1, 0, 0, 0, 1, {{39, 19, 2}}, 47, 19},
      // Icon only: two parts, centred both ways.
      {nullptr, 0, 10, 6, 0, 0, {}, 42, 24},
      // Icon above text: three parts of (54 - 14) / 3 = 13.
      {"Pay", 0, 10, 6, 0, 1, {{35, 32, 3}}, 42, 13},
      // Icon beside text: three parts of (94 - 34) / 3 = 20.
      {"Pay", 0, 10, 6, SEL_ICON_BESIDE, 1, {{50, 23, 3}}, 20, 24},
      // An icon larger than the face gets negative offsets, truncated toward zero.
      {nullptr, 0, 99, 55, 0, 0, {}, -2, 0},
      {nullptr, 0, 100, 60, 0, 0, {}, -3, -3},
      // A line wider than the face starts left of it.
      {"ABCDEFGHIJKLM", 0, 0, 0, 0, 1, {{-5, 23, 13}}, 47, 23},
      // An empty text is one empty line.
      {"", 0, 0, 0, 0, 1, {{47, 23, 0}}, 47, 23},
      // More than five lines: cut after the fifth; a trailing return makes an empty line.
      {"A\rB\rC\rD\rE\rF",
       0,
       0,
       0,
       0,
       5,
       {{43, 1, 1}, {43, 12, 1}, {43, 23, 1}, {43, 34, 1}, {43, 45, 1}},
       47,
       1},
      {"AB\r", 0, 0, 0, 0, 2, {{39, 17, 2}, {47, 28, 0}}, 47, 17},
  };
  Open({});
  for (const Case& c : cases) {
    // OF_OWN_ICON below hands the icon to the button, which is expected to free it.
    ICON* icon = c.icon_w ? BlockIcon(c.icon_w, c.icon_h) : nullptr;
    if (c.icon_w) ASSERT_NE(icon, nullptr);
    auto* button = new COMBO_BUTTON({0, 0, 100, 60}, 5, c.text, c.font, icon,
                                    uint16_t(THREE_D | c.extra_style | OF_OWN_ICON), CMD_TEST, 0);
    window->AddChild(button);
    const std::string name = c.text ? c.text : "(icon)";
    ASSERT_EQ(button->line_count, c.want_count) << name;
    // Each line's text points into the caption itself, and the next line starts one character past
    // its end, skipping the return.
    long offset = 0;  // the lines point into the text, one return apart
    for (int16_t k = 0; k < c.want_count; ++k) {
      const COMBO_BUTTON::LINE& line = button->lines[k];
      EXPECT_EQ(line.x, c.want_lines[size_t(k)].x) << name << " line " << k;
      EXPECT_EQ(line.y, c.want_lines[size_t(k)].y) << name << " line " << k;
      EXPECT_EQ(line.length, c.want_lines[size_t(k)].length) << name << " line " << k;
      // Fonts 0 and 1 are both 8 pixels per character, so every line's width is 8 times its
      // length.
      EXPECT_EQ(line.width, 8 * line.length) << name << " line " << k;
      EXPECT_EQ(line.text - c.text, offset) << name << " line " << k;
      offset += line.length + 1;
    }
    EXPECT_EQ(button->icon_x, c.want_icon_x) << name;
    EXPECT_EQ(button->icon_y, c.want_icon_y) << name;
    window->RemoveChild(button);
  }
}

TEST_F(ComboButtonTest, ANewRectangleLaysTheButtonOutAgain) {
  auto* button = new COMBO_BUTTON({0, 0, 100, 60}, 5, "Pay", 0, THREE_D, CMD_TEST, 0);
  Open({button});
  EVENT resize = Code(EV_SET_RECT);
  // The new 60 x 40 rectangle gives a 54 x 34 face; "Pay" is 24 wide, so x = (54 - 24) / 2 = 15
  // and y = (34 - 8) / 2 = 13.
  resize.rect = {200, 100, 260, 140};
  button->HandleEvent(resize);
  EXPECT_EQ(button->face, (gRECT{203, 103, 257, 137}));
  EXPECT_EQ(button->lines[0].x, (54 - 24) / 2);
  EXPECT_EQ(button->lines[0].y, (34 - 8) / 2);
}

TEST_F(ComboButtonTest, MovingTheWindowMovesTheFaceAlong) {
  auto* button = new COMBO_BUTTON({0, 0, 100, 60}, 5, "Pay", 0, THREE_D, CMD_TEST, 0);
  Open({button});
  EVENT move = Code(EV_MOVE_BY);
  move.x = 30;
  move.y = -20;
  // Moving the window shifts the button's rect and face by the same (30, -20): 100 + 30 = 130 and
  // 50 - 20 = 30.
  window->HandleEvent(move);
  EXPECT_EQ(button->rect, (gRECT{130, 30, 230, 90}));
  EXPECT_EQ(button->face, (gRECT{133, 33, 227, 87}));
}

// ---- Press feedback ------------------------------------------------------------------------

TEST_F(ComboButtonTest, ThreeDPressSinksTheContentsAndReleaseRestoresEveryPixel) {
  // An icon with opaque pixels on its very edges: nothing of it may be lost on the way.
  for (uint16_t extra : {uint16_t(0), WF_BORDER_LINE, SEL_ICON_BESIDE}) {
    // A 12 x 9 block icon has its colour-14 edge at its top-left pixel, so a lost row or column
    // would show.
    auto* button = new COMBO_BUTTON({20, 20, 120, 80}, 5, nullptr, 0, BlockIcon(12, 9),
                                    uint16_t(THREE_D | extra | OF_OWN_ICON), CMD_TEST, 0);
    window->AddChild(button);
    const gRECT area = button->rect;
    const gRECT face = button->face;
    const auto up = Snapshot(area);

    EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, 100);
    button->HandleEvent(press);
    // A 3-D press sinks the face one pixel right and down.
    EXPECT_EQ(button->face, (gRECT{int16_t(face.left + 1), int16_t(face.top + 1),
                                   int16_t(face.right + 1), int16_t(face.bottom + 1)}));
    const auto fed_back = Snapshot(area);
    // The feedback looks exactly like the whole button drawn pressed.
    button->Draw();
    EXPECT_EQ(fed_back, Snapshot(area)) << "style " << extra;
    const int16_t ix = int16_t(button->face.left + button->icon_x);
    const int16_t iy = int16_t(button->face.top + button->icon_y);
    // The icon's edge has moved with the face, and the pixel diagonally before it now shows the
    // face background.
    EXPECT_EQ(display->PixelAt(ix, iy), 14);
    EXPECT_EQ(display->PixelAt(int16_t(ix - 1), int16_t(iy - 1)), 7);  // background moved in

    EVENT release = Pointer(EV_POINTER_BUTTON, 0, 150, 100);
    button->HandleEvent(release);
    EXPECT_EQ(button->face, face);
    // The release restores every pixel of the button's area.
    EXPECT_EQ(up, Snapshot(area)) << "style " << extra;
    window->RemoveChild(button);
  }
}

// The press repaints the button with its face sunk, through its window: a face drawn by a derived
// button (a swatch, a menu button's corner) sinks with it, which scrolling the caption and icon
// alone would not do.
TEST_F(ComboButtonTest, FeedbackRepaintsTheButtonSunkThenRaised) {
  auto* button = new COMBO_BUTTON({20, 20, 120, 80}, 5, "Point\rOf Sale", 0, BlockIcon(8, 8),
                                  uint16_t(THREE_D | OF_OWN_ICON), CMD_TEST, 0);
  Open({button});
  const gRECT r = button->rect;
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, 100);
  button->HandleEvent(press);
  // The feedback is a full repaint, not a shift of pixels.
  EXPECT_EQ(display->Calls("ScrollRect"), 0);
  EXPECT_EQ(display->Calls("DrawTextIn"), 2);     // both lines, where the face sank to
  // The bevel turns around on a press: dark at the top left, light at the bottom right.
  EXPECT_EQ(display->PixelAt(r.left, r.top), 8);  // sunken: dark at top left
  EXPECT_EQ(display->PixelAt(int16_t(r.right - 1), int16_t(r.bottom - 1)), 15);
  display->Reset();
  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 150, 100);
  button->HandleEvent(release);
  EXPECT_EQ(display->Calls("ScrollRect"), 0);
  EXPECT_EQ(display->PixelAt(r.left, r.top), 15);  // raised again
}

TEST_F(ComboButtonTest, FlatButtonsShowAnXorFrameThatTheReleaseRemovesExactly) {
  // Raised without WF_OPAQUE still counts as flat here, as do opaque alone, a line, and no border.
  for (uint16_t border : {WF_BORDER_RAISED, WF_OPAQUE, WF_BORDER_LINE, uint16_t(0)}) {
    auto* button = new COMBO_BUTTON({20, 20, 120, 80}, 5, nullptr, 0, BlockIcon(12, 9),
                                    uint16_t(LIVE | border | OF_OWN_ICON), CMD_TEST, 0);
    window->AddChild(button);
    const gRECT area = button->rect;
    const gRECT face = button->face;
    const auto up = Snapshot(area);
    display->Reset();
    EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, 100);
    button->HandleEvent(press);
    // The frame is drawn with exclusive-or, so the corner pixel becomes its old value ^ 15.
    EXPECT_EQ(display->Calls("DrawFocusFrame"), 1) << border;
    EXPECT_EQ(display->Calls("ScrollRect"), 0) << border;
    EXPECT_EQ(display->PixelAt(area.left, area.top), up[0] ^ 15) << border;
    EXPECT_EQ(button->face, face) << border;  // nothing sinks
    EVENT release = Pointer(EV_POINTER_BUTTON, 0, 150, 100);
    button->HandleEvent(release);
    // The release removes the frame, leaving the area exactly as before the press.
    EXPECT_EQ(up, Snapshot(area)) << border;
    window->RemoveChild(button);
  }
}

TEST_F(ComboButtonTest, AnInvisibleButtonMovesItsFaceButDrawsNothing) {
  // Without WF_VISIBLE the 3-D style still sinks the face; the second style is not opaque and does
  // not sink it.
  const uint16_t hidden_3d = uint16_t(THREE_D & ~WF_VISIBLE);
  for (uint16_t style :
       {hidden_3d, uint16_t(SEL_BUTTON1 | WF_SENSITIVE | WF_BORDER_RAISED | OF_AUTO_DELETE)}) {
    auto* button = new COMBO_BUTTON({20, 20, 120, 80}, 5, "x", 0, style, CMD_TEST, 0);
    window->AddChild(button);
    const gRECT face = button->face;
    display->Reset();
    EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, 100);
    button->HandleEvent(press);
    const int16_t d = style == hidden_3d ? 1 : 0;
    EXPECT_EQ(button->face.left, face.left + d) << style;
    EXPECT_EQ(button->face.bottom, face.bottom + d) << style;
    EVENT release = Pointer(EV_POINTER_BUTTON, 0, 150, 100);
    button->HandleEvent(release);
    EXPECT_EQ(button->face, face) << style;
    // Neither style draws anything on the press or the release.
    EXPECT_TRUE(display->log.empty()) << display->log[0];
    window->RemoveChild(button);
  }
}

TEST_F(ComboButtonTest, ANewRectangleWhileSunkKeepsTheFaceSunkUntilTheRelease) {
  auto* button = new COMBO_BUTTON({0, 0, 100, 60}, 5, "Pay", 0, THREE_D, CMD_TEST, 0);
  Open({button});
  EVENT press = Pointer(EV_POINTER_BUTTON, 1, 150, 100);
  button->HandleEvent(press);
  EVENT resize = Code(EV_SET_RECT);
  resize.rect = {200, 100, 260, 140};
  button->HandleEvent(resize);
  EVENT release = Pointer(EV_POINTER_BUTTON, 0, 150, 100);
  button->HandleEvent(release);
  // After the release the face is laid out unsunk for the new rectangle: 200 + 3 = 203.
  EXPECT_EQ(button->face, (gRECT{203, 103, 257, 137}));
}

// ---- Blinking ------------------------------------------------------------------------------

TEST_F(ComboButtonTest, BlinkingTextAlternatesColoursUntilTheButtonIsRemoved) {
  auto* button =
      new COMBO_BUTTON({0, 0, 100, 60}, 6, "Sale", 0, uint16_t(THREE_D | WF_BLINKING), CMD_TEST, 0);
  Open({button});
  // Opening the window attaches the blinking button to the kernel's blinkers.
  ASSERT_EQ(kernel->blinkers.Count(), 1);
  EXPECT_EQ(kernel->blinkers.At(0), button);
  EVENT attach = Code(EV_ATTACH);
  button->HandleEvent(attach);  // registering twice changes nothing
  EXPECT_EQ(kernel->blinkers.Count(), 1);

  // Phases alternate starting at 1, one step for each period longer than blink_ticks.
  const int16_t phases[] = {1, 0, 1};
  for (int16_t phase : phases) {
    display->Reset();
    HostAdvanceTicks(kernel->blink_ticks + 1);
    kernel->Poll(1);
    EXPECT_EQ(button->blink_phase, phase);
    // Only the text is drawn again, over itself: dark in phase 1, the text colour in phase 0.
    EXPECT_EQ(display->log, (std::vector<std::string>{"DrawTextIn Sale"}));
    // The last colour the display was set to: 4 in phase 1, 2 in phase 0.
    EXPECT_EQ(display->color, phase ? 4 : 2);
  }
  display->Reset();
  window->RemoveChild(button);
  EXPECT_EQ(kernel->blinkers.Count(), 0);
}

TEST_F(ComboButtonTest, ARemovedBlinkingButtonEndsInItsTextColour) {
  auto* button =
      new COMBO_BUTTON({0, 0, 100, 60}, 6, "Sale", 0, uint16_t(THREE_D | WF_BLINKING), CMD_TEST, 0);
  Open({button});
  // A blink event with value 1 sets the dark phase directly, without waiting for the timer.
  EVENT blink = Code(EV_BLINK, 1);
  button->HandleEvent(blink);
  EXPECT_EQ(display->color, 4);
  display->Reset();
  EVENT detach = Code(EV_DETACH);
  // Detaching redraws the text once in phase 0 and unregisters the button.
  EXPECT_EQ(button->HandleEvent(detach), 1);
  EXPECT_EQ(button->blink_phase, 0);
  EXPECT_EQ(display->log, (std::vector<std::string>{"DrawTextIn Sale"}));
  EXPECT_EQ(display->color, 2);
  EXPECT_EQ(kernel->blinkers.Count(), 0);
  window->RemoveChild(button);
}

// The button is never added to a window: the attach alone registers it, and deleting it must
// unregister it.
TEST_F(ComboButtonTest, AButtonDestroyedWithoutDetachingLeavesNoBlinkerBehind) {
  auto* button =
      new COMBO_BUTTON({0, 0, 100, 60}, 6, "Sale", 0, uint16_t(THREE_D | WF_BLINKING), CMD_TEST, 0);
  EVENT attach = Code(EV_ATTACH);
  button->HandleEvent(attach);
  ASSERT_EQ(kernel->blinkers.Count(), 1);
  delete button;
  EXPECT_EQ(kernel->blinkers.Count(), 0);
  HostAdvanceTicks(kernel->blink_ticks + 1);
  kernel->Poll(1);  // would reach the deleted button
}

// ---- Ownership -----------------------------------------------------------------------------

TEST_F(ComboButtonTest, OwnTextIsACopyAndOtherTextsAreReferenced) {
  // The text is a writable array, so overwriting it below shows whether a button copied it.
  char source[] = "Desktop\rColors";
  auto* own =
      new COMBO_BUTTON({0, 0, 100, 60}, 5, source, 0, uint16_t(THREE_D | OF_OWN_TEXT), CMD_TEST, 0);
  auto* shared = new COMBO_BUTTON({0, 0, 100, 60}, 5, source, 0, THREE_D, CMD_TEST, 0);
  Open({own, shared});
  EXPECT_NE(own->text, source);
  EXPECT_STREQ(own->text, "Desktop\rColors");
  EXPECT_EQ(shared->text, source);
  // Only the first seven characters of "Desktop" change; the shared button sees the change, the
  // owning one does not.
  std::memcpy(source, "XXXXXXX", 7);
  EXPECT_STREQ(own->DumpText(), "Desktop\rColors");
  // The second line starts 8 characters in: seven of "Desktop" and the return.
  EXPECT_EQ(own->lines[1].text, own->text + 8);
  // Owned icons and texts are freed with the buttons; the sanitizer run checks it.
  auto* iconic = new COMBO_BUTTON({0, 0, 60, 60}, 5, nullptr, 0, BlockIcon(4, 4),
                                  uint16_t(THREE_D | OF_OWN_ICON | OF_OWN_TEXT), CMD_TEST, 0);
  window->AddChild(iconic);
  // A null text with OF_OWN_TEXT leaves the text null and gives zero lines.
  EXPECT_EQ(iconic->text, nullptr);
  EXPECT_EQ(iconic->line_count, 0);
}

TEST_F(ComboButtonTest, ClassNamesAndTypeIdsForTheDump) {
  auto* button = new COMBO_BUTTON({0, 0, 100, 60}, 5, "Go", 0, THREE_D, CMD_TEST, 0);
  EXPECT_EQ(button->type_id, ID_COMBO_BUTTON);
  EXPECT_STREQ(button->ClassName(), "COMBO_BUTTON");
  EXPECT_STREQ(button->DumpText(), "Go");
  // Scheme id 5 resolves to the first entry of the fixture's scheme table.
  EXPECT_EQ(button->scheme, &test_schemes[0]);
  auto* unknown = new COMBO_BUTTON({0, 0, 100, 60}, 77, "Go", 0, THREE_D, CMD_TEST, 0);
  EXPECT_EQ(unknown->scheme, kernel->GetScheme(0));  // an unknown scheme id: the default
  // Neither button was added to a window, so both are deleted here.
  delete button;
  delete unknown;
}

// ---- What a press repaints -----------------------------------------------------------------

// A press and a release repaint only inside the outline of the pressed button: nothing under it
// (the canvas, the window's fill, the button it overlaps) and not the window's frame.
TEST_F(ComboButtonTest, APressRepaintsOnlyInsideTheOutlineAndNothingUnderTheFace) {
  window->flags |= WF_VISIBLE | WF_SENSITIVE;
  window->SetCanvas(new CANVAS(5));
  window->SetFrame(new THREE_D_BORDER(5));
  constexpr uint16_t PUSH = THREE_D | WF_BORDER_LINE;
  // The lower button overlaps the pressed one from (60, 60) to (110, 110), so a repaint reaching
  // beyond the pressed button would show.
  auto* below = new COMBO_BUTTON({30, 30, 110, 110}, 6, "Below", 0, PUSH, CMD_TEST, 0);
  auto* button = new COMBO_BUTTON({60, 60, 130, 130}, 5, "Go", 0, PUSH, CMD_TEST, 0);
  Open({below, button});
  const std::vector<uint8_t> before = display->pixels;
  // Inset 1 leaves out the button's border line, which a press does not repaint.
  const gRECT inside = button->rect.Inset(1);
  for (int16_t value : {1, 0}) {
    display->Reset();
    // (220, 170) lies on the upper button, which at the window's offset covers (160, 110) to (230,
    // 180), inside the overlapped part.
    EVENT touch = Pointer(EV_POINTER_BUTTON, value, 220, 170);
    kernel->HandleEvent(touch);
    EXPECT_EQ(button->pressed, value);
    // Every painted pixel lies inside the outline, and every pixel inside it is painted.
    EXPECT_EQ(display->PaintedPixels(), display->PaintedIn(inside)) << "value " << value;
    EXPECT_EQ(display->PaintedIn(inside), inside.Width() * inside.Height()) << "value " << value;
    EXPECT_EQ(display->Calls("DrawGroove"), 0) << "the frame lies outside the area";
    // The most paints any single pixel took inside the outline.
    uint32_t most = 0;
    for (int16_t y = inside.top; y < inside.bottom; ++y)
      for (int16_t x = inside.left; x < inside.right; ++x)
        most = std::max(most, display->PaintsAt(x, y));
    // The face's fill, then the bevel's two lines meeting at its corners: nothing was painted
    // before the fill.
    EXPECT_LE(most, 3u) << "value " << value;
  }
  // After the release the whole screen matches the state before the press.
  EXPECT_EQ(display->pixels, before) << "the release leaves the screen as it was";
}

}  // namespace
