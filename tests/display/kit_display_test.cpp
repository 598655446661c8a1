// KIT_DISPLAY: the display contracts, read straight from the surface.

#include "qor/display/kit_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "qor/input/mouse_device.h"
#include "qor/kit/driver.h"
#include "qor/kit/font.h"
#include "qor/kit/kit.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/scratch.h"
#include "tools/gallery/pictures.h"

using namespace qor;

namespace {

// Writes the bytes in binary mode, replacing any file at the path; an empty vector leaves an empty
// file.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A pointer device that only records what the display asks of it.
class RECORDING_MOUSE : public MOUSE_DEVICE {
 public:
  int16_t HandleEvent(EVENT&) override { return 0; }
  // Every show or hide call is recorded in order, so a test can count how many times the display
  // hid the pointer (0).
  void ShowPointer(int16_t show) override { shows.push_back(show); }
  // Rectangles are recorded in call order, for comparison with a whole expected list.
  void ProtectRect(const gRECT& rect) override { protects.push_back(rect); }
  std::vector<int16_t> shows;
  std::vector<gRECT> protects;
};

// A host whose Present does nothing and whose Wait only records the milliseconds asked for, so
// zooms run without any real delay.
class RECORDING_HOST : public KIT_HOST {
 public:
  void Present() override {}
  void Wait(int ms) override { waits.push_back(ms); }
  std::vector<int> waits;
};

const SCHEME RAISED = {1, 15, 8, 7, 0, 0, 1};  // white light, dark grey shadow, grey fill

// Each test gets a new KIT_DISPLAY over the fixture's surface. The display is deleted before the
// fixture tears the surface down.
class KitDisplayTest : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    display = new KIT_DISPLAY(KIT_ON_SURFACE{&surface});
  }
  void TearDown() override {
    delete display;
    SurfaceFixture::TearDown();
  }

  void Clear(int color) {
    // Assumes one byte per pixel on a 640 by 480 surface, as the memset of 640 bytes per row
    // shows.
    for (int y = 0; y < 480; ++y) std::memset(surface.Row(int16_t(y)), color, 640);
  }

  KIT_DISPLAY* display = nullptr;
};

}  // namespace

// On a 640 by 480 surface, max_x and max_y are the last pixel (639, 479), while screen's right and
// bottom lie one beyond. The style and raster constants are pinned because callers pass them as
// plain numbers.
TEST_F(KitDisplayTest, ConstructionPublishesTheScreenAndTheCodes) {
  EXPECT_EQ(display->ready, 1);
  EXPECT_EQ(display->init_result, 0);
  EXPECT_EQ(display->max_x, 639);
  EXPECT_EQ(display->max_y, 479);
  EXPECT_EQ(display->color_count, 16);
  EXPECT_DOUBLE_EQ(display->aspect, 1.0);
  EXPECT_EQ(display->default_char_width, 8);
  EXPECT_EQ(display->default_char_height, 8);
  EXPECT_EQ(display->char_width, 8);
  EXPECT_EQ(display->char_height, 8);
  EXPECT_EQ(display->current_font, -1);
  EXPECT_EQ(display->screen, (gRECT{0, 0, 640, 480}));
  EXPECT_EQ(display->kit_screen.right, 640);
  EXPECT_EQ(display->kit_screen.bottom, 480);
  EXPECT_EQ(display->mouse, nullptr);
  EXPECT_EQ(PATTERN_SOLID, 1);
  EXPECT_EQ(LINE_SOLID, 0);
  EXPECT_EQ(LINE_DOTTED, 4);
  EXPECT_EQ(LINE_THIN, 0);
  EXPECT_EQ(LINE_THICK, 3);
  EXPECT_EQ(RASTER_REPLACE, 0);
  EXPECT_EQ(RASTER_XOR, 2);
}

// Both failures leave ready at 0 with a non-zero init_result, and kit_surface stays null, so a
// failed start holds no graphics surface. The test's surface is put back at the end.
TEST_F(KitDisplayTest, AFailedStartLeavesTheDisplayNotReady) {
  KIT_SURFACE* mine = kit_surface;
  kit_surface = nullptr;
  {
    KIT_DISPLAY none(KIT_ON_SURFACE{nullptr});
    EXPECT_EQ(none.ready, 0);
    EXPECT_NE(none.init_result, 0);
    EXPECT_EQ(none.max_x, 0);
    EXPECT_EQ(none.current_font, -1);
    EXPECT_EQ(LINE_THICK, 3);
  }
  {
    KIT_DISPLAY bad(int16_t(99));  // no such display driver
    EXPECT_EQ(bad.ready, 0);
    EXPECT_NE(bad.init_result, 0);
  }
  EXPECT_EQ(kit_surface, nullptr);
  kit_surface = mine;
}

