/*
 * Tests the polygon and round shaped buttons and the colour swatch by recording what they ask the
 * display to draw, not by reading pixels alone. The fixture gives each test a kernel with a
 * virtual clock and `shape_schemes`, a `SHAPE_DISPLAY` that keeps every polygon fill, polygon or
 * ellipse outline and arc with the pen state at the time, and one command window. `Open` adds the
 * buttons, opens the window and then forgets the opening paint, so records hold only what the test
 * itself triggers. Outlines are compared relative to the button's top-left corner through
 * `Points`, band colours edge by edge, and posted commands after `Deliver`. Tests that close the
 * window put a fresh `COMMAND_WINDOW` in its place before the next case, which `TearDown` deletes
 * only if it was never opened.
 */
#include "qor/controls/shaped_buttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qor/controls/color_option.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/host.h"
#include "qor/window/window.h"
#include "tests/controls/button_fixture.h"
#include "tests/support/pointer.h"
#include "tests/support/qor_test.h"
#include "tests/support/recording_display.h"

using namespace qor;

namespace {

// light 15, dark 8, fill 7, back 0, text 1.
SCHEME shape_schemes[] = {{3, 15, 8, 7, 0, 1, 1}, {4, 14, 6, 3, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}};

constexpr uint16_t RAISED_3D = 0x1BD1;  // button 1, post, visible, sensitive, line, raised, opaque
// Has no `WF_OPAQUE` and no border flags; tests OR in `WF_OPAQUE`, `WF_BORDER_RAISED` or
// `WF_BORDER_LINE` where a case needs them.
constexpr uint16_t FLAT = SEL_BUTTON1 | SEL_POST | WF_VISIBLE | WF_SENSITIVE | OF_AUTO_DELETE;

// Writes each point as "(x,y)" with no separators, after subtracting `dx` and `dy`. For example,
// (65,40) with `dx` 60 and `dy` 40 gives "(5,0)". With `n` 0 the result is an empty string.
std::string Points(const gPOINT* p, int16_t n, int16_t dx = 0, int16_t dy = 0) {
  std::string s;
  for (int16_t i = 0; i < n; ++i)
    s += "(" + std::to_string(p[i].x - dx) + "," + std::to_string(p[i].y - dy) + ")";
  return s;
}

// The recording display, keeping the polygons, outlines and arcs it was asked for with the
// colour, dash style, pen width and raster operation in force.
class SHAPE_DISPLAY : public RECORDING_DISPLAY {
 public:
  // One recorded fill or outline: `points` holds the polygon's vertices, or for an ellipse only
  // its centre.
  struct Shape {
    std::vector<gPOINT> points;
    int16_t colour;
    int16_t dash, width, raster;
  };
  // Keeps the angles, radii, colour and pen width of each arc; the centre, dash and raster
  // operation are not stored.
  struct Arc {
    int16_t start, end, rx, ry, colour, width;
  };
  // The base class handles the pen first, then the colour is remembered, so a `FillPolygon`
  // without a scheme can be recorded in it.
  void SetPen(int16_t pattern, int16_t c, int16_t back_color, const uint8_t* user) override {
    RECORDING_DISPLAY::SetPen(pattern, c, back_color, user);
    pen_colour = c;
    pen_pattern = pattern;
  }
  void SetColor(int16_t c) override {
    RECORDING_DISPLAY::SetColor(c);
    pen_colour = c;
  }
  // The operation is noted before forwarding, so a fill or frame recorded afterwards carries it;
  // the base's return value is passed through unchanged.
  int16_t SetRasterOp(int16_t op) override {
    raster_op = op;
    return RECORDING_DISPLAY::SetRasterOp(op);
  }
  // A line style change also sets the recorded pattern back to solid.
  void SetLineStyle(int16_t d, int16_t w, int16_t c) override {
    RECORDING_DISPLAY::SetLineStyle(d, w, c);
    dash = d;
    width = w;
    pen_pattern = PATTERN_SOLID;
  }
  // The colour is the scheme's fill when a scheme is passed, otherwise the last pen colour. Dash,
  // width and raster are whatever line state was last set.
  void FillPolygon(const gPOINT* p, int16_t n, const SCHEME* s) override {
    RECORDING_DISPLAY::FillPolygon(p, n, s);
    fills.push_back({{p, p + n}, s ? int16_t(s->fill) : pen_colour, dash, width, raster_op});
  }
  void FramePolygon(const gPOINT* p, int16_t n, int16_t c) override {
    RECORDING_DISPLAY::FramePolygon(p, n, c);
    frames.push_back({{p, p + n}, c, dash, width, raster_op});
  }
  // Only the centre is kept; the radii are not compared by any test here.
  void FrameEllipse(const gPOINT& centre, int16_t rx, int16_t ry, int16_t c) override {
    RECORDING_DISPLAY::FrameEllipse(centre, rx, ry, c);
    ellipses.push_back({{centre}, c, dash, width, raster_op});
  }
  // The base class is not called: an arc reaches only the log, as the bare name with no arguments,
  // and the `arcs` list.
  void FrameArc(const gPOINT&, int16_t start, int16_t end, int16_t rx, int16_t ry,
                int16_t c) override {
    log.push_back("FrameArc");
    arcs.push_back({start, end, rx, ry, c, width});
  }
  // The pen fields are left as they are, so the first record after a `Forget` still carries the
  // line style and raster set before it.
  void Forget() {
    fills.clear();
    frames.clear();
    ellipses.clear();
    arcs.clear();
    Reset();
  }
  std::vector<Shape> fills, frames, ellipses;
  std::vector<Arc> arcs;
  int16_t pen_colour = 0, pen_pattern = 0, dash = 0, width = 0, raster_op = 0;
};

class ShapedButtonTest : public QOR_TEST {
 protected:
  // The schemes are installed before the display and window exist, so the window and its buttons
  // can find scheme 3 and scheme 4.
  void SetUp() override {
    QOR_TEST::SetUp();
    HostUseVirtualClock(12, 0, 0, 2024, 5, 1);
    kernel = new KERNEL(16, 32);
    kernel->schemes = shape_schemes;
    display = new SHAPE_DISPLAY;
    kernel->SetDisplay(display);
    window = new COMMAND_WINDOW({40, 30, 600, 450});
  }
  // A window that the kernel still lists is left for the kernel to delete along with itself.
  void TearDown() override {
    if (!kernel->windows.Find(window)) delete window;  // never opened
    delete kernel;
    QOR_TEST::TearDown();
  }
  // Opens the window holding the buttons: their rectangles count from (40, 30).
  void Open(std::initializer_list<WINDOW_OBJECT*> children) {
    for (WINDOW_OBJECT* child : children) window->Add(child);
    kernel->OpenWindow(window);
    // Clears the records of the opening paint, so each test's counts start at zero.
    display->Forget();
  }
  // Goes through the kernel rather than the window, so grabs and the window stack take part; the
  // kernel's result, such as `PR_GRAB`, is returned.
  int16_t Pointer(int16_t value, int16_t x, int16_t y) {
    EVENT e = PointerEvent(EV_POINTER_BUTTON, value, x, y);
    return kernel->HandleEvent(e);
  }
  // Commands the buttons post wait in the queue until this call settles it into
  // `window->commands`.
  void Deliver() { Settle(*kernel); }

