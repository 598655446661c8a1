// Labels and fields on the real display: the data-entry sample's layout, edited with keys, read
// back pixel by pixel. Screenshots of the fields being edited are left in the build directory.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qor/controls/field.h"
#include "qor/controls/label.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/png.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

// The demonstration's field scheme 7 (a yellow texture), label scheme 6 and window scheme 4.
SCHEME field_pixel_schemes[] = {
    {4, 15, 8, 7, 7, 0, 1},
    {6, 0, 0, 3, 3, 14, 1},
    {7, 15, 8, 14, 15, 0, 4},
    {0, 0, 0, 0, 0, 0, 0},
};

constexpr uint16_t FIELD_STYLE = 0x1CC1;  // left, visible, sensitive, sunken, opaque
constexpr uint16_t LABEL_STYLE = WF_VISIBLE | LF_LEFT | OF_AUTO_DELETE;

class FieldPixelTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    kernel->schemes = field_pixel_schemes;
    kernel->caret_blink_ticks = -1;  // every pass of the loop toggles the caret
    std::strcpy(program_name, "QOR v2.1 DEMO");
    std::strcpy(cost, "Touch Screen GUI Lib!");
    // The sample window's children, anchored at x = 20.
    window = new WINDOW({170, 90, 470, 385});
    window->SetCanvas(new CANVAS(4));
    window->flags &= uint16_t(~WF_OPAQUE);
    window->Add(new LABEL(20, 10, 6, "Program Name:", 0, 0, LABEL_STYLE));
    window->Add(name_field = new FIELD(20, 25, 7, program_name, 0, 30, 30, nullptr, FIELD_STYLE));
    window->Add(new LABEL(20, 45, 6, "Cost:", 0, 0, LABEL_STYLE));
    window->Add(cost_field = new FIELD(20, 60, 7, cost, 0, 30, 30, nullptr, FIELD_STYLE));
    window->Add(new LABEL(20, 80, 6, "Integer:", 0, 0, LABEL_STYLE));
    window->Add(int_field = new FIELD(20, 95, 7, &int_value, "9999", 0, FIELD_STYLE));
    window->Add(new LABEL(20, 115, 6, "Long:", 0, 0, LABEL_STYLE));
    window->Add(long_field = new FIELD(20, 130, 7, &long_value, "99999999", 0, FIELD_STYLE));
    window->Add(new LABEL(20, 150, 6, "Double (fixed decimal point):", 0, 0, LABEL_STYLE));
    window->Add(fixed_field = new FIELD(20, 165, 7, &double_value, "9999999.9999", 0, FIELD_STYLE));
    window->Add(new LABEL(20, 185, 6, "Double (floating decimal point):", 0, 0, LABEL_STYLE));
    window->Add(float_field = new FIELD(20, 200, 7, &float_value, "999999999999", 0, FIELD_STYLE));
    kernel->OpenWindow(window);
  }
  // A touch on the field's text at character `column` (the first touch puts the caret at the end).
  void Touch(FIELD* field, int16_t column) {
    for (int16_t value : {1, 0}) {
      EVENT e = PointerEvent(EV_POINTER_BUTTON, value,
                             int16_t(field->rect.left + field->margin_x + 8 * column + 3),
                             int16_t(field->rect.top + 3));
      kernel->HandleEvent(e);
    }
  }
  void Type(const char* keys) {
    for (const char* p = keys; *p; ++p) Key(KeyWordForChar(*p));
  }
  void Key(uint16_t word) {
    EVENT e;
    e.code = EV_KEY;
    e.value = int16_t(word);
    e.x = int16_t(word & 0xFF00);
    e.y = int16_t(word & 0xFF);
    kernel->HandleEvent(e);
  }
  // One pass of the loop: the caret is painted, or taken away again.
  void Blink() { kernel->Poll(0); }

  WINDOW* window = nullptr;
  FIELD *name_field, *cost_field, *int_field, *long_field, *fixed_field, *float_field;
  char program_name[31];
  char cost[31];
  int16_t int_value = 0;
  int32_t long_value = 0;
  double double_value = 0, float_value = 0;
};