TEST_F(KitDisplayTest, SetFontZeroAfterConstructionSelectsTheBuiltInFont) {
  // The sizes are zeroed first so that the 8 by 8 values below can only have come from SetFont.
  display->char_width = display->char_height = 0;
  display->SetFont(0);
  EXPECT_EQ(display->current_font, 0);
  EXPECT_EQ(display->char_width, 8);
  EXPECT_EQ(display->char_height, 8);
  EXPECT_EQ(display->shadow_offset, 0);
  EXPECT_EQ(display->TextWidth("abc"), 24);
  // Any number that is not loaded is the built-in font too.
  display->SetFont(7);
  EXPECT_EQ(display->current_font, 0);
  EXPECT_EQ(display->FontHeight(7), 8);
  EXPECT_EQ(display->FontWidth(-3), 8);
}

// LoadFont numbers fonts from 1 in load order, while fonts is indexed from 0, so font i + 1 is
// fonts.At(i). The width is compared with the little-endian 16-bit value in bytes 86 and 87 of the
// file.
TEST_F(KitDisplayTest, TheDemoFontsLoadInOrderWithTheirMetrics) {
  const struct {
    const char* name;
    int16_t height;
  } fonts[] = {{"SYSTEM96.FNT", 24}, {"SYSTEM64.FNT", 16}, {"SYSTEM72.FNT", 18}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(display->LoadFont(BuildPath(fonts[i].name).c_str(), 128, 0), i + 1);
    std::vector<uint8_t> file = ReadFile(BuildPath(fonts[i].name));
    const FONT_STRUCT& f = display->fonts.At(int16_t(i));
    EXPECT_EQ(f.from_file, 1);
    EXPECT_EQ(f.height, fonts[i].height);
    EXPECT_EQ(f.width, file[86] | (file[87] << 8));
    EXPECT_EQ(f.size, file.size());
    EXPECT_EQ(f.face, 128);
    EXPECT_EQ(display->FontHeight(int16_t(i + 1)), fonts[i].height);
  }
  display->SetFont(2);
  EXPECT_EQ(display->current_font, 2);
  EXPECT_EQ(display->char_height, 16);
  EXPECT_EQ(display->TextHeight("ignored"), 16);
  EXPECT_LT(display->TextWidth("iii"), display->TextWidth("WWW"));
  // A null text measures 0 wide.
  EXPECT_EQ(display->TextWidth(nullptr), 0);
}

