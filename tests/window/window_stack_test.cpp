#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "qor/kernel/kernel.h"
#include "qor/window/window.h"
#include "tests/support/pointer.h"
#include "tests/support/probes.h"
#include "tests/support/recording_display.h"

using namespace qor;

namespace {

SCHEME stack_schemes[] = {{1, 15, 8, 1, 0, 0, 1},
                          {2, 15, 8, 2, 0, 0, 1},
                          {3, 15, 8, 3, 0, 0, 1},
                          {4, 15, 8, 4, 0, 0, 1},
                          {0, 0, 0, 0, 0, 0, 0}};
SCHEME desk_scheme = {50, 15, 8, 9, 0, 0, 1};

bool In(const gRECT& r, int16_t x, int16_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class WindowStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_log.clear();
    kernel = new KERNEL(16, 32);
    kernel->schemes = stack_schemes;
    kernel->desktop_scheme = &desk_scheme;
    display = new RECORDING_DISPLAY;
    kernel->SetDisplay(display);
  }
  void TearDown() override { delete kernel; }

  TEST_WINDOW* Open(const char* name, const gRECT& r, uint16_t scheme_id, uint16_t extra = 0) {
    auto* w = new TEST_WINDOW(name, r, scheme_id, uint16_t(WF_DEFAULT | WF_OPAQUE | extra));
    kernel->OpenWindow(w);
    return w;
  }
  static std::vector<std::string> Without(const std::string& word) {
    std::vector<std::string> out;
    for (const auto& line : probe_log)
      if (line.find(word) == std::string::npos) out.push_back(line);
    return out;
  }
  // Proves the repaint: every pixel painted since the last Reset is one that should have been,
  // each of those was painted, and none twice.
  void ExpectPaintedExactly(const std::function<bool(int16_t, int16_t)>& should) {
    int32_t extra = 0, missing = 0, twice = 0;
    for (int16_t y = 0; y < 480; ++y)
      for (int16_t x = 0; x < 640; ++x) {
        const uint32_t n = display->PaintsAt(x, y);
        const bool want = should(x, y);
        extra += n && !want;
        missing += !n && want;
        twice += n > 1;
      }
    EXPECT_EQ(extra, 0) << "painted where nothing was uncovered";
    EXPECT_EQ(missing, 0) << "uncovered but not painted";
    EXPECT_EQ(twice, 0) << "painted more than once";
  }
  std::vector<gRECT> Regions(WINDOW* w) {
    std::vector<gRECT> out;
    for (int16_t i = 0; i < w->regions.Count(); ++i) out.push_back(w->regions.At(i));
    return out;
  }
  int16_t Pointer(uint16_t code, int16_t x, int16_t y, int16_t value) {
    EVENT e = PointerEvent(code, value, x, y);
    return kernel->HandleEvent(e);
  }
  // A drag of `w` from (x, y), as a press on its title bar starts it.
  void StartDrag(WINDOW* w, int16_t x, int16_t y) {
    EVENT drag;
    drag.code = EV_DRAG_WINDOW;
    drag.window = w;
    drag.x = x;
    drag.y = y;
    kernel->HandleEvent(drag);
  }
  int16_t Code(uint16_t code, int16_t value = 0, WINDOW* window = nullptr) {
    EVENT e;
    e.code = code;
    e.value = value;
    e.window = window;
    return kernel->HandleEvent(e);
  }

  KERNEL* kernel = nullptr;
  RECORDING_DISPLAY* display = nullptr;
};

