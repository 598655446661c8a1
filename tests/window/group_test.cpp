/*
 * Tests for GROUP and WINDOW, the containers that hold child objects, driven through a KERNEL with
 * a RECORDING_DISPLAY and PROBE children that log what reaches them in probe_log. Adding children
 * only links them; EV_ATTACH then resolves each child's rectangle against the parent's client
 * area, whose border, frame width and scheme come from the kernel. Pointer events go to a captured
 * child or else to the first sensitive child under the point, and the child's answer (PR_GRAB,
 * PR_TRACK, PR_FOCUS, PR_IGNORED) decides whether the capture and focus stay. Removal, destruction
 * and dumps are checked last.
 */
#include "qor/window/group.h"

#include <gtest/gtest.h>

#include "qor/window/dump.h"
#include "qor/window/window.h"
#include "tests/support/probes.h"
#include "tests/support/recording_display.h"

using namespace qor;

namespace {

// Scheme table shared by every test; the first value of each row is its id, which is how CANVAS(2)
// and the stray id 77 below are told apart, and the second and third are the light and dark edge
// colours the bevel tests read back (11 and 8 in row 0).
SCHEME test_schemes[] = {
    {1, 11, 8, 1, 0, 0, 1}, {2, 12, 9, 2, 0, 0, 1}, {3, 13, 10, 3, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0}};

class GroupTest : public ::testing::Test {
 protected:
  // probe_log is global, so it is cleared before each test; each test starts with a fresh kernel
  // that uses test_schemes and draws into a recording display.
  void SetUp() override {
    probe_log.clear();
    kernel = new KERNEL(16, 32);
    kernel->schemes = test_schemes;
    display = new RECORDING_DISPLAY;
    kernel->SetDisplay(display);
  }
  void TearDown() override { delete kernel; }
  // value defaults to 1, a press; the grab tests pass 0 for the release, which on_pointer reads to
  // stop grabbing.
  static EVENT Pointer(uint16_t code, int16_t x, int16_t y, int16_t value = 1) {
    EVENT e;
    e.code = code;
    e.x = x;
    e.y = y;
    e.value = value;
    return e;
  }
  // Sends a bare event carrying only a code and returns the object's answer, so that tests can
  // compare it with 1 or a PR_ value.
  static int16_t Send(WINDOW_OBJECT* o, uint16_t code) {
    EVENT e;
    e.code = code;
    return o->HandleEvent(e);
  }
  KERNEL* kernel = nullptr;
  RECORDING_DISPLAY* display = nullptr;
};

TEST_F(GroupTest, AttachResolvesTheRectangleAgainstTheParentsClientArea) {
  GROUP group({50, 60, 300, 300});
  // Negative right and bottom are sizes: in client {50,60,300,300} this gives left 50+10=60, top
  // 60+40=100, right 60+100=160, bottom 100+32=132.
  auto* child = new PROBE("c", {10, 40, -100, -32});
  group.Add(child);
  EXPECT_EQ(child->parent, &group);
  EXPECT_TRUE(probe_log.empty());  // building sends nothing
  Send(&group, EV_ATTACH);
  EXPECT_EQ(group.client, (gRECT{50, 60, 300, 300}));
  EXPECT_EQ(child->rect, (gRECT{60, 100, 160, 132}));
  EXPECT_EQ(child->scheme, kernel->GetScheme(0));  // no scheme: the default
  // A scheme whose id left the table falls back to the default.
  SCHEME gone{77, 1, 1, 1, 1, 1, 1};
  child->scheme = &gone;
  Send(child, EV_SCHEME_CHANGED);
  EXPECT_EQ(child->scheme, kernel->GetScheme(0));
  child->scheme = &test_schemes[1];
  Send(&group, EV_SCHEME_CHANGED);  // relayed
  EXPECT_EQ(child->scheme, &test_schemes[1]);
}

TEST_F(GroupTest, WindowObjectBasics) {
  PROBE o("o", {10, 20, 30, 40});
  struct Case {
    int16_t x, y, want;
  };
  // Every rectangle edge counts as inside: (10,20) and (30,40) hit, while one pixel past any edge,
  // such as x 9 or 31, misses.
  const Case cases[] = {{10, 20, 1}, {30, 40, 1}, {10, 40, 1}, {30, 20, 1},
                        {9, 20, 0},  {31, 30, 0}, {20, 19, 0}, {20, 41, 0}};
  for (const auto& c : cases) EXPECT_EQ(o.HitTest(c.x, c.y), c.want) << c.x << "," << c.y;
  EVENT move;
  move.code = EV_MOVE_BY;
  // The base class handler is called by name, so PROBE's own handling and logging are passed over;
  // x and y are left unset, so the move by (0,0) leaves the rectangle as it was.
  EXPECT_EQ(o.WINDOW_OBJECT::HandleEvent(move), 1);
  EXPECT_EQ(o.rect, (gRECT{10, 20, 30, 40}));
  // Moving by (5,-5) shifts both corners: {10,20,30,40} becomes {15,15,35,35}.
  move.x = 5;
  move.y = -5;
  o.WINDOW_OBJECT::HandleEvent(move);
  EXPECT_EQ(o.rect, (gRECT{15, 15, 35, 35}));
  EVENT set;
  set.code = EV_SET_RECT;
  set.rect = {1, 2, 3, 4};
  o.WINDOW_OBJECT::HandleEvent(set);
  EXPECT_EQ(o.rect, (gRECT{1, 2, 3, 4}));
  EXPECT_EQ(o.flags, WF_DEFAULT);
  EXPECT_EQ(o.type_id, ID_WINDOW_OBJECT);
}

TEST_F(GroupTest, ASunkenBorderIsOnePixelAndMovesTheChildrenIn) {
  GROUP group({100, 100, 200, 150});
  group.flags |= WF_BORDER_SUNKEN;
  group.scheme = &test_schemes[0];
  auto* child = new PROBE("c", {0, 0, -10, -10});
  group.Add(child);
  Send(&group, EV_ATTACH);
  EXPECT_EQ(group.border_width, 1);
  // A one-pixel border shifts the client area in by 1, so {0,0,-10,-10} becomes {101,101,111,111}
  // and the clip ends one pixel inside the right and bottom edges.
  EXPECT_EQ(child->rect, (gRECT{101, 101, 111, 111}));
  EXPECT_EQ(group.clip, (gRECT{101, 101, 199, 149}));
  display->Reset();
  group.Draw();
  EXPECT_EQ(display->Calls("DrawBevel"), 1);
  EXPECT_EQ(display->PixelAt(100, 100), 8);   // sunken: dark at top and left
  EXPECT_EQ(display->PixelAt(199, 149), 11);  // light at right and bottom
  EXPECT_EQ(display->PixelAt(150, 130), 1);   // opaque fill
  // Line border: a frame in the light colour.
  GROUP lined({0, 0, 20, 20});
  lined.flags |= WF_BORDER_LINE;
  lined.scheme = &test_schemes[1];
  Send(&lined, EV_ATTACH);
  lined.Draw();
  EXPECT_EQ(display->PixelAt(0, 0), 12);
  EXPECT_EQ(display->PixelAt(19, 19), 12);
  EXPECT_EQ(display->PixelAt(10, 10), 2);
}

TEST_F(GroupTest, SetRectMovesEveryChildBySameOffset) {
  GROUP group({0, 0, 100, 100});
  auto* a = new PROBE("a", {10, 10, -20, -20});
  auto* inner = new GROUP({30, 30, -40, -40});
  auto* b = new PROBE("b", {5, 5, -5, -5});
  inner->Add(b);
  group.Add(a).Add(inner);
  Send(&group, EV_ATTACH);
  EXPECT_EQ(b->rect, (gRECT{35, 35, 40, 40}));
  // Moving the group from {0,0,...} to {20,0,...} is an offset of (20,0), passed to every
  // descendant: b in the nested group goes from {35,35,40,40} to {55,35,60,40}.
  EVENT set;
  set.code = EV_SET_RECT;
  set.rect = {20, 0, 120, 100};
  group.HandleEvent(set);
  EXPECT_EQ(a->rect, (gRECT{30, 10, 50, 30}));
  EXPECT_EQ(b->rect, (gRECT{55, 35, 60, 40}));
  EXPECT_EQ(inner->client, (gRECT{50, 30, 90, 70}));
  // The child learns of the move as EV_PARENT_MOVED carrying the offset in x and y and the group
  // as source.
  ASSERT_EQ(a->events.back().code, EV_PARENT_MOVED);
  EXPECT_EQ(a->events.back().x, 20);
  EXPECT_EQ(a->events.back().y, 0);
  EXPECT_EQ(a->events.back().source, &group);
}

TEST_F(GroupTest, RemoveChildUnfocusesReleasesDetachesDeletesAndFills) {
  GROUP group({0, 0, 100, 100});
  group.scheme = &test_schemes[2];
  auto* f = new PROBE("f", {10, 10, 20, 20});
  auto* keep = new PROBE("k", {30, 30, 40, 40}, WF_VISIBLE | WF_SENSITIVE);
  group.Add(f).Add(keep);
  // f holds the focus and keep the capture in grab state, so each removal must undo one of them.
  group.focus = f;
  group.capture = keep;
  group.pointer_state = PR_GRAB;
  display->Reset();
  EXPECT_EQ(group.RemoveChild(f), 1);
  // The focused child is unfocused before it is detached, and is then deleted because its default
  // flags own it.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"f UNFOCUS", "f DETACH", "f deleted"}));
  EXPECT_EQ(group.focus, nullptr);
  // The area it left, {10,10,20,20}, is refilled with the group's scheme: 100 pixels of colour 3.
  EXPECT_EQ(display->PaintedPixels(), 100);
  EXPECT_EQ(display->PixelAt(15, 15), 3);
  probe_log.clear();
  EXPECT_EQ(group.RemoveChild(keep), 1);
  // keep was created without OF_AUTO_DELETE, so it is only told to leave and is detached; the test
  // deletes it itself.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"k LEAVE", "k DETACH"}));
  EXPECT_EQ(keep->events.back().rect, (gRECT{30, 30, 40, 40}));
  EXPECT_EQ(group.capture, nullptr);
  // Losing the captured child also drops the grab back to PR_TRACK.
  EXPECT_EQ(group.pointer_state, PR_TRACK);
  EXPECT_EQ(keep->parent, nullptr);
  // keep has no parent any more, so a second removal finds nothing, as does a null child.
  EXPECT_EQ(group.RemoveChild(keep), 0);
  EXPECT_EQ(group.RemoveChild(nullptr), 0);
  delete keep;
}

TEST_F(GroupTest, AddChildAttachesAndDrawsAtOnce) {
  WINDOW w({0, 0, 100, 100});
  w.flags &= uint16_t(~OF_AUTO_DELETE);
  Send(&w, EV_ATTACH);
  EXPECT_EQ(w.AddChild(nullptr), 0);
  auto* c = new PROBE("c", {5, 5, -10, -10});
  // The window is already attached, so a child added now is attached, resolved ({5,5,-10,-10}
  // becomes {5,5,15,15}) and drawn at once, in that order.
  EXPECT_EQ(w.AddChild(c), 1);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"c ATTACH", "c draw"}));
  EXPECT_EQ(c->window, &w);
  EXPECT_EQ(c->rect, (gRECT{5, 5, 15, 15}));
}