// LoadFont never reuses a number: the same file loaded twice gets 1 and then 2, and both measure
// text alike.
TEST_F(KitDisplayTest, LoadingTheSameFileTwiceGivesTwoNumbersWithTheSameMetrics) {
  const std::string path = BuildPath("SYSTEM72.FNT");
  int16_t a = display->LoadFont(path.c_str(), 128, 0);
  int16_t b = display->LoadFont(path.c_str(), 128, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(display->FontHeight(a), display->FontHeight(b));
  EXPECT_EQ(display->FontWidth(a), display->FontWidth(b));
  display->SetFont(a);
  int16_t wa = display->TextWidth("Same metrics");
  display->SetFont(b);
  EXPECT_EQ(display->TextWidth("Same metrics"), wa);
}

// A font's fallbacks draw what it lacks: SYSTEM64 is cut down to ASCII here, and SYSTEM72
// chained behind it gives the euro sign and the Greek letters, on the same baseline.
TEST_F(KitDisplayTest, ChainedFontsDrawTheCharactersAFontLacks) {
  const std::string dir = testing::TempDir();
  const std::string ascii = dir + "ascii_only.FNT";
  const std::string command = BuildPath("mkfont") + " --ranges=ascii " +
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 18 " + ascii;
  // Builds an ASCII-only font with the mkfont tool; the test needs that tool and the DejaVu Sans
  // file to be present.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const int16_t small = display->LoadFont(ascii.c_str(), 128, 0);
  const int16_t full = display->LoadFont(BuildPath("SYSTEM72.FNT").c_str(), 128, 0);
  // The file is removed right after loading, so all drawing below depends only on what LoadFont
  // read.
  std::remove(ascii.c_str());
  ASSERT_EQ(small, 1);
  ASSERT_EQ(full, 2);
  SCHEME black{1, 0, 0, 0, 0, 0, 1};
  // Clears to black, draws in colour 15 with the font small, and returns the top-left 200 by 40
  // pixels for comparison.
  auto draw = [&](const char* text) {
    display->FillRect(Whole(), &black);
    display->SetColor(15);
    display->DrawText(10, 10, text, small);
    return Snapshot(gRECT{0, 0, 200, 40});
  };
  const auto question = draw("?");
  EXPECT_EQ(draw("\u20AC"), question) << "not in the font: its default character";
  // ChainFont returns 1 when the chain is made; after that the euro sign no longer draws as the
  // default character.
  EXPECT_EQ(display->ChainFont(small, full), 1);
  EXPECT_NE(draw("\u20AC"), question);
  display->SetFont(full);
  const int16_t euro_width = display->TextWidth("\u20AC\u03A9");
  const auto from_full = [&] {
    display->FillRect(Whole(), &black);
    display->SetColor(15);
    display->DrawText(10, 10, "\u20AC\u03A9", full);
    return Snapshot(gRECT{0, 0, 200, 40});
  }();
  // Characters drawn through the chain come out pixel for pixel like drawing them with SYSTEM72
  // itself.
  EXPECT_EQ(draw("\u20AC\u03A9"), from_full) << "the same cells: the glyphs are SYSTEM72's";
  display->SetFont(small);
  // Measuring through the chain gives the fallback's widths.
  EXPECT_EQ(display->TextWidth("\u20AC\u03A9"), euro_width);
  // Chains that cannot be made.
  EXPECT_EQ(display->ChainFont(small, small), 0);
  EXPECT_EQ(display->ChainFont(small, 3), 0);
  EXPECT_EQ(display->ChainFont(0, full), 0);
  EXPECT_EQ(display->ChainFont(small, full), 1) << "already chained";
}

// Every damaged or missing file returns 0 and adds nothing to fonts. A good copy then loads as 1,
// which shows the failures used up no numbers.
TEST_F(KitDisplayTest, LoadFontRefusesEveryBadFileWithZero) {
  const std::vector<uint8_t> good = ReadFile(BuildPath("SYSTEM64.FNT"));
  ASSERT_GT(good.size(), 100u);
  const SCRATCH_FOLDER scratch("qor_fonts");
  const std::string dir = scratch.dir.string() + "/";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty.FNT", {}});
  cases.push_back({"short.FNT", std::vector<uint8_t>(good.begin(), good.begin() + 80)});
  cases.push_back({"truncated.FNT", std::vector<uint8_t>(good.begin(), good.end() - 10)});
  std::vector<uint8_t> big = good;
  // The file is padded with zeros to one byte more than KIT_FNT_MAX_UNICODE_SIZE.
  big.resize(KIT_FNT_MAX_UNICODE_SIZE + 1, 0);
  cases.push_back({"toolong.FNT", big});
  std::vector<uint8_t> sig = good;
  sig[1] = 'X';
  cases.push_back({"signature.FNT", sig});
  std::vector<uint8_t> offsets = good;
  offsets[KIT_FNT_AT_BITMAPS32] = 0xF0;
  offsets[KIT_FNT_AT_BITMAPS32 + 1] = 0xFF;
  cases.push_back({"offsets.FNT", offsets});
  std::vector<uint8_t> height = good;
  height[KIT_FNT_AT_HEIGHT] = 200;
  cases.push_back({"height.FNT", height});
  for (const auto& c : cases) {
    const std::string path = dir + c.name;
    WriteFile(path, c.bytes);
    EXPECT_EQ(display->LoadFont(path.c_str(), 128, 0), 0) << c.name;
    std::remove(path.c_str());
  }
  EXPECT_EQ(display->LoadFont((dir + "missing.FNT").c_str(), 128, 0), 0);
  // A directory path is refused like a missing file.
  EXPECT_EQ(display->LoadFont(dir.c_str(), 128, 0), 0) << "a directory";
  EXPECT_EQ(display->LoadFont(nullptr, 128, 0), 0);
  EXPECT_EQ(display->fonts.Count(), 0);
  // A sound copy still loads.
  const std::string copy = dir + "good.FNT";
  WriteFile(copy, good);
  EXPECT_EQ(display->LoadFont(copy.c_str(), 128, 0), 1);
  std::remove(copy.c_str());
}

TEST_F(KitDisplayTest, AFontWithShadowTwoDrawsTheTextTwice) {
  const std::string path = BuildPath("SYSTEM96.FNT");
  int16_t plain = display->LoadFont(path.c_str(), 128, 0);
  // The last argument, 2, gives this second load a shadow offset of 2.
  int16_t shadowed = display->LoadFont(path.c_str(), 128, 2);
  Clear(7);
  display->SetColor(15);
  display->DrawText(20, 20, "Shadow", plain);
  std::vector<uint8_t> without = Snapshot();
  // The plain draw leaves no colour 0 pixels, so any 0 later must come from the shadow.
  EXPECT_EQ(Count(0), 0);
  Clear(7);
  display->SetColor(15);
  display->DrawText(20, 20, "Shadow", shadowed);
  EXPECT_EQ(display->shadow_offset, 2);
  EXPECT_GT(Count(0), 0);
  // The text itself is where it was; the shadow is the same glyphs 2 pixels right and down.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) {
      bool text = without[size_t(y) * 640 + x] == 15;
      bool shadow_below = y >= 2 && x >= 2 && without[size_t(y - 2) * 640 + x - 2] == 15;
      // Text is drawn over its shadow: a text pixel stays 15 even where a shadow would fall, and
      // background 7 remains only where neither lands.
      ASSERT_EQ(PixelAt(x, y), text ? 15 : shadow_below ? 0 : 7) << x << "," << y;
    }
}