TEST_F(WindowStackTest, OpeningAttachesDrawsActivatesAndPaintsOnlyTheNewWindow) {
  const gRECT ra{100, 100, 300, 300}, rb{200, 200, 400, 400};
  TEST_WINDOW* a = Open("a", ra, 1);
  EXPECT_EQ(probe_log,
            (std::vector<std::string>{"a ATTACH", "a VISIBILITY", "a draw", "a ACTIVATE"}));
  EXPECT_EQ(Regions(a), (std::vector<gRECT>{ra}));
  display->Reset();
  probe_log.clear();
  TEST_WINDOW* b = Open("b", rb, 2);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"a DEACTIVATE", "b ATTACH", "b VISIBILITY",
                                                 "a VISIBILITY", "b draw", "b ACTIVATE"}));
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return In(rb, x, y); });
  EXPECT_EQ(Regions(a), (std::vector<gRECT>{{100, 100, 200, 300}, {200, 100, 300, 200}}));
  EXPECT_EQ(Regions(b), (std::vector<gRECT>{rb}));
  EXPECT_EQ(display->Calls("ZoomRect"), 0);
  // Opening the top window again recomputes, activates and redraws it, nothing more: the window
  // below shows what it showed, so it is not told anything.
  probe_log.clear();
  kernel->OpenWindow(b);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"b VISIBILITY", "b ACTIVATE", "b draw"}));
  // Opening the lower one again brings it to the top.
  probe_log.clear();
  kernel->OpenWindow(a);
  EXPECT_EQ(probe_log[0], "b DEACTIVATE");
  EXPECT_EQ(kernel->windows.At(1), a);
  EXPECT_EQ(Regions(a), (std::vector<gRECT>{ra}));
  EXPECT_EQ(Regions(b).size(), 2u);
}

TEST_F(WindowStackTest, CentredAndZoomingWindows) {
  auto* w = new TEST_WINDOW("w", {0, 0, -100, -50}, 1, uint16_t(WF_DEFAULT | WF_CENTRED | WF_ZOOM));
  kernel->OpenWindow(w);
  EXPECT_EQ(w->rect, (gRECT{270, 215, 370, 265}));
  // The zoom starts from a 10 x 10 square centred on the rectangle as it was before opening.
  EXPECT_EQ(display->log[0], "ZoomRect -55,-30,-45,-20 270,215,370,265");
  auto* v = new TEST_WINDOW("v", {10, 10, 30, 30}, 1, uint16_t(WF_DEFAULT | WF_ZOOM));
  display->Reset();
  kernel->OpenWindowFrom(v, nullptr);  // no origin given: the kernel's
  EXPECT_EQ(display->log[0], "ZoomRect 315,235,325,245 10,10,30,30");
  display->Reset();
  kernel->CloseWindow(v);
  EXPECT_EQ(display->log.back(), "ZoomRect 10,10,30,30 15,15,25,25");
}

TEST_F(WindowStackTest, ClosingAMiddleWindowRepaintsOnlyWhatItUncovered) {
  const gRECT ra{100, 100, 300, 300}, rb{200, 150, 400, 350}, rc{250, 100, 450, 250};
  TEST_WINDOW* a = Open("a", ra, 1);
  TEST_WINDOW* b = Open("b", rb, 2);
  TEST_WINDOW* c = Open("c", rc, 3);
  display->Reset();
  probe_log.clear();
  kernel->CloseWindow(b);
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return In(rb, x, y) && !In(rc, x, y); });
  EXPECT_EQ(display->PixelAt(220, 200), 1);  // a shows again
  EXPECT_EQ(display->PixelAt(350, 300), 9);  // desktop
  EXPECT_EQ(display->PixelAt(300, 200), 3);  // c untouched
  EXPECT_TRUE(c->redraws.empty());
  for (const gRECT& r : a->redraws) EXPECT_TRUE(r.Inside(gRECT::Intersect(ra, rb))) << r;
  EXPECT_TRUE(Entries("c ACTIVATE").empty());  // b was not the top
  EXPECT_EQ(Entries("b ").back(), "b deleted");
  std::vector<gRECT> want_a{{100, 100, 250, 300}, {250, 250, 300, 300}};
  EXPECT_EQ(Regions(a), want_a);
  probe_log.clear();
  kernel->CloseWindow(c);
  EXPECT_EQ(Entries("a ACTIVATE").size(), 1u);
  kernel->CloseWindow(c);  // no longer open: nothing
  kernel->CloseWindow(nullptr);
  EXPECT_EQ(kernel->windows.Count(), 1);
}

TEST_F(WindowStackTest, PressingAPartlyCoveredWindowRaisesItRepaintsTheCoveredPartThenDelivers) {
  const gRECT ra{100, 100, 300, 300}, rb{200, 200, 400, 400};
  TEST_WINDOW* a = Open("a", ra, 1);
  Open("b", rb, 2);
  display->Reset();
  probe_log.clear();
  EXPECT_EQ(Pointer(EV_POINTER_BUTTON, 150, 150, 1), 0);  // the window has no child there
  EXPECT_EQ(Without("VISIBILITY"),
            (std::vector<std::string>{"b DEACTIVATE", "a REDRAW 200,200,300,300", "a ACTIVATE",
                                      "a BUTTON"}));
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return In(gRECT::Intersect(ra, rb), x, y); });
  EXPECT_EQ(kernel->windows.At(1), a);
  EXPECT_EQ(kernel->hover, a);
  EXPECT_EQ(display->PixelAt(250, 250), 1);
}