TEST_F(GroupTest, DestroyingAGroupDeletesOwnedChildrenAndUnlinksTheRest) {
  auto* group = new GROUP({0, 0, 10, 10});
  auto* owned = new PROBE("owned", {0, 0, 1, 1});
  auto* kept = new PROBE("kept", {0, 0, 1, 1}, WF_VISIBLE);
  // A null child is skipped, leaving two children.
  group->Add(owned).Add(kept).Add(nullptr);
  EXPECT_EQ(group->children.Count(), 2);
  delete group;
  // Only the child with default flags is deleted; kept lacks OF_AUTO_DELETE and is merely
  // unlinked.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"owned deleted"}));
  EXPECT_EQ(kept->parent, nullptr);
  delete kept;
}

TEST_F(GroupTest, PointerSearchTakesTheFirstSensitiveChildUnderThePoint) {
  GROUP group({0, 0, 100, 100});
  auto* off = new PROBE("off", {0, 0, 50, 50}, WF_VISIBLE | OF_AUTO_DELETE);  // not sensitive
  auto* hidden = new PROBE("hidden", {0, 0, 50, 50}, WF_SENSITIVE | OF_AUTO_DELETE);
  auto* under = new PROBE("under", {0, 0, 50, 50});
  group.Add(off).Add(hidden).Add(under);
  Send(&group, EV_ATTACH);
  probe_log.clear();
  EVENT press = Pointer(EV_POINTER_BUTTON, 10, 10);
  EXPECT_EQ(group.HandleEvent(press), PR_HANDLED);
  // The search goes in the order children were added and skips off, which is not sensitive, but
  // takes hidden, which is sensitive though not visible; under is never asked.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"hidden ENTER", "hidden BUTTON"}));
  EXPECT_EQ(group.capture, hidden);
  // Not drawn and not redrawn while it lacks WF_VISIBLE; the insensitive one is.
  probe_log.clear();
  group.Draw();
  EVENT redraw;
  redraw.code = EV_REDRAW;
  redraw.rect = {0, 0, 100, 100};
  group.HandleEvent(redraw);
  // Drawing and redrawing follow WF_VISIBLE instead: each visible child gets its REDRAW, then
  // draws itself.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"off draw", "under draw", "off REDRAW", "off draw",
                                                 "under REDRAW", "under draw"}));
  // Only the first candidate is asked, even when it ignores the event, and a child that ignores
  // it is not captured: the next event searches again.
  hidden->answer = PR_IGNORED;
  EXPECT_EQ(Send(&group, EV_POINTER_LEAVE), 1);  // ends the capture from the press
  EXPECT_EQ(group.capture, nullptr);
  for (int round = 0; round < 2; ++round) {
    probe_log.clear();
    EVENT move = Pointer(EV_POINTER_MOVE, 20, 20);
    // Each round searches again and sends ENTER anew, since an ignored event leaves nothing
    // captured.
    EXPECT_EQ(group.HandleEvent(move), PR_IGNORED);
    EXPECT_EQ(probe_log, (std::vector<std::string>{"hidden ENTER", "hidden MOVE"}));
    EXPECT_EQ(group.capture, nullptr);
  }
  EVENT outside = Pointer(EV_POINTER_BUTTON, 80, 80);
  // (80,80) lies outside every child, so the group ignores the press.
  EXPECT_EQ(group.HandleEvent(outside), PR_IGNORED);
}