TEST_F(KitDisplayTest, DrawTextLengthRulesAndTheCallersTextIsUnchanged) {
  RECORDING_MOUSE mouse;
  mouse.pointer_shown = 1;
  display->mouse = &mouse;
  display->SetColor(14);
  char text[] = "Length";
  const std::string copy = text;
  // With length 0 no ink is drawn, but a box is still protected. Its right and bottom are one past
  // the text: 10 + 0 + 1 = 11 and 10 + 8 + 1 = 19.
  display->DrawText(10, 10, text, 0, 0);
  EXPECT_EQ(Count(14), 0);
  ASSERT_EQ(mouse.protects.size(), 1u) << "length 0 still protects the pointer box";
  EXPECT_EQ(mouse.protects[0], (gRECT{10, 10, 11, 19}));
  // A length past the end of the string draws the whole string, the same as passing no length.
  display->DrawText(10, 10, text, 0, 99);
  std::vector<uint8_t> longer = Snapshot();
  Clear(0);
  display->DrawText(10, 10, text, 0);
  EXPECT_EQ(Snapshot(), longer);
  Clear(0);
  // Length 3 draws only "Len", 3 × 8 = 24 pixels, so no ink reaches column 34 and the protected
  // box ends at 10 + 24 + 1 = 35.
  display->DrawText(10, 10, text, 0, 3);
  EXPECT_GT(Count(14, {10, 10, 34, 18}), 0);
  EXPECT_EQ(Count(14, {34, 0, 640, 480}), 0);
  EXPECT_EQ(copy, text);
  EXPECT_EQ(mouse.protects.back(), (gRECT{10, 10, 35, 19}));
  // A text that is not terminated is read no further than its length.
  const char unterminated[3] = {'a', 'b', 'c'};
  // The array has no terminator, so the length alone must stop the read.
  display->DrawText(10, 30, unterminated, 0, 3);
  display->mouse = nullptr;
}

TEST_F(KitDisplayTest, TextInAWindowStaysInsideItsRegions) {
  WINDOW window(gRECT{0, 0, 640, 480});
  window.regions.Append(gRECT{0, 0, 60, 480});
  window.regions.Append(gRECT{100, 0, 640, 480});
  Clear(0);
  display->SetColor(15);
  // The text spans columns 20 to 180, so it crosses both regions and the 60 to 100 gap between
  // them.
  display->DrawTextIn(&window, 20, 50, "MMMMMMMMMMMMMMMMMMMM", 0);  // 160 pixels wide
  EXPECT_GT(Count(15, {20, 50, 60, 58}), 0);
  EXPECT_GT(Count(15, {100, 50, 180, 58}), 0);
  EXPECT_EQ(Count(15, {60, 0, 100, 480}), 0);
  // Drawing afterwards is no longer confined to the last region.
  display->FillRect(gRECT{60, 0, 100, 10}, &RAISED);
  // The clip set for the window's regions is released after DrawTextIn: the RAISED fill covers all
  // 40 × 10 = 400 gap pixels with colour 7.
  EXPECT_EQ(Count(7, {60, 0, 100, 10}), 400);
  // No regions: nothing. An explicit clip wins over the window.
  Clear(0);
  WINDOW hidden(gRECT{0, 0, 640, 480});
  display->DrawTextIn(&hidden, 20, 50, "Hidden", 0);
  display->FillRectIn(&hidden, gRECT{0, 0, 640, 480}, &RAISED);
  display->DrawLineIn(&hidden, 0, 0, 639, 479, 15);
  // With no regions, text, fills and lines all draw nothing, and every pixel stays 0.
  EXPECT_EQ(Count(0), 640 * 480);
  display->PushClip(gRECT{0, 0, 320, 480});
  display->DrawTextIn(&hidden, 20, 50, "Clip", 0);
  // A pushed clip replaces the window's empty region list, so the text appears.
  EXPECT_GT(Count(15), 0);
  display->PopClip();
}

TEST_F(KitDisplayTest, FillsAndLinesInAWindowStayInsideItsRegions) {
  WINDOW window(gRECT{0, 0, 640, 480});
  window.regions.Append(gRECT{10, 10, 50, 50});
  window.regions.Append(gRECT{200, 10, 260, 50});
  Clear(0);
  display->FillRectIn(&window, gRECT{0, 0, 640, 100}, &RAISED);
  // Both regions lie inside the fill, giving 40 × 40 + 60 × 40 pixels; the line at row 20 crosses
  // them for 40 + 60 pixels.
  EXPECT_EQ(Count(7), 40 * 40 + 60 * 40);
  display->DrawLineIn(&window, 0, 20, 639, 20, 12);
  EXPECT_EQ(Count(12), 40 + 60);
}

// Under an explicit clip, fills and lines stay inside it whether or not they name a window: the
// clip wins over a window's regions, and without a window it is the only limit.
TEST_F(KitDisplayTest, FillsAndLinesStayInsideAnExplicitClip) {
  WINDOW hidden(gRECT{0, 0, 640, 480});  // no regions
  WINDOW split(gRECT{0, 0, 640, 480});
  split.regions.Append(gRECT{0, 0, 60, 480});
  split.regions.Append(gRECT{100, 0, 640, 480});
  const gRECT clip{40, 20, 140, 70};
  struct Case {
    const char* name;
    std::function<void()> draw;
    // The 100 × 50 clip holds 5000 pixels. A line at row 30 gives 100, the column at x = 90 over
    // rows 20 to 69 gives 50, and the diagonal x = y inside both spans, 40 to 69, gives 30.
    int32_t want;  // pixels of colour 7 or 12 inside the clip; none may be outside
  };
  const Case cases[] = {
      {"fill",
       [&] {
         display->FillRect(gRECT{0, 0, 640, 480}, &RAISED);
       },
       100 * 50},
      {"fill, window without regions",
       [&] {
         display->FillRectIn(&hidden, gRECT{0, 0, 640, 480}, &RAISED);
       },
       100 * 50},
      {"fill, window with regions",
       [&] {
         display->FillRectIn(&split, gRECT{0, 0, 640, 480}, &RAISED);
       },
       100 * 50},
      {"line", [&] { display->DrawLine(0, 30, 639, 30, 12); }, 100},
      {"line, window without regions", [&] { display->DrawLineIn(&hidden, 0, 30, 639, 30, 12); },
       100},
      {"steep line", [&] { display->DrawLine(90, 0, 90, 479, 12); }, 50},
      {"diagonal", [&] { display->DrawLine(0, 0, 479, 479, 12); }, 30},  // (40,40)..(69,69)
  };
  for (const Case& c : cases) {
    Clear(0);
    display->PushClip(clip);
    c.draw();
    display->PopClip();
    // The count inside the clip is its area minus the pixels still 0 there. The next check
    // requires every pixel outside the clip to remain 0.
    const int32_t inside = 100 * 50 - Count(0, clip);
    EXPECT_EQ(inside, c.want) << c.name;
    EXPECT_EQ(Count(0), 640 * 480 - inside) << c.name << ": drawn outside the clip";
  }
}