class SEE_THROUGH : public TEST_WINDOW {
 public:
  using TEST_WINDOW::TEST_WINDOW;
  int16_t HitTest(int16_t, int16_t) const override { return 0; }
};

TEST_F(WindowStackTest, RaisingAWindowCoveredByOneOtherRepaintsItInOneClippedRedraw) {
  const gRECT ra{100, 100, 200, 200};
  TEST_WINDOW* a = Open("a", ra, 1);
  auto* cover = new SEE_THROUGH("cover", {50, 50, 250, 250}, 2);
  kernel->OpenWindow(cover);
  display->Reset();
  Pointer(EV_POINTER_BUTTON, 150, 150, 1);
  EXPECT_EQ(a->redraws, (std::vector<gRECT>{ra}));
  EXPECT_EQ(display->log[0], "PushClip 100,100,200,200");
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return In(ra, x, y); });
}

TEST_F(WindowStackTest, BackgroundWindowsStayAtTheBottomAndOnlyTheyPaint) {
  const gRECT ra{100, 100, 300, 300};
  TEST_WINDOW* a = Open("a", ra, 1);
  auto* desk = new TEST_WINDOW("desk", {1, 2, 3, 4}, 3, 0x5800);
  display->Reset();
  probe_log.clear();
  kernel->OpenWindow(desk);
  EXPECT_EQ(kernel->windows.At(0), desk);
  EXPECT_EQ(desk->rect, display->screen);
  EXPECT_TRUE(Entries("a ").empty());  // neither deactivated nor repainted
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return !In(ra, x, y); });
  EXPECT_EQ(display->PixelAt(0, 0), 3);
  // A second background window takes the first one's place; the first is left alone.
  auto* desk2 = new TEST_WINDOW("desk2", {0, 0, 0, 0}, 4, 0x5800);
  probe_log.clear();
  kernel->OpenWindow(desk2);
  EXPECT_TRUE(Entries("desk ").empty());
  EXPECT_EQ(kernel->windows.Count(), 2);
  EXPECT_EQ(kernel->windows.At(0), desk2);
  EXPECT_EQ(display->PixelAt(0, 0), 4);
  // Opening it again repaints the screen from the bottom window only.
  display->Reset();
  kernel->OpenWindow(desk2);
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return !In(ra, x, y); });
  // A press on it raises nothing, and so the top window stays active.
  probe_log.clear();
  Pointer(EV_POINTER_BUTTON, 10, 10, 1);
  EXPECT_EQ(Without("VISIBILITY"), (std::vector<std::string>{"desk2 BUTTON"}));
  EXPECT_EQ(kernel->windows.At(1), a);
  // Closing from the top never takes the background window.
  Code(EV_CLOSE_ALL);
  Code(EV_CLOSE_TOP);
  EXPECT_EQ(kernel->windows.Count(), 1);
  EXPECT_EQ(kernel->windows.At(0), desk2);
  delete desk;
}

TEST_F(WindowStackTest, CloseEventsStopAtTheRightDepth) {
  auto* desk = new TEST_WINDOW("desk", {0, 0, 0, 0}, 3, 0x5800);
  kernel->OpenWindow(desk);
  Open("a", {0, 0, 10, 10}, 1);
  Open("b", {0, 0, 10, 10}, 1);
  Open("c", {0, 0, 10, 10}, 1);
  Code(EV_CLOSE_TO_DEPTH, 4);  // not more than 4 open: nothing
  EXPECT_EQ(kernel->windows.Count(), 4);
  Code(EV_CLOSE_TO_DEPTH, 2);
  EXPECT_EQ(kernel->windows.Count(), 2);
  EXPECT_EQ(Entries("c deleted").size(), 1u);
  EXPECT_EQ(Entries("b deleted").size(), 1u);
  Open("d", {0, 0, 10, 10}, 1);
  Code(EV_CLOSE_TOP);
  EXPECT_EQ(kernel->windows.Count(), 2);
  Code(EV_CLOSE_ALL);
  EXPECT_EQ(kernel->windows.Count(), 1);
  EXPECT_EQ(kernel->windows.At(0), desk);
}