TEST_F(GroupTest, GrabKeepsThePointerAndTrackLetsGoOffTheChild) {
  GROUP group({0, 0, 200, 100});
  auto* button = new PROBE("button", {0, 0, 50, 50});
  auto* next = new PROBE("next", {100, 0, 150, 50});
  group.Add(button).Add(next);
  Send(&group, EV_ATTACH);
  // The child grabs on a press (value 1) and answers PR_HANDLED to the release, ending the grab.
  button->on_pointer = [](EVENT& e) { return e.value ? PR_GRAB : PR_HANDLED; };
  EVENT press = Pointer(EV_POINTER_BUTTON, 10, 10);
  EXPECT_EQ(group.HandleEvent(press), PR_GRAB);
  EXPECT_EQ(group.pointer_state, PR_GRAB);
  probe_log.clear();
  EVENT away = Pointer(EV_POINTER_MOVE, 120, 10);  // over `next`, but the button holds on
  group.HandleEvent(away);
  EVENT release = Pointer(EV_POINTER_BUTTON, 120, 10, 0);
  EXPECT_EQ(group.HandleEvent(release), PR_HANDLED);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"button MOVE", "button BUTTON"}));
  // Now tracked only while on it: moving off ends the capture and searches at once.
  button->on_pointer = [](EVENT&) { return PR_TRACK; };
  EVENT on = Pointer(EV_POINTER_MOVE, 10, 10);
  group.HandleEvent(on);
  EXPECT_EQ(group.capture, button);
  probe_log.clear();
  EVENT off = Pointer(EV_POINTER_MOVE, 120, 10);
  group.HandleEvent(off);
  // In track state a move off the child sends it LEAVE, then the same move searches and enters
  // next.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"button LEAVE", "next ENTER", "next MOVE"}));
  EXPECT_EQ(group.capture, next);
  // A tracking child that moves off within its own event is let go after answering it.
  next->on_pointer = [next](EVENT&) {
    next->rect = {0, 0, 0, 0};
    return PR_TRACK;
  };
  probe_log.clear();
  EVENT stay = Pointer(EV_POINTER_MOVE, 120, 10);
  group.HandleEvent(stay);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"next MOVE", "next LEAVE"}));
  EXPECT_EQ(group.capture, nullptr);
  // EV_POINTER_LEAVE to the group passes on to the capture child and ends the capture.
  EVENT again = Pointer(EV_POINTER_MOVE, 10, 10);
  group.HandleEvent(again);
  EXPECT_EQ(Send(&group, EV_POINTER_LEAVE), 1);
  EXPECT_EQ(group.capture, nullptr);
  EXPECT_EQ(group.pointer_state, PR_HANDLED);  // what the child answered to the leave
}