TEST_F(KitDisplayTest, ClipStackRules) {
  // PopClip returns 1 when a clip is still left after the pop and 0 when the stack ends empty or
  // already was empty.
  EXPECT_EQ(display->PopClip(), 0) << "harmless on an empty stack";
  display->PushClip(gRECT{10, 10, 100, 100});
  EXPECT_EQ(display->clip_active, 1);
  EXPECT_NE(display->PushClipIntersect(gRECT{50, 50, 200, 200}), 0);
  EXPECT_EQ(display->clip_stack.Count(), 2);
  // The pushed clip is the intersection of {10,10,100,100} and {50,50,200,200}, so the fill below
  // covers 50 × 50.
  EXPECT_EQ(display->clip_stack.At(1), (gRECT{50, 50, 100, 100}));
  // A rectangle that does not meet the top clip returns 0 and leaves the stack as it was.
  EXPECT_EQ(display->PushClipIntersect(gRECT{300, 300, 400, 400}), 0);
  EXPECT_EQ(display->clip_stack.Count(), 2) << "nothing pushed";
  Clear(0);
  display->FillRect(gRECT{0, 0, 640, 480}, &RAISED);
  EXPECT_EQ(Count(7), 50 * 50);
  EXPECT_EQ(display->PopClip(), 1);
  Clear(0);
  display->FillRect(gRECT{0, 0, 640, 480}, &RAISED);
  EXPECT_EQ(Count(7), 90 * 90);
  EXPECT_EQ(display->PopClip(), 0);
  EXPECT_EQ(display->clip_active, 0);
  Clear(0);
  display->FillRect(gRECT{0, 0, 640, 480}, &RAISED);
  EXPECT_EQ(Count(7), 640 * 480);
  // On an empty stack the rect itself is pushed.
  EXPECT_NE(display->PushClipIntersect(gRECT{1, 2, 3, 4}), 0);
  EXPECT_EQ(display->clip_stack.Count(), 1);
  display->PopClip();
}

TEST_F(KitDisplayTest, BevelRingsAreLightTopLeftAndDarkBottomRight) {
  const gRECT r{100, 100, 140, 130};
  for (int16_t sunken : {0, 1}) {
    Clear(0);
    // Each ring takes one pixel from every edge, so width 2 on the 40 × 30 rect leaves the inner
    // 36 × 26 untouched. Sunken swaps the light and dark colours.
    display->DrawBevel(r, &RAISED, 2, sunken);
    int light = sunken ? 8 : 15, dark = sunken ? 15 : 8;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(PixelAt(120, 100 + i), light) << "top ring " << i;
      EXPECT_EQ(PixelAt(100 + i, 115), light) << "left ring " << i;
      EXPECT_EQ(PixelAt(139 - i, 115), dark) << "right ring " << i;
      EXPECT_EQ(PixelAt(120, 129 - i), dark) << "bottom ring " << i;
    }
    EXPECT_EQ(PixelAt(102, 102), 0) << "inside the rings";
    EXPECT_EQ(Count(0, {100, 100, 140, 130}), 36 * 26);
    // Counting zeros over the whole screen shows that nothing outside the rect changed either.
    EXPECT_EQ(Count(0), 640 * 480 - 40 * 30 + 36 * 26);
  }
  Clear(0);
  display->DrawBevel(r, &RAISED, 0, 0);
  EXPECT_EQ(Count(0), 640 * 480) << "width 0 draws nothing";
}