TEST_F(WindowStackTest, ReplaceTakesTheOldWindowsPlace) {
  const gRECT ra{100, 100, 300, 300}, rb{200, 200, 400, 400}, rc{150, 250, 350, 450};
  Open("a", ra, 1);
  TEST_WINDOW* b = Open("b", rb, 2);
  auto* c = new TEST_WINDOW("c", rc, 3, uint16_t(WF_DEFAULT | WF_OPAQUE | WF_ZOOM));
  display->Reset();
  probe_log.clear();
  const gRECT zoom{10, 10, 20, 20};
  kernel->ReplaceWindow(b, c, &zoom);
  EXPECT_EQ(Without("VISIBILITY"),
            (std::vector<std::string>{"b DETACH", "b deleted", "c ATTACH", "c ACTIVATE",
                                      "c REDRAW 150,250,350,450", "a REDRAW 150,200,300,250"}));
  EXPECT_EQ(kernel->windows.At(1), c);
  EXPECT_EQ(kernel->hover, c);
  EXPECT_EQ(display->log[0], "ZoomRect 10,10,20,20 150,250,350,450");
  const gRECT area{150, 200, 400, 450};
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return In(area, x, y); });
  EXPECT_EQ(display->PixelAt(380, 220), 9);  // b's old place, now desktop
  // The event form: no source means the top window.
  auto* d = new TEST_WINDOW("d", {0, 0, 50, 50}, 4);
  EVENT e;
  e.code = EV_REPLACE_WINDOW;
  e.window = d;
  kernel->HandleEvent(e);
  EXPECT_EQ(kernel->windows.At(1), d);
  EXPECT_EQ(Entries("c deleted").size(), 1u);
  // An old window that is not open: the new one simply opens; a null new one does nothing; a
  // window that is already open is not placed twice.
  auto* f = new TEST_WINDOW("f", {0, 0, 50, 50}, 4);
  kernel->ReplaceWindow(nullptr, f, nullptr);
  EXPECT_EQ(kernel->windows.Count(), 3);
  kernel->ReplaceWindow(f, nullptr, nullptr);
  kernel->ReplaceWindow(d, f, nullptr);
  EXPECT_EQ(kernel->windows.Count(), 3);
  EXPECT_TRUE(Entries("d deleted").empty());
}

TEST_F(WindowStackTest, AWindowClosesItselfFromItsOwnHandler) {
  TEST_WINDOW* a = Open("a", {0, 0, 100, 100}, 1);
  TEST_WINDOW* w = Open("w", {50, 50, 200, 200}, 2);
  w->on_event = [&](EVENT& e) -> int16_t {
    if (e.code != EV_POINTER_BUTTON) return -1;
    kernel->PostCloseWindow(w);
    kernel->PostCloseWindow(w);  // twice: the second finds it gone
    return PR_HANDLED;
  };
  PostPointer(*kernel, PointerEvent(EV_POINTER_BUTTON, 1, 100, 100));
  EXPECT_EQ(Entries("w deleted").size(), 1u);
  EXPECT_EQ(kernel->windows.Count(), 1);
  EXPECT_EQ(kernel->hover, nullptr);
  EXPECT_EQ(Entries("a ACTIVATE").size(), 2u);
  EXPECT_EQ(Regions(a), (std::vector<gRECT>{{0, 0, 100, 100}}));
}

TEST_F(WindowStackTest, TheDesktopPainterFillsWhatNoWindowCovers) {
  const gRECT ra{100, 100, 300, 300};
  Open("a", ra, 1);
  auto* painter = new PROBE("painter", {0, 0, 0, 0});
  painter->scheme = &stack_schemes[1];
  kernel->SetDesktop(painter);
  EXPECT_FALSE(Entries("painter REDRAW").empty());
  display->Reset();
  kernel->SetDesktop(new CANVAS(4));
  EXPECT_EQ(Entries("painter deleted").size(), 1u);
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return !In(ra, x, y); });
  EXPECT_EQ(display->PixelAt(0, 0), 4);
  // A screen redraw request repaints windows and desktop once each.
  display->Reset();
  EVENT redraw;
  redraw.code = EV_REDRAW;
  redraw.rect = {50, 50, 150, 150};
  kernel->HandleEvent(redraw);
  ExpectPaintedExactly([&](int16_t x, int16_t y) { return In(redraw.rect, x, y); });
  EXPECT_EQ(display->PixelAt(60, 60), 4);
  EXPECT_EQ(display->PixelAt(120, 120), 1);
}

