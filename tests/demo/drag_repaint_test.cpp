// Drags, presses and the repaint check on the real program, in process: the demonstration started
// headless at a chosen screen size, pointer events sent through the kernel's routing onto the
// real window stack, and after each gesture the screen compared with a full repaint of the stack
// (CheckRepaint). A screenshot of a failing case goes to the scratch directory's parent as
// qor_drag_<test>.png, for a look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/startup.h"
#include "qor/app/repaint_check.h"
#include "qor/app/script.h"
#include "qor/kit/surface.h"
#include "qor/platform/host.h"
#include "qor/window/dump.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/dump_reader.h"
#include "tests/support/pointer.h"

namespace {

class DragRepaint : public ::testing::Test {
 protected:
  void TearDown() override { Stop(); }

  // The program on a screen of `size` ("WxH"), on the virtual clock, with nothing scripted.
  void Start(const std::string& size) {
    Stop();
    const fs::path script = scratch / "empty.script";
    WriteFile(script, "# driven by the test\n");
    ARGS args({"qordemo", "-headless", "-size=" + size, "-script=" + script.string(), "MOUSE=ELO"});
    ASSERT_EQ(StartUp(args.argc(), args.argv(), program), STARTUP_READY) << size;
    started = true;
    program.runner->Uninstall();
    Settle();
  }
  void Stop() {
    if (started) ShutDown(program);
    started = false;
  }
  KERNEL& Kernel() { return *program.kernel; }
  void Settle() { ::Settle(Kernel()); }
  void Pointer(int x, int y, int16_t value) {
    SendPointer(Kernel(), PointerEvent(EV_POINTER_BUTTON, value, int16_t(x), int16_t(y)));
  }
  void Tap(int x, int y) {
    Pointer(x, y, 1);
    Pointer(x, y, 0);
  }
  // Press, one move while pressed, release there.
  void Drag(int x, int y, int to_x, int to_y) {
    Pointer(x, y, 1);
    Pointer(to_x, to_y, 1);
    Pointer(to_x, to_y, 0);
  }
  // Time passes tick by tick, the loop running in each.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      HostAdvanceTicks(1);
      Settle();
    }
  }
  WINDOW* Top() { return Kernel().windows.At(int16_t(Kernel().windows.Count() - 1)); }
  // The title bar's middle row, at its first column on the screen.
  static std::pair<int, int> TitleOf(const WINDOW* w) {
    return {std::max<int>(w->rect.left, 0) + 8, w->rect.top + 17};
  }
  void ExpectRepaintMatches(const std::string& what) {
    const REPAINT_REPORT report = CheckRepaint();
    ASSERT_TRUE(report.checked) << what;
    EXPECT_EQ(report.differing, 0) << what << ": " << report.Describe() << "\n"
                                   << DumpWindowStack();
  }
  // Every object of the stack has a width and a height of at least 0.
  static void ExpectNoNegativeSizes(const std::string& what) {
    for (const DUMP_LINE& d : ParseDump(DumpWindowStack())) {
      EXPECT_GE(d.rect.right, d.rect.left) << what << ": " << d.line;
      EXPECT_GE(d.rect.bottom, d.rect.top) << what << ": " << d.line;
    }
  }

  SCRATCH scratch;
  QOR_PROGRAM program;
  bool started = false;
};

// The check itself: a planted pixel is found, with its place and both colours.
TEST_F(DragRepaint, TheCheckFindsAStrayPixel) {
  Start("640x480");
  ExpectRepaintMatches("at the start");
  uint8_t& pixel = kit_surface->Row(200)[300];
  const uint8_t was = pixel;
  pixel = uint8_t(was ^ 5);
  const REPAINT_REPORT report = CheckRepaint();
  ASSERT_TRUE(report.checked);
  EXPECT_EQ(report.differing, 1);
  ASSERT_EQ(report.first.size(), 1u);
  EXPECT_EQ(report.first[0].x, 300);
  EXPECT_EQ(report.first[0].y, 200);
  EXPECT_EQ(report.first[0].screen, was ^ 5);
  EXPECT_EQ(report.first[0].repaint, was);
  EXPECT_NE(report.Describe().find("300,200 screen"), std::string::npos) << report.Describe();
  pixel = was;
}