TEST_F(KitDisplayTest, GrooveOfWidthOneIsADarkOutline) {
  Clear(0);
  display->DrawGroove(gRECT{10, 10, 50, 40}, &RAISED, 1);
  // With width 1 the groove is just the dark outline, 2 × 40 + 2 × 28 = 136 pixels, with the
  // inside left empty.
  EXPECT_EQ(Count(8), 2 * 40 + 2 * 28);
  EXPECT_EQ(Count(8, {11, 11, 49, 39}), 0);
  EXPECT_EQ(PixelAt(10, 10), 8);
  EXPECT_EQ(PixelAt(49, 39), 8);
  // Wider: light outside top-left and inside bottom-right, dark the other way, the band between.
  Clear(0);
  display->DrawGroove(gRECT{100, 100, 160, 150}, &RAISED, 5);
  EXPECT_EQ(PixelAt(130, 100), 15) << "outer top";
  EXPECT_EQ(PixelAt(130, 104), 8) << "inner top";
  EXPECT_EQ(PixelAt(130, 102), 7) << "band";
  EXPECT_EQ(PixelAt(159, 120), 8) << "outer right";
  EXPECT_EQ(PixelAt(155, 120), 15) << "inner right";
  EXPECT_EQ(PixelAt(130, 125), 0) << "inside is left alone";
}

TEST_F(KitDisplayTest, DoubleBevelFollowsItsLineList) {
  Clear(0);
  // Checks one point per line: the outer edges, the light outline inset by 2, the dark line inset
  // by 4, and the untouched inside.
  display->DrawDoubleBevel(gRECT{10, 10, 60, 50}, &RAISED);
  EXPECT_EQ(PixelAt(30, 10), 15);  // outer top
  EXPECT_EQ(PixelAt(59, 30), 8);   // outer right
  EXPECT_EQ(PixelAt(30, 49), 8);   // outer bottom
  EXPECT_EQ(PixelAt(30, 12), 15);  // the outline at inset 2
  EXPECT_EQ(PixelAt(30, 14), 8);   // inner dark top
  EXPECT_EQ(PixelAt(30, 20), 0);   // inside untouched
}

TEST_F(KitDisplayTest, FocusFrameDrawnTwiceRestoresTheScreen) {
  display->FillRect(gRECT{0, 0, 640, 480}, &RAISED);
  const SCHEME desk = {11, 15, 8, 3, 0, 0, 24};
  display->FillRect(gRECT{50, 50, 300, 200}, &desk);
  std::vector<uint8_t> before = Snapshot();
  for (int16_t width : {1, 2, 3}) {
    // The frame is drawn by inverting, so a second identical call must bring back the earlier
    // pixels exactly.
    display->DrawFocusFrame(gRECT{40, 40, 200, 150}, width);
    EXPECT_NE(Snapshot(), before) << width;
    display->DrawFocusFrame(gRECT{40, 40, 200, 150}, width);
    EXPECT_EQ(Snapshot(), before) << width;
  }
  // Width 1: a dotted outline on columns L and R-1, rows T and B-1.
  Clear(0);
  display->DrawFocusFrame(gRECT{10, 10, 31, 21}, 1);
  EXPECT_EQ(PixelAt(10, 10), 15);
  EXPECT_EQ(PixelAt(11, 10), 0);
  EXPECT_EQ(PixelAt(12, 10), 15);
  EXPECT_EQ(Count(15, {11, 11, 30, 20}), 0);
  // The ring of {10,10,31,21} has (30 − 10) × 2 + (20 − 10) × 2 = 60 points, and every other one
  // is set.
  EXPECT_EQ(Count(15), 30);  // every other pixel of the 60-pixel ring
  // After the frame, the raster op, dash and pen width are back at replace, solid and 1.
  EXPECT_EQ(KitState().raster_op, KIT_OP_REPLACE);
  EXPECT_EQ(KitState().dash, KIT_DASH_SOLID);
  EXPECT_EQ(KitState().pen_width, 1);
}

TEST_F(KitDisplayTest, ZoomAnimatesOutlinesAndErasesThem) {
  RECORDING_MOUSE mouse;
  mouse.pointer_shown = 1;
  display->mouse = &mouse;
  RECORDING_HOST host;
  kit_host = &host;
  display->FillRect(gRECT{0, 0, 640, 480}, &RAISED);
  std::vector<uint8_t> before = Snapshot();
  // With zoom_steps 0 the zoom does nothing at all: no pixels, no pointer hide and no waits.
  display->zoom_steps = 0;
  display->ZoomRect(gRECT{10, 10, 20, 20}, gRECT{100, 100, 400, 300});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(mouse.shows.empty()) << "zoom_steps 0 leaves the pointer alone";
  EXPECT_TRUE(host.waits.empty());
  display->zoom_steps = 4;
  display->ZoomRect(gRECT{10, 10, 20, 20}, gRECT{100, 100, 400, 300});
  EXPECT_EQ(Snapshot(), before) << "the second pass erases the first";
  EXPECT_EQ(mouse.shows, std::vector<int16_t>{0});
  // With 4 steps, 5 frames are drawn and then erased, so 2 × (4 + 1) = 10 waits of 5 ms each, with
  // a single pointer hide around them.
  EXPECT_EQ(host.waits, std::vector<int>(10, 5));
  display->mouse = nullptr;
}