TEST_F(WindowStackTest, PointerInputGoesToOneWindowAndHoverFollowsIt) {
  TEST_WINDOW* a = Open("a", {0, 0, 100, 100}, 1);
  TEST_WINDOW* b = Open("b", {200, 0, 300, 100}, 2);
  probe_log.clear();
  Pointer(EV_POINTER_MOVE, 50, 50, 0);
  Pointer(EV_POINTER_MOVE, 250, 50, 0);
  Pointer(EV_POINTER_MOVE, 500, 400, 0);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"a MOVE", "b MOVE", "a LEAVE", "b LEAVE"}));
  EXPECT_EQ(kernel->hover, nullptr);
  // Codes the kernel does not handle go to the top window, whose answer comes back.
  b->on_event = [](EVENT& e) -> int16_t { return e.code == 5 ? 7 : -1; };
  EXPECT_EQ(Code(5), 7);
  // A grabbing top window keeps all pointer input.
  b->pointer_state = PR_GRAB;
  probe_log.clear();
  Pointer(EV_POINTER_MOVE, 50, 50, 1);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"b MOVE"}));
  b->pointer_state = PR_HANDLED;
  // A modal window keeps it too, and is told when the pointer comes and goes.
  auto* m = new TEST_WINDOW("m", {400, 300, 500, 400}, 3);
  m->flags |= WF_MODAL;
  Pointer(EV_POINTER_MOVE, 50, 50, 0);
  EXPECT_EQ(kernel->hover, a);
  probe_log.clear();
  kernel->OpenWindow(m);
  EXPECT_EQ(Without("VISIBILITY"), (std::vector<std::string>{"b DEACTIVATE", "m ATTACH", "m draw",
                                                             "m ACTIVATE", "a LEAVE", "m ENTER"}));
  probe_log.clear();
  Pointer(EV_POINTER_BUTTON, 50, 50, 1);
  Pointer(EV_POINTER_MOVE, 450, 350, 1);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"m LEAVE", "m BUTTON", "m ENTER", "m MOVE"}));
  kernel->CloseWindow(m);
  delete kernel;
  kernel = new KERNEL(16, 32);
  EXPECT_EQ(Pointer(EV_POINTER_BUTTON, 1, 1, 1), 1);  // no window at all
}