TEST_F(GroupTest, LosingTheTopEndsAGrab) {
  GROUP group({0, 0, 200, 100});
  auto* button = new PROBE("button", {0, 0, 50, 50});
  auto* next = new PROBE("next", {100, 0, 150, 50});
  group.Add(button).Add(next);
  Send(&group, EV_ATTACH);
  button->on_pointer = [](EVENT& e) { return e.value ? PR_GRAB : PR_HANDLED; };
  EVENT press = Pointer(EV_POINTER_BUTTON, 10, 10);
  EXPECT_EQ(group.HandleEvent(press), PR_GRAB);
  // Another window opens over the pressed button and takes its release.
  Send(&group, EV_DEACTIVATE);
  // Deactivation drops PR_GRAB to PR_TRACK, so the next press searches again.
  EXPECT_EQ(group.pointer_state, PR_TRACK);
  // Back on top, a press elsewhere reaches the child under it, not the old grab.
  probe_log.clear();
  EVENT other = Pointer(EV_POINTER_BUTTON, 120, 10);
  group.HandleEvent(other);
  EXPECT_EQ(group.capture, next);
  EXPECT_EQ(probe_log.back(), "next BUTTON");
}

TEST_F(GroupTest, FocusComesFromPointerAnswersAndKeysGoThere) {
  GROUP group({0, 0, 200, 100});
  auto* a = new PROBE("a", {0, 0, 50, 50});
  auto* b = new PROBE("b", {100, 0, 150, 50});
  group.Add(a).Add(b);
  Send(&group, EV_ATTACH);
  // With no focus a key is answered 1 and reaches no child.
  EXPECT_EQ(Send(&group, EV_KEY), 1);  // no focus: handled, nobody told
  a->answer = b->answer = PR_FOCUS;
  probe_log.clear();
  EVENT press_a = Pointer(EV_POINTER_BUTTON, 10, 10);
  EXPECT_EQ(group.HandleEvent(press_a), PR_FOCUS);
  EXPECT_EQ(group.focus, a);  // found by the search: no focus events
  EXPECT_EQ(probe_log, (std::vector<std::string>{"a ENTER", "a BUTTON"}));
  EVENT press_b = Pointer(EV_POINTER_BUTTON, 110, 10);
  group.HandleEvent(press_b);
  EXPECT_EQ(group.focus, b);
  EVENT again_b = Pointer(EV_POINTER_BUTTON, 110, 10);
  probe_log.clear();
  group.HandleEvent(again_b);  // through the capture: nothing changes hands
  EXPECT_EQ(probe_log, (std::vector<std::string>{"b BUTTON"}));
  group.focus = a;
  probe_log.clear();
  group.HandleEvent(again_b);
  // When focus was a and b answers PR_FOCUS through the capture, the event comes first, then the
  // old focus is unfocused and the new one focused.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"b BUTTON", "a UNFOCUS", "b FOCUS"}));
  probe_log.clear();
  Send(&group, EV_KEY);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"b KEY"}));
  // A child that answers PR_FOCUS to a relayed event becomes the focus when there is none.
  GROUP other({0, 0, 10, 10});
  auto* x = new PROBE("x", {0, 0, 1, 1});
  auto* y = new PROBE("y", {0, 0, 1, 1});
  // An answer of PR_FOCUS to the relayed EV_ATTACH makes y the focus, since the group had none.
  y->attach_answer = PR_FOCUS;
  other.Add(x).Add(y);
  Send(&other, EV_ATTACH);
  EXPECT_EQ(other.focus, y);
}