// Each frame of the zoom is the one-pixel outline through (left, top) and (right, bottom), the
// corners moving from `from` to one pixel beyond `to` (right + 1, bottom + 1) with t = j / n,
// each product truncated toward zero. The host's wait after every frame sees the surface, so
// the pixels a frame changed are exactly its outline, whether it grows, shrinks or crosses.
TEST_F(KitDisplayTest, ZoomFramesRunFromTheFirstRectangleToJustBeyondTheLast) {
  // A host that copies the whole surface on every Wait, so each shot shows the screen after one
  // frame.
  struct FRAMES : KIT_HOST {
    explicit FRAMES(const KIT_SURFACE& s) : surface(s) {}
    void Present() override {}
    void Wait(int) override {
      std::vector<uint8_t> now;
      for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) now.push_back(surface.PixelAt(x, y));
      shots.push_back(std::move(now));
    }
    const KIT_SURFACE& surface;
    std::vector<std::vector<uint8_t>> shots;
  };
  struct Case {
    gRECT from, to;
    int16_t steps;
  };
  const Case cases[] = {{{10, 10, 20, 20}, {100, 100, 400, 300}, 4},
                        {{300, 200, 610, 470}, {450, 330, 460, 340}, 3},
                        {{5, 400, 15, 410}, {200, 50, 230, 60}, 7}};
  for (const Case& c : cases) {
    display->FillRect(gRECT{0, 0, 640, 480}, &RAISED);
    FRAMES host(surface);
    // The manual first shot makes the count 2 × (steps + 1) + 1, and shots[j] is then the picture
    // before frame j.
    host.Wait(0);  // the picture before the first frame
    kit_host = &host;
    display->zoom_steps = c.steps;
    display->ZoomRect(c.from, c.to);
    kit_host = nullptr;
    ASSERT_EQ(host.shots.size(), size_t(2 * (c.steps + 1) + 1));
    for (int j = 0; j <= c.steps; ++j) {
      const double t = double(j) / c.steps;
      // First case, j = 1, t = 0.25: left = 10 − int(−22.5) = 32 and right = 20 + int(95) + 1 =
      // 116. int truncates toward zero, which is why −22.5 becomes −22.
      const int l = c.from.left - int((c.from.left - c.to.left) * t);
      const int tp = c.from.top - int((c.from.top - c.to.top) * t);
      const int r = c.from.right + int((c.to.right - c.from.right) * t) + 1;
      const int b = c.from.bottom + int((c.to.bottom - c.from.bottom) * t) + 1;
      const std::vector<uint8_t>& before = host.shots[size_t(j)];
      const std::vector<uint8_t>& after = host.shots[size_t(j) + 1];
      int wrong = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const bool on = ((x == l || x == r) && y >= tp && y <= b) ||
                          ((y == tp || y == b) && x >= l && x <= r);
          const size_t i = size_t(y) * 640 + size_t(x);
          // A pixel counts as wrong when whether it changed disagrees with whether it lies on the
          // expected outline.
          wrong += (before[i] != after[i]) != on;
        }
      EXPECT_EQ(wrong, 0) << "frame " << j << " of " << c.from << " to " << c.to << ": corners "
                          << l << "," << tp << " and " << r << "," << b;
    }
  }
  display->zoom_steps = 0;
}

TEST_F(KitDisplayTest, PointerProtectionBoxes) {
  RECORDING_MOUSE mouse;
  display->mouse = &mouse;
  // The line runs backwards, yet its box comes out ordered as {10,20,50,60}; a hidden pointer gets
  // no box at all.
  display->DrawLine(50, 60, 10, 20, 15);
  EXPECT_TRUE(mouse.protects.empty()) << "a hidden pointer needs no protection";
  mouse.pointer_shown = 1;
  display->DrawLine(50, 60, 10, 20, 15);
  display->PutPixel(5, 6, 15);
  display->FillEllipse(gPOINT{100, 100}, 10, 5, &RAISED);
  display->FrameEllipse(gPOINT{100, 100}, 10, 5, 1);
  const gPOINT tri[3] = {{10, 10}, {30, 5}, {20, 40}};
  display->FillPolygon(tri, 3, &RAISED);
  display->DrawChar(200, 100, 'W', 0);
  display->DrawTextVertical(300, 100, "abc", 0);
  // The pixel's box is 1 by 1. The filled ellipse's box reaches one past the framed one's on the
  // right and bottom, and the polygon's box bounds its three points.
  const std::vector<gRECT> want = {{10, 20, 50, 60},    {5, 6, 6, 7},    {90, 95, 111, 106},
                                   {90, 95, 110, 105},  {10, 5, 30, 40}, {200, 100, 209, 109},
                                   {300, 100, 308, 130}};
  EXPECT_EQ(mouse.protects, want);
  // State operations leave the pointer alone; image copies and scrolls hide it.
  mouse.protects.clear();
  display->SetColor(3);
  display->SetPen(1, 3, 0, nullptr);
  display->SetRasterOp(0);
  display->SetLineStyle(0, 0, 1);
  display->SetFont(0);
  display->PushClip(gRECT{0, 0, 10, 10});
  display->PopClip();
  EXPECT_TRUE(mouse.protects.empty());
  EXPECT_TRUE(mouse.shows.empty());
  uint8_t* image = display->SaveImage(gRECT{0, 0, 8, 8}, 1);
  display->WriteImage(gRECT{0, 0, 8, 8}, image, 0);
  display->ReadImage(gRECT{0, 0, 8, 8}, image);
  display->ScrollRect(gRECT{0, 0, 8, 8}, 1, 1, nullptr);
  FreeImage(image);
  // SaveImage, WriteImage, ReadImage and ScrollRect each hide the pointer once, giving four
  // recorded 0s.
  EXPECT_EQ(mouse.shows, std::vector<int16_t>(4, 0));
  display->mouse = nullptr;
}