  KERNEL* kernel = nullptr;
  SHAPE_DISPLAY* display = nullptr;
  COMMAND_WINDOW* window = nullptr;
};

// A polygon button of a kind ('A' arrow, 'S' stop, 'T' triangle) in scheme 3, and its outlines.
struct POLYGON {
  COMBO_BUTTON* button;
  const gPOINT* outline;
  const gPOINT* inner;
  int16_t n;
};

// Any kind other than 'A' or 'S' makes a triangle. Every kind uses scheme 3, `RAISED_3D` and value
// 300.
POLYGON MakePolygon(char kind, const gRECT& r, int16_t direction, const char* text) {
  if (kind == 'A') {
    auto* b = new ARROW_BUTTON(r, 3, direction, text, 0, RAISED_3D, 300, 0);
    return {b, b->outline, b->inner_outline, ARROW_BUTTON::POINTS};
  }
  if (kind == 'S') {
    auto* b = new STOP_BUTTON(r, 3, text, 0, RAISED_3D, 300, 0);
    return {b, b->outline, b->inner_outline, STOP_BUTTON::POINTS};
  }
  auto* b = new TRIANGLE_BUTTON(r, 3, direction, text, 0, RAISED_3D, 300, 0);
  return {b, b->outline, b->inner_outline, TRIANGLE_BUTTON::POINTS};
}

// ---- outlines ----

struct OutlineCase {
  const char* name;
  char kind;  // 'A' arrow, 'S' stop, 'T' triangle
  int16_t direction, w, h;
  const char* outline;
  const char* inner;
  // Together with `line_dx` and `line_dy`, this is compared against a plain `COMBO_BUTTON` built
  // on the same rectangle with the same text.
  gRECT face_change;  // added to the plain COMBO_BUTTON's face
  int16_t line_dx, line_dy;
  // Checked only for triangles.
  int16_t apex;
};

// Each case builds a shaped button and a plain `COMBO_BUTTON` side by side in the open window.
// "Go\rOn" gives two text lines, whose positions are compared as offsets from the plain button's
// lines.
TEST_F(ShapedButtonTest, OutlinesFaceAndTextFollowTheShape) {
  Open({});
  const OutlineCase cases[] = {
      // E = 60, h = 30, q = 15, r = 2, o = 1, t = 16.
      {"arrow up",
       'A',
       DIR_UP,
       60,
       60,
       "(59,15)(30,0)(0,15)(0,59)(59,59)",
       "(57,16)(30,2)(2,16)(2,57)(57,57)",
       {0, 15, 0, 0},
       0,
       -7,
       0},
      {"arrow down",
       'A',
       DIR_DOWN,
       60,
       60,
       "(59,0)(0,0)(0,44)(30,59)(59,44)",
       "(57,2)(2,2)(2,43)(30,57)(57,43)",
       {0, 0, 0, -15},
       0,
       -7,
       0},
      // E = 40, h = 20, q = 10, r = 2, o = 1, t = 11.
      {"arrow right",
       'A',
       DIR_RIGHT,
       80,
       40,
       "(79,20)(69,0)(0,0)(0,39)(69,39)",
       "(77,20)(68,2)(2,2)(2,37)(68,37)",
       {0, 10, -5, -10},
       -2,
       -10,
       0},
      {"arrow left",
       'A',
       DIR_LEFT,
       80,
       40,
       "(79,0)(10,0)(0,20)(10,39)(79,39)",
       "(77,2)(11,2)(2,20)(11,37)(77,37)",
       {5, 10, 0, -10},
       -2,
       -10,
       0},
      {"arrow, unknown direction",
       'A',
       7,
       80,
       40,
       "(79,20)(69,0)(0,0)(0,39)(69,39)",
       "(77,20)(68,2)(2,2)(2,37)(68,37)",
       {0, 10, -5, -10},
       -2,
       -10,
       0},
      // Corners cut at 2/7: 20, and 21 for the inner outline.
      {"stop",
       'S',
       0,
       70,
       70,
       "(69,20)(49,0)(20,0)(0,20)(0,49)(20,69)(49,69)(69,49)",
       "(67,21)(48,2)(21,2)(2,21)(2,48)(21,67)(48,67)(67,48)",
       {0, 0, 0, 0},
       0,
       0,
       0},
      {"stop, oblong",
       'S',
       0,
       100,
       35,
       "(99,10)(71,0)(28,0)(0,10)(0,24)(28,34)(71,34)(99,24)",
       "(97,11)(70,2)(29,2)(2,11)(2,23)(29,32)(70,32)(97,23)",
       {0, 0, 0, 0},
       0,
       0,
       0},
      // h = 20, a = 0.3217: apex 36, o = 6, t = 2.
      {"triangle right",
       'T',
       DIR_RIGHT,
       60,
       40,
       "(59,20)(0,0)(0,39)",
       "(53,20)(2,2)(2,37)",
       {0, 0, 0, 0},
       -5,
       0,
       36},
      // h = 27, a = 0.5404: apex 61, o = 3, t = 3.
      {"triangle up",
       'T',
       DIR_UP,
       55,
       45,
       "(54,44)(27,0)(0,44)",
       "(51,42)(27,3)(3,42)",
       {0, 0, 0, 0},
       0,
       13,
       61},
      {"triangle down",
       'T',
       DIR_DOWN,
       55,
       45,
       "(54,0)(0,0)(27,44)",
       "(51,2)(3,2)(27,41)",
       {0, 0, 0, 0},
       0,
       -13,
       61},
      {"triangle left",
       'T',
       DIR_LEFT,
       45,
       55,
       "(44,0)(0,27)(44,54)",
       "(42,3)(3,27)(42,51)",
       {0, 0, 0, 0},
       6,
       0,
       61},
      {"triangle up, wide",
       'T',
       DIR_UP,
       100,
       20,
       "(99,19)(50,0)(0,19)",
       "(89,17)(50,2)(10,17)",
       {0, 0, 0, 0},
       0,
       25,
       135},
  };
  for (const auto& c : cases) {
    // Negative right and bottom are the width and height; the offset (20, 10) counts from the
    // window's origin.
    const gRECT r{20, 10, int16_t(-c.w), int16_t(-c.h)};
    const POLYGON p = MakePolygon(c.kind, r, c.direction, "Go\rOn");
    COMBO_BUTTON* const button = p.button;
    const gPOINT *const outline = p.outline, *const inner = p.inner;
    const int16_t n = p.n;
    auto* plain = new COMBO_BUTTON(r, 3, "Go\rOn", 0, RAISED_3D, 300, 0);
    // `AddChild` places the buttons in the already open window. The `RemoveChild` calls at the end
    // of the loop leave it empty for the next case.
    window->AddChild(button);
    window->AddChild(plain);
    if (c.kind == 'T') {
      // The static cast holds only because `c.kind` is 'T' here.
      EXPECT_EQ(static_cast<TRIANGLE_BUTTON*>(button)->apex_angle, c.apex) << c.name;
    }
    const int16_t L = button->rect.left, T = button->rect.top;
    EXPECT_EQ(L, 60);
    // Both outlines are shifted by the button's top-left corner, so the expected strings are
    // independent of where the window sits.
    EXPECT_EQ(Points(outline, n, L, T), c.outline) << c.name;
    EXPECT_EQ(Points(inner, n, L, T), c.inner) << c.name;
    const gRECT& f = plain->face;
    EXPECT_EQ(
        button->face,
        (gRECT{int16_t(f.left + c.face_change.left), int16_t(f.top + c.face_change.top),
               int16_t(f.right + c.face_change.right), int16_t(f.bottom + c.face_change.bottom)}))
        << c.name;
    // Two entries, k 0 and 1, one for "Go" and one for "On".
    for (int16_t k = 0; k < 2; ++k) {
      EXPECT_EQ(button->lines[k].x, plain->lines[k].x + c.line_dx) << c.name;
      EXPECT_EQ(button->lines[k].y, plain->lines[k].y + c.line_dy) << c.name;
    }
    // A shaped button keeps the `type_id` of a `COMBO_BUTTON`.
    EXPECT_EQ(button->type_id, ID_COMBO_BUTTON);
    window->RemoveChild(button);
    window->RemoveChild(plain);
  }
}

// Radii are half the size, rounded down, and the centre is the rectangle's origin (60, 40) plus
// the radii. The 45 x 55 case gives radii 22 and 27 and a centre of (82, 67).
TEST_F(ShapedButtonTest, RoundButtonCentreAndRadii) {
  struct Case {
    int16_t w, h, cx, cy, rx, ry;
  };
  const Case cases[] = {
      {80, 50, 40, 25, 40, 25}, {55, 55, 27, 27, 27, 27}, {45, 55, 22, 27, 22, 27}};
  for (const auto& c : cases) {
    auto* b = new ROUND_BUTTON({20, 10, int16_t(-c.w), int16_t(-c.h)}, 3, "O", 0, RAISED_3D, 0, 0);
    Open({b});
    EXPECT_EQ(b->centre, (gPOINT{int16_t(60 + c.cx), int16_t(40 + c.cy)}));
    EXPECT_EQ(b->radius_x, c.rx);
    EXPECT_EQ(b->radius_y, c.ry);
    EXPECT_EQ(b->ring_width, 2);
    // The window has to be reopened for each case, so a new one replaces the closed one.
    kernel->CloseWindow(window);
    window = new COMMAND_WINDOW({40, 30, 600, 450});
  }
}

// A flat triangle (no width) has no inner tip: the shape is degenerate but well defined.
TEST_F(ShapedButtonTest, DegenerateTriangleStaysDefined) {
  // `flat` has a width of 0 and `needle` a height of 1.
  auto* flat = new TRIANGLE_BUTTON({0, 0, 0, 40}, 3, DIR_RIGHT, "x", 0, RAISED_3D, 0, 0);
  auto* needle = new TRIANGLE_BUTTON({0, 50, 600, 51}, 3, DIR_RIGHT, "x", 0, RAISED_3D, 0, 0);
  Open({flat, needle});
  EXPECT_EQ(flat->apex_angle, 0);
  // The inner tip lies one pixel left of the rectangle's left edge, relative to the window origin
  // (40, 30).
  EXPECT_EQ(Points(flat->inner_outline, 1, 40, 30), "(-1,20)");
  // No expectations follow: drawing both shapes must simply complete.
  flat->Draw();
  needle->Draw();
}

// ---- bevels ----

TEST_F(ShapedButtonTest, BevelBandsLightAndDarkByEdge) {
  struct Case {
    const char* name;
    char kind;
    int16_t direction, w, h;
    // Edge k is the quadrilateral between point k-1 and point k, and edge 0 closes the shape from
    // the last point. For example, 0x0E for the right arrow makes edges 1, 2 and 3 light and edges
    // 0 and 4 dark.
    uint16_t light;  // bit k: edge k light while up
  };
  const Case cases[] = {
      {"arrow right", 'A', DIR_RIGHT, 60, 40, 0x0E},
      {"arrow up", 'A', DIR_UP, 60, 60, 0x0E},
      {"arrow left", 'A', DIR_LEFT, 60, 40, 0x06},
      {"arrow down", 'A', DIR_DOWN, 60, 60, 0x06},
      {"stop", 'S', 0, 70, 70, 0x1E},
      {"triangle right", 'T', DIR_RIGHT, 60, 40, 0x4},
      {"triangle left", 'T', DIR_LEFT, 45, 55, 0x2},
      {"triangle up", 'T', DIR_UP, 55, 45, 0x4},
      {"triangle up, wide", 'T', DIR_UP, 100, 20, 0x6},
      {"triangle down", 'T', DIR_DOWN, 55, 45, 0x6},  // apex 61 < 90
      {"triangle down, wide", 'T', DIR_DOWN, 100, 20, 0x2},
  };
  for (const auto& c : cases) {
    const gRECT r{20, 10, int16_t(-c.w), int16_t(-c.h)};
    const POLYGON p = MakePolygon(c.kind, r, c.direction, "");
    COMBO_BUTTON* const button = p.button;
    const gPOINT *const outline = p.outline, *const inner = p.inner;
    const int16_t n = p.n;
    Open({button});
    for (int16_t pressed = 0; pressed <= 1; ++pressed) {
      display->Forget();
      button->pressed = pressed;
      // `DrawFrame` draws only the band and the outline, so there is exactly one fill per edge and
      // no fill for the shape itself.
      button->DrawFrame();
      ASSERT_EQ(display->fills.size(), size_t(n)) << c.name;
      for (int16_t k = 0; k < n; ++k) {
        // Wraps k = 0 to the last point, so the band closes around the shape.
        const int16_t j = k == 0 ? int16_t(n - 1) : int16_t(k - 1);
        const std::vector<gPOINT> quad = {outline[k], inner[k], inner[j], outline[j]};
        EXPECT_EQ(display->fills[size_t(k)].points, quad) << c.name << " edge " << k;
        // Pressing exchanges light and dark: the expected colour is the bit XOR `pressed`.
        const bool light = ((c.light >> k) & 1) != pressed;
        EXPECT_EQ(display->fills[size_t(k)].colour, light ? 15 : 8)
            << c.name << " edge " << k << (pressed ? " pressed" : "");
      }
      // The black outline last, solid and thin.
      ASSERT_EQ(display->frames.size(), 1u) << c.name;
      EXPECT_EQ(display->frames[0].colour, 0);
      EXPECT_EQ(display->frames[0].dash, LINE_SOLID);
      EXPECT_EQ(display->frames[0].points, std::vector<gPOINT>(outline, outline + n));
    }
    // The button is set back to released before the window closes and the next case starts.
    button->pressed = 0;
    kernel->CloseWindow(window);
    window = new COMMAND_WINDOW({40, 30, 600, 450});
  }
}

TEST_F(ShapedButtonTest, DrawFillsTheShapeThenBandThenTextAndIcon) {
  // The icon's bytes are only passed through to `DrawIcon`; no test reads them.
  static const uint8_t icon[] = {2, 1, 4, 4};
  auto* arrow = new ARROW_BUTTON({20, 10, -60, -60}, 3, DIR_UP, "Up", 0, RAISED_3D, 300, 0);
  arrow->icon = icon;
  Open({arrow});
  // There are six fills: the shape in the scheme's fill, then one band quadrilateral for each of
  // the arrow's five edges.
  arrow->Draw();
  std::vector<std::string> calls;
  // Each log line begins with the call's name; a line with no space is kept whole.
  for (const auto& line : display->log) calls.push_back(line.substr(0, line.find(' ')));
  // The icon is drawn clipped to the button.
  const std::vector<std::string> want = {
      "FillPolygon",  "FillPolygon", "FillPolygon", "FillPolygon", "FillPolygon", "FillPolygon",
      "FramePolygon", "DrawTextIn",  "PushClip",    "DrawIcon",    "PopClip"};
  EXPECT_EQ(calls, want);
  EXPECT_EQ(display->fills[0].colour, 7) << "the shape in the scheme's fill";
  EXPECT_EQ(display->fills[0].points,
            std::vector<gPOINT>(arrow->outline, arrow->outline + ARROW_BUTTON::POINTS));
}

// Without WF_OPAQUE only text and icon are drawn; a press shows a dotted white outline in
// exclusive-or that the release takes away again.
TEST_F(ShapedButtonTest, TransparentShapesDrawTextOnlyAndPressWithADottedOutline) {
  // Has border flags but no `WF_OPAQUE`.
  auto* stop = new STOP_BUTTON({20, 10, -70, -70}, 3, "Stop", 0,
                               uint16_t(FLAT | WF_BORDER_RAISED | WF_BORDER_LINE), 300, 0);
  auto* round = new ROUND_BUTTON({120, 10, -60, -40}, 3, "O", 0, FLAT, 300, 0);
  Open({stop, round});
  stop->Draw();
  round->Draw();
  const std::vector<std::string> want = {"DrawTextIn Stop", "DrawTextIn O"};
  EXPECT_EQ(display->log, want);

  // Clears the buffer to one colour, so the XOR outline drawn on the press and again on the
  // release must leave exactly `before`.
  display->Clear(0);
  const std::vector<uint8_t> before = display->pixels;
  // The stop's rectangle starts at (60, 40) and its corners are cut at 20, so (65, 45) is 5 pixels
  // into a cut corner. It still takes the press.
  EXPECT_EQ(Pointer(1, 65, 45), PR_GRAB);  // inside the rectangle, outside the octagon
  EXPECT_EQ(stop->pressed, 1);
  ASSERT_EQ(display->frames.size(), 1u);
  EXPECT_EQ(display->frames[0].colour, 15);
  EXPECT_EQ(display->frames[0].dash, LINE_DOTTED);
  EXPECT_EQ(display->frames[0].raster, RASTER_XOR);
  // The raster operation is back to replace once the outline is done.
  EXPECT_EQ(display->raster_op, RASTER_REPLACE);
  // The middle of the top edge (corners are where two edges meet).
  EXPECT_EQ(display->PixelAt(int16_t(stop->rect.left + 35), stop->rect.top), 15);
  // The release draws the same XOR outline a second time, which is why there are then 2 frames.
  Pointer(0, 65, 45);
  EXPECT_EQ(display->frames.size(), 2u);
  EXPECT_EQ(display->pixels, before);
  EXPECT_EQ(display->Calls("ScrollRect"), 0);

  // The round button spans 160 to 220 across and 40 to 80 down, so (170, 50) lies inside it.
  Pointer(1, 170, 50);
  ASSERT_EQ(display->ellipses.size(), 1u);
  EXPECT_EQ(display->ellipses[0].colour, 15);
  EXPECT_EQ(display->ellipses[0].raster, RASTER_XOR);
  EXPECT_EQ(display->ellipses[0].dash, LINE_DOTTED);
  Pointer(0, 170, 50);
  EXPECT_EQ(display->ellipses.size(), 2u);
  Deliver();
  // `FLAT` carries `SEL_POST`, so each button posts both its press and its release.
  EXPECT_EQ(window->commands.size(), 4u) << "press and release of both";
}

// Raised and opaque: the face sinks as a BUTTON's does and the band turns sunken.
TEST_F(ShapedButtonTest, ThreeDPressSinksTheFaceAndTurnsTheBand) {
  auto* triangle =
      new TRIANGLE_BUTTON({20, 10, -60, -40}, 3, DIR_RIGHT, "Go", 0, RAISED_3D, 300, 7);
  Open({triangle});
  const gRECT face = triangle->face;
  // This point is the top-right corner of the rectangle, which lies off the triangle whose apex is
  // at the middle of the right edge; it still grabs.
  EXPECT_EQ(Pointer(1, triangle->rect.right - 1, triangle->rect.top), PR_GRAB);
  EXPECT_EQ(triangle->face, (gRECT{int16_t(face.left + 1), int16_t(face.top + 1),
                                   int16_t(face.right + 1), int16_t(face.bottom + 1)}));
  // Drawn again with its face sunk, not scrolled: the caption's box reaches past the slanted
  // edges.
  EXPECT_EQ(display->Calls("ScrollRect"), 0);
  ASSERT_EQ(display->fills.size(), 4u);  // the shape, then the band's three quadrilaterals
  EXPECT_EQ(display->fills[3].colour, 8) << "the lit edge turns dark";
  // Edge 0 is dark while released (bit 0 of 0x4 is clear), so pressed it is light. Its band is
  // `fills[1]`, because `fills[0]` is the shape.
  EXPECT_EQ(display->fills[1].colour, 15);
  // A release far from the button still ends the grab, restores the face and redraws: 4 more
  // fills, with edge 2 (`fills[7]`) light again.
  Pointer(0, 0, 0);
  EXPECT_EQ(triangle->face, face);
  ASSERT_EQ(display->fills.size(), 8u);
  EXPECT_EQ(display->fills[7].colour, 15);
  Deliver();
  ASSERT_EQ(window->commands.size(), 2u);
  EXPECT_EQ(window->commands[0].aux, 1);
  EXPECT_EQ(window->commands[1].aux, 0);
  // The 7 matches the constructor's last argument; `aux` tells the press (1) apart from the
  // release (0).
  EXPECT_EQ(window->commands[1].value, 7);
}

TEST_F(ShapedButtonTest, MovesCarryTheOutlines) {
  auto* arrow = new ARROW_BUTTON({20, 10, -60, -40}, 3, DIR_LEFT, "", 0, RAISED_3D, 0, 0);
  auto* round = new ROUND_BUTTON({120, 10, -61, -41}, 3, "", 0, RAISED_3D, 0, 0);
  Open({arrow, round});
  // The outlines are recorded relative to the rectangle, so after the move they must match
  // unchanged while the absolute points shift by (13, -4).
  const std::string outline = Points(arrow->outline, 5, arrow->rect.left, arrow->rect.top);
  const std::string inner = Points(arrow->inner_outline, 5, arrow->rect.left, arrow->rect.top);
  EVENT move;
  move.code = EV_MOVE_BY;
  move.x = 13;
  move.y = -4;
  window->HandleEvent(move);
  EXPECT_EQ(arrow->rect.left, 73);
  EXPECT_EQ(Points(arrow->outline, 5, arrow->rect.left, arrow->rect.top), outline);
  EXPECT_EQ(Points(arrow->inner_outline, 5, arrow->rect.left, arrow->rect.top), inner);
  // A 61 x 41 button gives radii of 30 and 20, rounded down, and the centre moves with the
  // rectangle.
  EXPECT_EQ(round->centre, (gPOINT{int16_t(round->rect.left + 30), int16_t(round->rect.top + 20)}));
  EXPECT_EQ(round->radius_x, 30);
}

// ---- round rings ----

TEST_F(ShapedButtonTest, RoundRingsRunTheirArcsFromTheUpperRight) {
  auto* round = new ROUND_BUTTON({20, 10, -80, -50}, 3, "", 0, RAISED_3D, 0, 0);
  Open({round});
  // Two bevel rings and one for the outline: n = 3, k = 26 per step inwards.
  round->DrawFrame();
  struct Want {
    int16_t start, end, r;
  };
  // From one ring to the next, a light arc's start falls by 260 and its end rises by 260. The
  // start wraps: 190 - 260 = -70 is recorded as 3530. `r` is the inset from the outline, so the
  // ring 3 pixels in comes first.
  const Want up[] = {{450, 2250, 3}, {190, 2510, 2}, {3530, 2770, 1}};
  // One light and one dark arc per ring; the black outline is recorded separately as an ellipse.
  ASSERT_EQ(display->arcs.size(), 6u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& light = display->arcs[2 * i];
    const auto& dark = display->arcs[2 * i + 1];
    EXPECT_EQ(light.start, up[i].start) << i;
    EXPECT_EQ(light.end, up[i].end) << i;
    EXPECT_EQ(light.colour, 15);
    // The dark arc covers the rest of the ring, from the light arc's end back to its start.
    EXPECT_EQ(dark.start, up[i].end);
    EXPECT_EQ(dark.end, up[i].start);
    EXPECT_EQ(dark.colour, 8);
    EXPECT_EQ(light.rx, 40 - up[i].r);
    EXPECT_EQ(light.ry, 25 - up[i].r);
  }
  ASSERT_EQ(display->ellipses.size(), 1u);
  EXPECT_EQ(display->ellipses[0].colour, 0);

  display->Forget();
  round->pressed = 1;
  round->DrawFrame();
  round->pressed = 0;
  // Pressed, the light arcs start where the released ones ended, and each step runs the other way:
  // 2250 then 1990 then 1730.
  const Want down[] = {{2250, 450}, {1990, 710}, {1730, 970}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(display->arcs[2 * i].start, down[i].start) << i;
    EXPECT_EQ(display->arcs[2 * i].end, down[i].end) << i;
    EXPECT_EQ(display->arcs[2 * i].colour, 15);
  }
}

TEST_F(ShapedButtonTest, WideRingsDrawOneOddInnerRingThick) {
  // The bevel width is read when the button is built, so setting it back to 0 affects only `bare`.
  kernel->bevel_width = 5;
  auto* round = new ROUND_BUTTON({20, 10, -80, -80}, 3, "", 0, RAISED_3D, 0, 0);
  kernel->bevel_width = 0;
  auto* bare = new ROUND_BUTTON({120, 10, -80, -80}, 3, "", 0,
                                uint16_t(FLAT | WF_OPAQUE | WF_BORDER_RAISED), 0, 0);
  Open({round, bare});
  round->DrawFrame();
  // n = 6: rings 6 to 1; ring 3 (n - s = 3 > 2, s = 3 > 2, odd) is drawn thick first.
  ASSERT_EQ(display->arcs.size(), 14u);
  int thick = 0;
  for (const auto& arc : display->arcs) thick += arc.width == LINE_THICK;
  EXPECT_EQ(thick, 2);
  EXPECT_EQ(display->arcs[6].width, LINE_THICK);
  EXPECT_EQ(display->arcs[6].rx, 40 - 3);
  // The pen is left thin once the thick ring is drawn.
  EXPECT_EQ(display->width, LINE_THIN);
  // No rings at all: nothing to divide, nothing drawn.
  display->Forget();
  bare->DrawFrame();
  // `bare` has no `WF_BORDER_LINE` and was built with a bevel width of 0.
  EXPECT_TRUE(display->arcs.empty());
}

// ---- colour swatches ----

TEST_F(ShapedButtonTest, ColorOptionShowsItsSwatchAndPostsItsValueOnRelease) {
  // The arguments are the colour 12, the pattern and the value 1007 that the release posts.
  auto* swatch = new COLOR_OPTION({20, 10, -32, -32}, 12, PATTERN_SOLID, 1007);
  Open({swatch});
  EXPECT_EQ(swatch->type_id, ID_SELECTOR);
  EXPECT_EQ(swatch->flags, 0x1BC1);
  // Scheme 4 is the second entry of `shape_schemes`; its fill 3 is the face colour checked below.
  EXPECT_EQ(swatch->scheme->id, 4);
  // Face: inset by the bevel and one, then one more for the outline; the swatch 2 further in.
  EXPECT_EQ(swatch->swatch, (gRECT{66, 46, 86, 66}));
  swatch->Draw();
  EXPECT_EQ(display->PixelAt(70, 50), 12);
  EXPECT_EQ(display->PixelAt(66, 46), 0) << "black outline";
  EXPECT_EQ(display->PixelAt(85, 65), 0);
  EXPECT_EQ(display->PixelAt(65, 45), 3) << "the button's face around it";

  // The press lands inside the swatch; the release, far outside the button, still posts the
  // command.
  Pointer(1, 70, 50);
  Deliver();
  EXPECT_TRUE(window->commands.empty()) << "nothing on the press";
  Pointer(0, 300, 300);
  Deliver();
  ASSERT_EQ(window->commands.size(), 1u);
  EXPECT_EQ(window->commands[0].code, EV_COLOR_CHOSEN);
  EXPECT_EQ(window->commands[0].value, 1007);
  EXPECT_EQ(window->commands[0].source, swatch);

  EVENT move;
  move.code = EV_MOVE_BY;
  move.x = 5;
  move.y = 6;
  window->HandleEvent(move);
  // Moving by (5, 6) carries the swatch with it: 66 + 5 = 71 and 46 + 6 = 52.
  EXPECT_EQ(swatch->swatch, (gRECT{71, 52, 91, 72}));
}

}  // namespace