TEST_F(GroupTest, FindByIdDescendsOnlyIntoGroups) {
  GROUP group({0, 0, 100, 100});
  auto* inner = new GROUP({0, 0, 10, 10});
  auto* list = new GROUP({0, 0, 10, 10});
  // Giving a group the ID_VLIST type stops FindById from searching its children, though the list's
  // own id is still compared.
  list->type_id = ID_VLIST;
  auto* in_inner = new PROBE("i", {0, 0, 1, 1});
  auto* in_list = new PROBE("l", {0, 0, 1, 1});
  in_inner->id = 5;
  in_list->id = 6;
  inner->Add(in_inner);
  list->Add(in_list);
  group.Add(list).Add(inner);
  EXPECT_EQ(group.FindById(5), in_inner);
  EXPECT_EQ(group.FindById(6), nullptr);
  list->id = 9;
  EXPECT_EQ(group.FindById(9), list);
  group.id = 10;
  EXPECT_EQ(group.FindById(10), nullptr);  // the group itself is not compared
}

TEST_F(GroupTest, AFramedWindowGetsTheKernelsFrameWidthAndAnActivatedWindowRefocuses) {
  auto* w = new WINDOW({100, 100, 300, 200});
  auto* frame = new PROBE("frame", {0, 0, 0, 0}, WF_VISIBLE);  // not owned by the window
  auto* child = new PROBE("c", {0, 0, -10, -10});
  w->SetFrame(frame).Add(child);
  Send(w, EV_ATTACH);
  // The frame gives border width 5, so {0,0,-10,-10} becomes {105,105,115,115}; a line border
  // alone gives 1.
  EXPECT_EQ(w->border_width, 5);
  EXPECT_EQ(child->rect, (gRECT{105, 105, 115, 115}));
  WINDOW lined({0, 0, 50, 50});
  lined.flags |= WF_BORDER_LINE;
  lined.flags &= uint16_t(~OF_AUTO_DELETE);
  Send(&lined, EV_ATTACH);
  EXPECT_EQ(lined.border_width, 1);
  w->focus = child;
  probe_log.clear();
  Send(w, EV_ACTIVATE);
  // Activation first gives the focused child its focus, then relays ACTIVATE to the frame before
  // the children.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"c FOCUS", "frame ACTIVATE", "c ACTIVATE"}));
  probe_log.clear();
  delete w;
  EXPECT_EQ(probe_log, (std::vector<std::string>{"c deleted"}));  // the frame survives
  delete frame;
}