// On screens narrower than the main window its title bar sticks out on both sides; a drag moves
// it so that its left edge comes onto the screen. Nothing may be copied from off the screen,
// what comes into view is painted, and no child is left with a negative width.
TEST_F(DragRepaint, DragsOfAWindowWiderThanTheScreen) {
  for (const char* size : {"64x480", "64x64", "70x480", "88x480", "101x480", "120x480"}) {
    Start(size);
    WINDOW* main = Top();
    const auto [x, y] = TitleOf(main);
    Drag(x, y, x + 10, y + 5);
    ExpectRepaintMatches(std::string(size) + " after a drag right");
    ExpectNoNegativeSizes(size);
    const auto [x2, y2] = TitleOf(main);
    Drag(x2, y2, x2 - 7, y2 + 3);
    ExpectRepaintMatches(std::string(size) + " after a drag left");
    ExpectNoNegativeSizes(size);
  }
}

// After a drag by offsets that are not multiples of 8 the patterned areas (option buttons, the
// desktop colours' swatches, the fields) line up with what a repaint draws.
TEST_F(DragRepaint, DragsByOddOffsetsKeepPatternsInStep) {
  Start("640x480");
  const auto [mx, my] = TitleOf(Top());
  Drag(mx, my, mx + 13, my + 7);
  ExpectRepaintMatches("the main window by 13, 7");
  Tap(258, 203);  // Desktop colours, moved along with the main window
  ASSERT_EQ(Kernel().windows.Count(), 3);
  const auto [dx, dy] = TitleOf(Top());
  Drag(dx + 100, dy, dx + 87, dy + 5);
  ExpectRepaintMatches("the desktop colours by -13, 5");
  Drag(dx + 87, dy + 5, dx + 90, dy - 20);
  ExpectRepaintMatches("the desktop colours by 3, -25");
  Drag(dx + 90, dy - 20, dx + 98, dy - 12);
  ExpectRepaintMatches("the desktop colours by 8, 8");
}

// The triangle buttons that do not sink mark a press with a dotted outline and take it away on
// the release: the caption is as it was.
TEST_F(DragRepaint, TrianglePressesLeaveNoTrace) {
  Start("640x480");
  Tap(395, 121);  // Buttons
  ASSERT_EQ(Kernel().windows.Count(), 3);
  const gRECT area{420, 119, 475, 244};
  std::vector<uint8_t> before;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) before.push_back(kit_surface->PixelAt(x, y));
  Tap(440, 150);  // Left
  ExpectRepaintMatches("after Left");
  Tap(440, 210);  // Right
  ExpectRepaintMatches("after Right");
  int differing = 0;
  size_t i = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      differing += kit_surface->PixelAt(x, y) != before[i++];
  EXPECT_EQ(differing, 0);
}

// The triangles' captions reach past their buttons' rectangles: a repaint of a strip beside a
// triangle, which meets only its caption, draws the caption again.
TEST_F(DragRepaint, ARepaintBesideATriangleDrawsItsCaption) {
  Start("640x480");
  Tap(395, 121);  // Buttons
  ASSERT_EQ(Kernel().windows.Count(), 3);
  for (const gRECT triangle : {gRECT{425, 124, 470, 179}, gRECT{425, 184, 470, 239}}) {
    for (const gRECT strip : {gRECT{405, triangle.top, triangle.left, triangle.bottom},
                              gRECT{triangle.right, triangle.top, 490, triangle.bottom}}) {
      for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x) kit_surface->Row(int16_t(y))[x] ^= 5;
      Kernel().RedrawArea(&strip, nullptr, 1, DEPTH_ALL);
      ExpectRepaintMatches("a strip from " + std::to_string(strip.left) + "," +
                           std::to_string(strip.top));
    }
  }
}

// The drag outline is held over the digital clock while it ticks, then the finger goes back to
// where it started and lifts: the clock shows no trace of the outline.
TEST_F(DragRepaint, AnOutlineHeldOverATickingClock) {
  Start("640x480");
  Tap(395, 196);  // Clocks
  ASSERT_EQ(Kernel().windows.Count(), 3);
  const auto [x, y] = TitleOf(Top());
  Pointer(x, y, 1);
  Pointer(x + 3, y + 11, 1);
  ASSERT_TRUE(Kernel().dragging);
  Ticks(40);
  ExpectRepaintMatches("while the outline is held");
  Pointer(x, y, 1);
  Pointer(x, y, 0);
  ExpectRepaintMatches("after the release");
}

}  // namespace