TEST_F(KitDisplayTest, FrameRectRoundedLeavesTheCornersOut) {
  Clear(0);
  display->FrameRect(gRECT{10, 10, 20, 16}, 15, 0);
  // Square corners give 2 × 10 + 2 × 4 = 28 pixels; rounding drops the four corners, giving 2 × 8
  // + 2 × 4.
  EXPECT_EQ(Count(15), 2 * 10 + 2 * 4);
  EXPECT_EQ(PixelAt(19, 15), 15);
  Clear(0);
  display->FrameRect(gRECT{10, 10, 20, 16}, 15, 1);
  EXPECT_EQ(Count(15), 2 * 8 + 2 * 4);
  for (auto [x, y] : {std::pair{10, 10}, {19, 10}, {10, 15}, {19, 15}}) EXPECT_EQ(PixelAt(x, y), 0);
}

TEST_F(KitDisplayTest, ArcEndBeforeStartWrapsThroughZero) {
  Clear(0);
  // With an end below the start, the arc must wrap through 0; none of it lands left of the centre
  // column, and swapping the angles gives the other side.
  display->FrameArc(gPOINT{100, 100}, 2700, 900, 40, 40, 15);  // the right half
  EXPECT_GT(Count(15), 0);
  EXPECT_EQ(Count(15, {0, 0, 100, 480}), 0);
  EXPECT_EQ(PixelAt(140, 100), 15);
  Clear(0);
  display->FrameArc(gPOINT{100, 100}, 900, 2700, 40, 40, 15);  // the left half
  EXPECT_EQ(Count(15, {101, 0, 640, 480}), 0);
  EXPECT_EQ(PixelAt(60, 100), 15);
}

TEST_F(KitDisplayTest, IconsSkipTransparentPixels) {
  Clear(4);
  // Width 3 and height 2 come first, then the colours row by row. Entries of 0xFF are skipped, so
  // the background 4 shows through.
  const ICON icon[2 + 6] = {3, 2, 1, 0xFF, 2, 0xFF, 3, 0xFF};
  display->DrawIcon(10, 20, icon);
  EXPECT_EQ(PixelAt(10, 20), 1);
  EXPECT_EQ(PixelAt(11, 20), 4);
  EXPECT_EQ(PixelAt(12, 20), 2);
  EXPECT_EQ(PixelAt(10, 21), 4);
  EXPECT_EQ(PixelAt(11, 21), 3);
  EXPECT_EQ(PixelAt(12, 21), 4);
  EXPECT_EQ(KitState().pen_color, 3) << "the last pixel's colour stays current";
  // A null icon is passed, and the test expects the call to return with no effect.
  display->DrawIcon(10, 20, nullptr);
}

TEST_F(KitDisplayTest, SavedImagesComeBackAndScrollsFillTheGap) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) surface.Row(int16_t(y))[x] = uint8_t((x ^ y) & 15);
  std::vector<uint8_t> before = Snapshot();
  const gRECT r{30, 40, 90, 70};
  EXPECT_EQ(display->ImageSize(r), KitImageSize(KIT_BOX{30, 40, 90, 70}));
  uint8_t* image = display->SaveImage(r, 1);
  ASSERT_NE(image, nullptr);
  display->FillRect(r, &RAISED);
  display->WriteImage(r, image, RASTER_REPLACE);
  EXPECT_EQ(Snapshot(), before);
  FreeImage(image);
  const SCHEME blue = {1, 15, 8, 1, 0, 0, 1};
  display->ScrollRect(gRECT{100, 100, 200, 200}, 0, -10, &blue);
  // Scrolling by −10 moves the content up 10 rows, so (150,150) now holds what (150,160) held. The
  // 10 rows it leaves at the bottom, 100 × 10 pixels, get the scheme's fill colour 1.
  EXPECT_EQ(PixelAt(150, 150), before[size_t(160) * 640 + 150]);
  EXPECT_EQ(Count(1, {100, 190, 200, 200}), 100 * 10);
  // The scroll's fill must leave the back colour and pattern as they were.
  EXPECT_EQ(KitState().back_color, 0);
  EXPECT_EQ(KitState().back_pattern, KIT_PATTERN_SOLID);
}

// The display's gallery (tools/gallery), every display operation on one screen: what
// qor-gallery writes for a person to look at is drawn here and its pixels checked.
TEST_F(KitDisplayTest, Gallery) {
  // DrawDisplayGallery returns an empty string when every drawing passed; SaveShot then writes the
  // picture as a PNG.
  ASSERT_EQ(gallery::DrawDisplayGallery(*display), "");
  EXPECT_TRUE(SaveShot(surface, "display_gallery.png"));
  EXPECT_EQ(PixelAt(25, 25), 15) << "title bar bevel";
  EXPECT_EQ(PixelAt(20, 20), 15) << "groove's outer light";
}