TEST_F(GroupTest, WindowRelaysToCanvasAndFrameFirstAndDeletesWhatItOwns) {
  auto* w = new WINDOW({10, 10, 110, 60});
  w->flags = WF_VISIBLE;  // not opaque: the canvas alone paints
  auto* canvas = new CANVAS(2);
  auto* frame = new PROBE("frame", {0, 0, 0, 0});
  auto* child = new PROBE("c", {0, 0, -10, -10});
  w->SetCanvas(canvas).SetFrame(frame).Add(child);
  EXPECT_EQ(canvas->parent, w);
  EXPECT_EQ(canvas->type_id, ID_CANVAS);
  // CANVAS(2) takes the scheme whose id is 2, row 1 of the table.
  EXPECT_EQ(canvas->scheme, &test_schemes[1]);
  Send(w, EV_ATTACH);
  display->Reset();
  w->Draw();
  // The canvas fills the client area (inside the frame's 5 pixels) once.
  EXPECT_EQ(display->PaintedIn({15, 15, 105, 55}), 90 * 40);
  EXPECT_EQ(display->PaintedPixels(), 90 * 40);
  // The child resolves to {15,15,25,25}, so (20,20) is painted twice and (30,30), outside it,
  // once.
  EXPECT_EQ(display->PaintsAt(20, 20), 2u);  // the child, drawn over the canvas
  EXPECT_EQ(display->PaintsAt(30, 30), 1u);
  EXPECT_EQ(display->PixelAt(50, 40), 2);
  display->Reset();
  canvas->Fill({20, 20, 30, 25});
  // Fill paints only the given rectangle: 10 by 5 = 50 pixels.
  EXPECT_EQ(display->PaintedPixels(), 50);
  probe_log.clear();
  EVENT redraw;
  redraw.code = EV_REDRAW;
  redraw.rect = {14, 14, 16, 16};
  w->HandleEvent(redraw);
  // A redraw rectangle touching the child and the frame reaches the child first and draws the
  // frame last, while deactivation below tells the frame first.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"c REDRAW", "c draw", "frame draw"}));
  probe_log.clear();
  Send(w, EV_DEACTIVATE);
  EXPECT_EQ(probe_log, (std::vector<std::string>{"frame DEACTIVATE", "c DEACTIVATE"}));
  // A new frame replaces an owned old one.
  probe_log.clear();
  w->SetFrame(new PROBE("frame2", {0, 0, 0, 0}));
  // The replaced frame had default flags and so was owned; it is deleted at once.
  EXPECT_EQ(probe_log, (std::vector<std::string>{"frame deleted"}));
  probe_log.clear();
  delete w;
  EXPECT_EQ(probe_log, (std::vector<std::string>{"frame2 deleted", "c deleted"}));
}