// A move by a multiple of 8 each way keeps the screen-anchored patterns in step: the window's
// pixels travel (read once, written where they arrive) and only the strip it uncovered is
// painted. After any other move the window repaints itself where it arrives, as well.
TEST_F(WindowStackTest, DraggingMovesThePixelsOrRepaintsAndPaintsTheUncoveredStrip) {
  struct Case {
    int16_t to_x;  // where the finger lifts; it pressed at 150
    bool in_step;  // the pixels travel
  };
  const Case cases[] = {{198, true}, {200, false}};
  for (const Case& c : cases) {
    const gRECT ra{100, 100, 200, 200};
    TEST_WINDOW* a = Open("a", ra, 1);
    kernel->RedrawArea(&display->screen, nullptr, 1, DEPTH_ALL);
    display->Reset();
    probe_log.clear();
    StartDrag(a, 150, 150);
    Pointer(EV_POINTER_MOVE, 170, 150, 1);
    Pointer(EV_POINTER_HOLD, 170, 150, 1);  // ignored while dragging
    Pointer(EV_POINTER_MOVE, c.to_x, 150, 1);
    EXPECT_TRUE(probe_log.empty());
    EXPECT_EQ(display->Calls("DrawFocusFrame"), 5);
    const int16_t dx = int16_t(c.to_x - 150);
    EXPECT_EQ(kernel->drag_rect, (gRECT{int16_t(100 + dx), 100, int16_t(200 + dx), 200}));
    Pointer(EV_POINTER_BUTTON, c.to_x, 150, 0);
    const std::vector<std::string> repaint =
        c.in_step ? std::vector<std::string>{}
                  : std::vector<std::string>{"a REDRAW " + std::to_string(100 + dx) + ",100," +
                                             std::to_string(200 + dx) + ",200"};
    std::vector<std::string> want{"a MOVE_BY"};
    want.insert(want.end(), repaint.begin(), repaint.end());
    want.push_back("a BUTTON");  // the release goes on to a
    EXPECT_EQ(Without("VISIBILITY"), want) << dx;
    EXPECT_EQ(a->rect, (gRECT{int16_t(100 + dx), 100, int16_t(200 + dx), 200}));
    EXPECT_EQ(kernel->drag_x, dx);
    EXPECT_EQ(kernel->drag_y, 0);
    EXPECT_EQ(kernel->dragging, 0);
    EXPECT_EQ(display->Calls("WriteImage"), c.in_step ? 1 : 0) << dx;
    EXPECT_EQ(display->Calls("DrawFocusFrame"), 6);  // every outline drawn was drawn again
    ExpectPaintedExactly([&](int16_t x, int16_t y) {
      return In({100, 100, int16_t(100 + dx), 200}, x, y) || (!c.in_step && In(a->rect, x, y));
    });
    int32_t wrong = 0;
    for (int16_t y = 0; y < 480; ++y)
      for (int16_t x = 0; x < 640; ++x)
        wrong += display->PixelAt(x, y) != (In(a->rect, x, y) ? 1 : 9);
    EXPECT_EQ(wrong, 0) << dx;
    EXPECT_EQ(Regions(a), (std::vector<gRECT>{a->rect}));
    kernel->CloseWindow(a);
  }
}

TEST_F(WindowStackTest, DragOutlinesStayOnTheScreenAndADragBackChangesNothing) {
  TEST_WINDOW* a = Open("a", {100, 100, 200, 200}, 1);
  StartDrag(a, 150, 150);
  Pointer(EV_POINTER_MOVE, -500, 1000, 1);
  EXPECT_EQ(kernel->drag_rect, (gRECT{0, 380, 100, 480}));
  Pointer(EV_POINTER_MOVE, 2000, -90, 1);
  EXPECT_EQ(kernel->drag_rect, (gRECT{540, 0, 640, 100}));
  Pointer(EV_POINTER_MOVE, 150, 150, 2);  // another button: nothing
  EXPECT_EQ(kernel->drag_rect, (gRECT{540, 0, 640, 100}));
  Pointer(EV_POINTER_MOVE, 150, 150, 1);  // moves from the last accepted point, (2000, -90)
  EXPECT_EQ(kernel->drag_rect, (gRECT{0, 240, 100, 340}));
  Pointer(EV_POINTER_MOVE, 250, 10, 1);  // back where it started
  EXPECT_EQ(kernel->drag_rect, (gRECT{100, 100, 200, 200}));
  display->Reset();
  probe_log.clear();
  Pointer(EV_POINTER_BUTTON, 250, 10, 0);
  EXPECT_EQ(display->Calls("ScrollRect"), 0);
  EXPECT_TRUE(Entries("a MOVE_BY").empty());
  EXPECT_EQ(display->PaintedPixels(), 0);
  // A window closed while it is dragged takes its outline with it: outside its old place the
  // picture is as it was.
  const std::vector<uint8_t> before = display->pixels;
  StartDrag(a, 150, 150);
  Pointer(EV_POINTER_MOVE, 160, 160, 1);
  kernel->CloseWindow(a);
  EXPECT_EQ(kernel->dragging, 0);
  EXPECT_EQ(kernel->drag_window, nullptr);
  int32_t changed = 0;
  for (int16_t y = 0; y < 480; ++y)
    for (int16_t x = 0; x < 640; ++x)
      changed += !In({100, 100, 200, 200}, x, y) &&
                 display->pixels[size_t(y) * 640 + x] != before[size_t(y) * 640 + x];
  EXPECT_EQ(changed, 0);
  StartDrag(nullptr, 150, 150);  // nothing to drag
  EXPECT_EQ(kernel->dragging, 0);
}