TEST_F(FieldPixelTest, SampleWindowEditedByTouchAndKeys) {
  // The window activated its focus, the first field: the caret stands at the end of its text.
  EXPECT_EQ(window->focus, name_field);
  EXPECT_EQ(name_field->has_caret, 1);
  ASSERT_TRUE(SaveShot(surface, "fields_opened.png"));

  // Text: insert mode, a touch after "QOR" (the field has the caret, so it goes under the
  // finger), then a few keys.
  kernel->caret_style = 1;
  Touch(name_field, 3);
  EXPECT_EQ(name_field->column, 3);
  Type("-GUI");
  EXPECT_STREQ(program_name, "QOR-GUI v2.1 DEMO");
  Key(KEY_END);
  Key(KEY_BACKSPACE);
  Type("!");
  EXPECT_STREQ(program_name, "QOR-GUI v2.1 DEM!");

  // Numbers: calculator entry in each numeric field.
  Touch(int_field, 0);
  Type("427");
  EXPECT_EQ(int_value, 427);
  Touch(long_field, 0);
  Type("12345678");
  Type("9");  // full: ignored
  EXPECT_EQ(long_value, 12345678);
  Touch(fixed_field, 0);
  Type("123456");
  EXPECT_DOUBLE_EQ(double_value, 12.3456);
  Touch(float_field, 0);
  Type("3.25");
  EXPECT_DOUBLE_EQ(float_value, 3.25);
  EXPECT_STREQ(float_field->text, "        3.25");

  // The caret, painted: a 4-pixel black underline under the next character (insert mode).
  const gRECT caret = kernel->caret_rect;
  const gRECT inner = float_field->inner;
  EXPECT_EQ(caret.left, inner.left - 1 + float_field->margin_x + 8 * 12);
  EXPECT_EQ(caret.Height(), 4);
  const std::vector<uint8_t> under = Snapshot(caret);
  Blink();
  EXPECT_EQ(Count(0, caret), caret.Width() * caret.Height());
  ASSERT_TRUE(SaveShot(surface, "fields_editing.png"));
  ASSERT_TRUE(WriteZoom(window->rect, "fields_editing_zoom.png", 2));
  Blink();
  EXPECT_EQ(Snapshot(caret), under) << "taking the caret away restores the field";

  // The field's text is black on its textured background; the labels are yellow on the window.
  EXPECT_GT(Count(0, int_field->inner), 20);
  EXPECT_GT(Count(14, int_field->inner), 20);
  EXPECT_EQ(Count(14, int_field->inner) + Count(15, int_field->inner) + Count(0, int_field->inner),
            int_field->inner.Width() * int_field->inner.Height());
  const gRECT label{int16_t(window->rect.left + 20), int16_t(window->rect.top + 80),
                    int16_t(window->rect.left + 90), int16_t(window->rect.top + 94)};
  EXPECT_GT(Count(14, label), 20);
  EXPECT_EQ(Count(14, label) + Count(7, label), label.Width() * label.Height());
}

// Overwrite mode shows a block caret; a value too wide for its field shows as overflow marks.
TEST_F(FieldPixelTest, BlockCaretAndOverflow) {
  kernel->caret_style = 0;
  long_value = 123456789;
  long_field->SetValue(nullptr, nullptr);
  EXPECT_STREQ(long_field->text, "********");
  Touch(long_field, 0);
  Touch(long_field, 2);
  EXPECT_EQ(kernel->caret_rect.Height(), 9) << "a block, one row above the text";
  Blink();
  EXPECT_EQ(Count(0, kernel->caret_rect), 8 * 9);
  ASSERT_TRUE(WriteZoom(long_field->rect, "fields_overflow_zoom.png", 2));
  Blink();
  Type("7");
  EXPECT_EQ(long_value, 7);
  EXPECT_STREQ(long_field->text, "       7");
}

// With a proportional font the caret stands at the glyphs, not at column x nominal width: in
// "WWWWW" it does not sit on the fourth W, in "iiiii" not far past the end; a touch puts it
// before the glyph under the finger.
TEST_F(FieldPixelTest, TheCaretStandsAtTheGlyphsOfAProportionalText) {
  LoadFonts();
  kernel->caret_style = 1;
  for (const char* text : {"WWWWW", "iiiii", "Z\u00F3\u0142w"}) {
    char buffer[32];
    std::strcpy(buffer, text);
    auto* field = new FIELD(20, 240, 7, buffer, 1, 10, 10, nullptr, FIELD_STYLE);
    window->AddChild(field);
    const int16_t x0 = int16_t(field->rect.left + field->margin_x);
    Touch(field, 0);  // the first touch: the end
    display->SetFont(1);
    const int16_t full = display->TextWidth(buffer, -1);
    EXPECT_EQ(kernel->caret_rect.left, x0 + full) << text;
    // A touch inside the third glyph: the caret before it, at the glyphs' own width.
    const int16_t two = display->TextWidth(buffer, 2), three = display->TextWidth(buffer, 3);
    for (int16_t value : {1, 0}) {
      EVENT e;
      e.code = EV_POINTER_BUTTON;
      e.value = value;
      e.x = int16_t(x0 + (two + three) / 2);
      e.y = int16_t(field->rect.top + 3);
      kernel->HandleEvent(e);
    }
    EXPECT_EQ(field->column, 2) << text;
    EXPECT_EQ(kernel->caret_rect.left, x0 + two) << text;
    Key(KEY_RIGHT);
    EXPECT_EQ(kernel->caret_rect.left, x0 + three) << text;
    window->RemoveChild(field);  // deletes it
  }
}

}  // namespace