TEST_F(GroupTest, DumpListsTheStackBottomFirstWithDepthTextAndHiddenMarks) {
  auto* w = new WINDOW({0, 0, 200, 100});
  w->SetCanvas(new CANVAS(1));
  auto* label = new PROBE("label", {10, 10, -50, -20});
  label->text = "Total \"12\"";
  auto* inner = new GROUP({10, 40, -100, -50});
  auto* hidden = new PROBE("hidden", {0, 0, -5, -5}, WF_SENSITIVE | OF_AUTO_DELETE);
  inner->Add(hidden);
  w->Add(label).Add(inner);
  kernel->OpenWindow(w);
  auto* top = new WINDOW({300, 300, 400, 400});
  top->flags = WF_SENSITIVE | OF_AUTO_DELETE;
  kernel->OpenWindow(top);
  // Depth is two spaces per level, and rectangles are resolved: inner {10,40,-100,-50} becomes
  // 10,40,110,90, its child 10,40,15,45. Objects without WF_VISIBLE are marked hidden; the window
  // opened first is listed first.
  EXPECT_EQ(DumpWindowStack(),
            "WINDOW 0,0,200,100\n"
            "  CANVAS 0,0,0,0\n"
            "  WINDOW_OBJECT 10,10,60,30 \"Total \\\"12\\\"\"\n"
            "  GROUP 10,40,110,90\n"
            "    WINDOW_OBJECT 10,40,15,45 hidden\n"
            "WINDOW 300,300,400,400 hidden\n");
}

// A dump writes UTF-8 as it is, so that a test reads the text it expects; only control
// characters (C0, DEL and C1), bytes that are not UTF-8, quotes and backslashes are escaped.
TEST_F(GroupTest, DumpWritesUtf8AsItIsAndEscapesTheRest) {
  struct Case {
    const char* text;
    const char* dumped;
  };
  // clang-format off
  const Case cases[] = {
      {"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105", "\"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105\""},
      {"\u039A\u03B1\u03BB\u03CE\u03C2 12,50 \u20AC",       "\"\u039A\u03B1\u03BB\u03CE\u03C2 12,50 \u20AC\""},
      {"a\\b \"c\"",                                        "\"a\\\\b \\\"c\\\"\""},
      {"tab\tdel\x7F" "c1\u0085",                           "\"tab\\x09del\\x7Fc1\\xC2\\x85\""},
      {"bad\xFF" "cut\xE2\x82",                             "\"bad\\xFFcut\\xE2\\x82\""},
      {"surrogate\xED\xA0\x80",                             "\"surrogate\\xED\\xA0\\x80\""},
  };
  // clang-format on
  for (const auto& c : cases) {
    PROBE label("label", {0, 0, 10, 10});
    label.text = c.text;
    std::string out;
    // Depth 0 gives no indentation, so each line is the type, the rectangle and the quoted text.
    DumpObject(out, &label, 0);
    EXPECT_EQ(out, std::string("WINDOW_OBJECT 0,0,10,10 ") + c.dumped + "\n") << c.text;
  }
}

}  // namespace