TEST_F(WindowStackTest, WithoutADisplayTheStackStillKeepsItsRegions) {
  delete kernel;
  kernel = new KERNEL(16, 32);
  TEST_WINDOW* a = Open("a", {100, 100, 300, 300}, 0);
  TEST_WINDOW* b = Open("b", {200, 200, 400, 400}, 0);
  EXPECT_EQ(Regions(a).size(), 2u);
  Pointer(EV_POINTER_BUTTON, 150, 150, 1);
  EXPECT_EQ(kernel->windows.At(1), a);
  EXPECT_EQ(Regions(b).size(), 2u);
  StartDrag(a, 150, 150);
  Pointer(EV_POINTER_MOVE, 100, 150, 1);
  Pointer(EV_POINTER_BUTTON, 100, 150, 0);
  EXPECT_EQ(a->rect, (gRECT{50, 100, 250, 300}));
  kernel->PlaceCaret(10, 10, 0);
  kernel->CloseWindow(a);
  EXPECT_EQ(Regions(b), (std::vector<gRECT>{{200, 200, 400, 400}}));
  kernel->SetDesktop(new CANVAS(1));
  auto* desk = new TEST_WINDOW("desk", {0, 0, 0, 0}, 0, 0x5800);
  kernel->OpenWindow(desk);
  EXPECT_EQ(kernel->windows.At(0), desk);
}

}  // namespace

// Among many overlapping windows, opening, raising and closing one reaches only the windows
// whose visible part changes: the n-th window costs what the first did. The demo's dialogs pile
// up like this, each one on the same place.
TEST_F(WindowStackTest, ManyOverlappingWindowsCostWhatAFewDo) {
  std::vector<TEST_WINDOW*> ws;
  for (int i = 0; i < 200; ++i) ws.push_back(Open("w", {100, 100, 300, 300}, 1));
  auto told = [&](const std::function<void()>& act) {
    probe_log.clear();
    act();
    return std::count_if(probe_log.begin(), probe_log.end(), [](const std::string& line) {
      return line.find("VISIBILITY") != std::string::npos;
    });
  };
  EXPECT_LE(told([&] { ws.push_back(Open("w", {100, 100, 300, 300}, 1)); }), 2);
  EXPECT_LE(told([&] { kernel->OpenWindow(ws[0]); }), 2);  // the bottom one, raised
  EXPECT_LE(told([&] { kernel->CloseWindow(ws[0]); }), 1);
  EXPECT_EQ(Regions(ws.back()), std::vector<gRECT>{ws.back()->rect});
  EXPECT_TRUE(Regions(ws[100]).empty());
}

// Whatever the order of openings, raisings and closings, each window's regions cover exactly
// what a computation from scratch finds visible of it, each pixel once.
TEST_F(WindowStackTest, RegionsKeptStepByStepMatchAFreshComputation) {
  uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int16_t((seed >> 8) % uint32_t(n));
  };
  auto coverage = [](const K_DLLIST<gRECT>& list, const gRECT& box) {
    std::vector<int> n(size_t(box.Width()) * size_t(box.Height()), 0);
    auto& l = const_cast<K_DLLIST<gRECT>&>(list);
    for (int16_t i = 0; i < l.Count(); ++i) {
      const gRECT r = gRECT::Intersect(l.At(i), box);
      for (int16_t y = r.top; y < r.bottom; ++y)
        for (int16_t x = r.left; x < r.right; ++x)
          ++n[size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left)];
    }
    return n;
  };
  for (int step = 0; step < 120; ++step) {
    const int16_t count = kernel->windows.Count();
    const int16_t op = next(3);
    if (op == 0 || count < 3) {
      const int16_t x = next(500), y = next(380);
      Open("w", {x, y, int16_t(x + 20 + next(200)), int16_t(y + 20 + next(150))}, 1);
    } else if (op == 1) {
      kernel->OpenWindow(kernel->windows.At(next(count)));
    } else {
      kernel->CloseWindow(kernel->windows.At(next(count)));
    }
    for (int16_t k = 0; k < kernel->windows.Count(); ++k) {
      WINDOW* w = kernel->windows.At(k);
      K_DLLIST<gRECT> fresh;
      kernel->ComputeVisible(fresh, w, 0, DEPTH_ALL);
      const std::vector<int> kept = coverage(w->regions, w->rect);
      ASSERT_EQ(kept, coverage(fresh, w->rect)) << "step " << step << " window " << k;
    }
  }
}
