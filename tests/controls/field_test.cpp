/*
 * Tests the FIELD control in three forms: numeric fields bound to an int16_t, int32_t or double
 * through a mask, text fields bound to a character buffer, and UTF-8 editing by character.
 * LabelFixture supplies the kernel, display, window, Attach and Send used throughout. Most editing
 * tests follow one order: build a field, attach it, set the kernel's program-wide caret_style (1
 * insert, 0 overwrite), optionally move the column, feed key words through Key or Char, then check
 * the text, the bound variable and the caret column. Fields handed to Attach are not freed by the
 * tests; fields never attached are held by unique_ptr.
 */
#include "qor/controls/field.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "qor/kit/utf8.h"
#include "qor/platform/key_buffer.h"
#include "tests/controls/label_fixture.h"

using namespace qor;

namespace {

// Every field below starts from these flags; tests OR border, opacity, blinking or ownership flags
// onto them.
constexpr uint16_t STYLE = WF_VISIBLE | WF_SENSITIVE | OF_AUTO_DELETE;

// A key as the keyboard delivers it.
int16_t Key(FIELD* field, uint16_t word) {
  // The event carries the whole word in value, its high byte left in place (not shifted) in x, its
  // low byte in y, and the uppercase of the low byte in aux; for a word 0x2A61, x is 0x2A00, y is
  // 0x61 and aux is 'A'.
  EVENT event;
  event.code = EV_KEY;
  event.value = int16_t(word);
  event.x = int16_t(word & 0xFF00);
  event.y = int16_t(word & 0x00FF);
  event.aux = int16_t(std::toupper(word & 0xFF));
  // The field's result code is returned so tests can check PR_FOCUS or PR_HANDLED.
  return field->HandleEvent(event);
}

uint16_t C(char ch) {
  // Lets key lists be written as characters while the field still receives the full key word
  // KeyWordForChar gives for each.
  return KeyWordForChar(ch);
}

void Keys(FIELD* field, const std::vector<uint16_t>& words) {
  // Results are discarded; each key is sent in order, so later keys see the state earlier ones
  // left.
  for (uint16_t w : words) Key(field, w);
}

// Adds factories for numeric fields whose bound variables belong to the fixture, so they outlive
// each field and can be read after editing.
class FieldTest : public LabelFixture {
 protected:
  // A numeric field of any kind holding `v`; the variables live in the fixture.
  FIELD* Numeric(int16_t kind, const char* mask, double v) {
    // The pointer type picks the FIELD constructor, and with it the field kind; v is converted to
    // the variable's type first, so -32768 or -2147483648.0 arrive exactly.
    switch (kind) {
      case FIELD_INT:
        int_value = int16_t(v);
        return new FIELD(10, 10, 3, &int_value, mask, 0, STYLE);
      case FIELD_LONG:
        long_value = int32_t(v);
        return new FIELD(10, 10, 3, &long_value, mask, 0, STYLE);
      default:
        double_value = v;
        return new FIELD(10, 10, 3, &double_value, mask, 0, STYLE);
    }
  }
  // Widens whichever variable the kind uses to double, so one EXPECT_DOUBLE_EQ serves all three
  // kinds.
  double Value(int16_t kind) const {
    return kind == FIELD_INT ? int_value : kind == FIELD_LONG ? long_value : double_value;
  }
  // The caret rectangle the kernel should show for `field` at `column`.
  gRECT CaretAt(FIELD* field, int16_t column) const {
    // Assumes 8-pixel character cells from the text origin; with rect.left 50, margin_x 2 and
    // column 3 the caret spans x 76 to 84.
    const int16_t x = int16_t(field->rect.left + field->margin_x + 8 * column);
    const int16_t y = int16_t(field->rect.top + field->margin_y);
    // Insert mode (1) gives a low rectangle from y+4 to y+8, the underline; overwrite gives a
    // full-height one from y-1 to y+8.
    return kernel->caret_style == 1 ? gRECT{x, int16_t(y + 4), int16_t(x + 8), int16_t(y + 8)}
                                    : gRECT{x, int16_t(y - 1), int16_t(x + 8), int16_t(y + 8)};
  }

  // Each Numeric call overwrites only the variable of the kind it builds.
  int16_t int_value = 0;
  int32_t long_value = 0;
  double double_value = 0;
};

std::string Shown(const FIELD* field) {
  // A null text yields "(null)" so a comparison fails readably instead of building a std::string
  // from a null pointer.
  return field->text ? field->text : "(null)";
}

// ---- construction, widths and formatting ----

TEST_F(FieldTest, NumericFieldsTakeWidthAndDecimalsFromTheMask) {
  struct Case {
    int16_t kind;
    const char* mask;
    int16_t length, decimals;
    uint16_t type;
  };
  // Length is the mask's character count, or 4, 9 and 14 for int, long and double without a usable
  // mask; decimals count the characters after the last point, so "ab.cd.e" gives 1 and "999."
  // gives 0, and -1 means no point. An int field ignores the point, so "99.9" is width 4 with
  // decimals -1.
  const Case cases[] = {
      {FIELD_INT, "9999", 4, -1, ID_FIELD_INT},
      {FIELD_INT, nullptr, 4, -1, ID_FIELD_INT},
      {FIELD_INT, "", 4, -1, ID_FIELD_INT},
      {FIELD_INT, "99.9", 4, -1, ID_FIELD_INT},
      {FIELD_LONG, nullptr, 9, -1, ID_FIELD_LONG},
      {FIELD_DOUBLE, nullptr, 14, -1, ID_FIELD_DOUBLE},
      {FIELD_DOUBLE, "9999999.9999", 12, 4, ID_FIELD_DOUBLE},
      {FIELD_DOUBLE, "ab.cd.e", 7, 1, ID_FIELD_DOUBLE},  // the last point counts
      {FIELD_DOUBLE, "99999", 5, -1, ID_FIELD_DOUBLE},
      {FIELD_DOUBLE, "999.", 4, 0, ID_FIELD_DOUBLE},
      // Wider than the 20 characters a numeric text can hold: cut to 20.
      {FIELD_DOUBLE, "9999999999999999999999999", 20, -1, ID_FIELD_DOUBLE},
      {FIELD_DOUBLE, "9.999999999999999999999999", 20, 19, ID_FIELD_DOUBLE},
  };
  // Whatever the mask, the field owns its text and fills it to exactly the field's length even for
  // the value 0.
  for (const auto& c : cases) {
    std::unique_ptr<FIELD> field(Numeric(c.kind, c.mask, 0));
    EXPECT_EQ(field->length, c.length) << (c.mask ? c.mask : "none");
    EXPECT_EQ(field->decimals, c.decimals) << (c.mask ? c.mask : "none");
    EXPECT_EQ(field->type_id, c.type);
    EXPECT_TRUE(field->flags & OF_OWN_TEXT);
    EXPECT_EQ(std::strlen(field->text), size_t(c.length));
  }
}

// Numbers are right-justified in the field's width; anything that does not fit, including
// infinities and NaN, becomes a row of overflow characters across the whole width.
TEST_F(FieldTest, NumbersShowRightJustifiedOrAsOverflow) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int16_t kind;
    const char* mask;
    double v;
    const char* want;
  };
  // Traces: -1234 needs five characters in four, so it overflows; 9999.9999 rounds to 10000.00,
  // eight characters in seven; without a mask a double has 14 places, so 1/3 shows twelve decimals
  // and -1/3 one fewer to make room for the sign; 1e-20 and DBL_MIN round to a plain 0; 0.7 in "9"
  // rounds to 1.
  const Case cases[] = {
      {FIELD_INT, "9999", 42, "  42"},
      {FIELD_INT, "9999", -123, "-123"},
      {FIELD_INT, "9999", 12345, "****"},
      {FIELD_INT, "9999", -1234, "****"},
      {FIELD_INT, "999999", -32768, "-32768"},
      {FIELD_LONG, nullptr, 123456789, "123456789"},
      {FIELD_LONG, nullptr, 1234567890, "*********"},
      {FIELD_LONG, "999999999999", -2147483648.0, " -2147483648"},
      {FIELD_DOUBLE, "9999999.9999", 0, "      0.0000"},
      {FIELD_DOUBLE, "9999999.9999", 12.5, "     12.5000"},
      {FIELD_DOUBLE, "999999999999", 12.5, "        12.5"},
      {FIELD_DOUBLE, "9999.99", -0.5, "  -0.50"},
      {FIELD_DOUBLE, "9999.99", 12.34, "  12.34"},
      {FIELD_DOUBLE, "9999.99", 9999.99, "9999.99"},
      {FIELD_DOUBLE, "9999.99", 99999.99, "*******"},
      {FIELD_DOUBLE, "9999.99", 9999.999, "9999.99"},
      {FIELD_DOUBLE, "9999.99", 9999.9999, "*******"},  // rounds to 10000.00
      {FIELD_DOUBLE, "9999.99", -9999.99, "*******"},   // no room for the sign
      {FIELD_DOUBLE, "9.99", 0.005, "0.00"},            // cut, not rounded, after the digits
      {FIELD_DOUBLE, "9999.99", 1.999, "   1.99"},      // cut after the decimals
      // Floating decimals: as many digits as fit, trailing zeros and a bare point dropped.
      {FIELD_DOUBLE, nullptr, 1.0 / 3, "0.333333333333"},
      {FIELD_DOUBLE, nullptr, -1.0 / 3, "-0.33333333333"},
      {FIELD_DOUBLE, nullptr, 2.0 / 3, "0.666666666667"},
      {FIELD_DOUBLE, nullptr, 0.1, "           0.1"},
      {FIELD_DOUBLE, nullptr, 100, "           100"},
      {FIELD_DOUBLE, nullptr, -0.0, "             0"},
      {FIELD_DOUBLE, nullptr, 1e-12, "0.000000000001"},
      {FIELD_DOUBLE, nullptr, 1e-20, "             0"},
      {FIELD_DOUBLE, nullptr, -1e-20, "             0"},
      {FIELD_DOUBLE, nullptr, 12345678901234.0, "12345678901234"},
      {FIELD_DOUBLE, nullptr, 123456789012345.0, "**************"},
      {FIELD_DOUBLE, nullptr, -1234567890123.5, "-1234567890124"},
      {FIELD_DOUBLE, nullptr, inf, "**************"},
      {FIELD_DOUBLE, nullptr, -inf, "**************"},
      {FIELD_DOUBLE, nullptr, nan, "**************"},
      {FIELD_DOUBLE, nullptr, DBL_MAX, "**************"},
      {FIELD_DOUBLE, nullptr, -DBL_MAX, "**************"},
      {FIELD_DOUBLE, nullptr, DBL_MIN, "             0"},
      {FIELD_DOUBLE, nullptr, std::numeric_limits<double>::denorm_min(), "             0"},
      {FIELD_DOUBLE, "9", 0.7, "1"},
      {FIELD_DOUBLE, "9", 10, "*"},
      // Twenty places: never more than fifteen significant digits, zeros beyond them.
      {FIELD_DOUBLE, "99999999999999999999", 0.1, "                 0.1"},
      {FIELD_DOUBLE, "99999999999999999999", 1e19, "10000000000000000000"},
      {FIELD_DOUBLE, "99999999999999999999", 1e20, "********************"},
  };
  // The failure message names the value and mask, since a single loop covers every case.
  for (const auto& c : cases) {
    std::unique_ptr<FIELD> field(Numeric(c.kind, c.mask, c.v));
    EXPECT_EQ(Shown(field.get()), c.want) << c.v << " in " << (c.mask ? c.mask : "no mask");
  }
}

// Every double, in every width and with any decimals, stays inside the 21-byte text and fills
// exactly the field's width.
TEST_F(FieldTest, AnyDoubleFitsTheFieldsText) {
  // Values reach both ends of the double range, subnormals, values on rounding edges, and the
  // non-finite ones.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.5,
                           9.5,
                           99.95,
                           123.456,
                           -987654.321,
                           1.0 / 3,
                           1e-5,
                           1e-300,
                           -1e-300,
                           4.9e-324,
                           1e15,
                           1e16,
                           9.99e19,
                           1e300,
                           -1e300,
                           DBL_MAX,
                           -DBL_MAX,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           12345678901234567890.0};
  std::string mask;
  // Widths go past 20 so the cut to FIELD_MAX_LENGTH is exercised; point runs from -1 (no point)
  // to width - 1 (a point as the last character).
  for (int16_t width = 1; width <= 25; ++width) {
    for (int16_t point = -1; point < width; ++point) {
      // The mask is rebuilt whole for each pair, so no point from a previous width survives.
      mask.assign(size_t(width), '9');
      if (point >= 0) mask[size_t(point)] = '.';
      for (double v : values) {
        std::unique_ptr<FIELD> field(Numeric(FIELD_DOUBLE, mask.c_str(), v));
        const size_t n = std::strlen(field->text);
        // ASSERT stops at the first bad width instead of reporting thousands of failures.
        ASSERT_EQ(n, size_t(field->length)) << v << " in " << mask;
        ASSERT_LE(n, size_t(FIELD_MAX_LENGTH));
        // What is shown converts back to the value as far as the width allows.
        if (!std::strchr(field->text, FIELD_OVERFLOW_CHAR) && std::isfinite(v) &&
            std::fabs(v) < 1e15 && std::fabs(v) > 1e-3) {
          const double shown = std::strtod(field->text, nullptr);
          // The tolerance of half the value plus 0.5 accepts any rounding a narrow width forces;
          // 0.5 in "9" may show 0 or 1 and both lie within 0.75.
          EXPECT_NEAR(shown, v, std::fabs(v) * 0.5 + 0.5) << v << " in " << mask;
        }
      }
    }
  }
}

// ---- numeric editing ----

struct NumericEdit {
  // One scripted edit: the field to build, the mode and caret to start from, the keys, and the
  // text, variable and column that must result.
  const char* name;
  int16_t kind;
  const char* mask;
  double initial;
  int16_t insert;  // the kernel's caret style: 1 insert, 0 overwrite
  int16_t column;  // -1: at the end
  std::vector<uint16_t> keys;
  const char* want;
  double want_value;
  int16_t want_column;
};

TEST_F(FieldTest, NumericEditingRules) {
  // Traces: inserting 7 at the end of "  42" gives 427; a full field in overwrite drops its first
  // digit, so 4271 and 5 give 2715; a fixed-point field takes typed digits into the last decimal
  // and shifts left, so 0 with 1, 2, 5 passes 0.01 and 0.12 to 1.25; in a floating field '.' moves
  // the point to the caret, so 1.25 becomes 125.; 9999 with a further 9 would exceed 32767 and is
  // refused; an overflowed field restarts from zero on a digit or back space.
  const NumericEdit cases[] = {
      {"insert at the end", FIELD_INT, "9999", 42, 1, -1, {C('7')}, " 427", 427, 4},
      {"full, insert at the end", FIELD_INT, "9999", 4271, 1, -1, {C('5')}, "4271", 4271, 4},
      {"full, overwrite at the end", FIELD_INT, "9999", 4271, 0, -1, {C('5')}, "2715", 2715, 4},
      {"overwrite in the middle", FIELD_INT, "9999", 1234, 0, 1, {C('7')}, "1734", 1734, 2},
      {"negative", FIELD_INT, "9999", -12, 1, -1, {C('3')}, "-123", -123, 4},
      {"typed in the leading spaces",
       FIELD_INT,
       "9999",
       42,
       1,
       -1,
       {KEY_HOME, C('7')},
       " 742",
       742,
       2},
      {"fixed point keeps its column",
       FIELD_DOUBLE,
       "9999.99",
       12.34,
       1,
       -1,
       {C('5')},
       " 123.45",
       123.45,
       7},
      {"fixed, typed into cents",
       FIELD_DOUBLE,
       "9999.99",
       0,
       1,
       -1,
       {C('1'), C('2'), C('5')},
       "   1.25",
       1.25,
       7},
      {"floating point typed",
       FIELD_DOUBLE,
       nullptr,
       0,
       1,
       -1,
       {C('1'), C('.'), C('5')},
       "           1.5",
       1.5,
       14},
      {"floating point moved",
       FIELD_DOUBLE,
       nullptr,
       1.25,
       1,
       -1,
       {C('.')},
       "          125.",
       125,
       14},
      {"point typed over a digit",
       FIELD_DOUBLE,
       nullptr,
       12.5,
       0,
       10,
       {C('.')},
       "          0.25",
       0.25,
       11},
      {"point ignored in fixed fields",
       FIELD_DOUBLE,
       "9999.99",
       12.34,
       1,
       -1,
       {C('.')},
       "  12.34",
       12.34,
       7},
      {"overwrite on the point",
       FIELD_DOUBLE,
       "9999.99",
       12.34,
       0,
       4,
       {C('9')},
       "  12.34",
       12.34,
       5},
      {"overwrite a fixed digit",
       FIELD_DOUBLE,
       "9999.99",
       12.34,
       0,
       2,
       {C('9')},
       "  92.34",
       92.34,
       3},
      {"back space", FIELD_DOUBLE, "9999.99", 12.34, 1, -1, {KEY_BACKSPACE}, "   1.23", 1.23, 7},
      {"back space before the point",
       FIELD_DOUBLE,
       "9999.99",
       12.34,
       1,
       4,
       {KEY_BACKSPACE},
       "   1.34",
       1.34,
       4},
      {"delete after the point",
       FIELD_DOUBLE,
       "9999.99",
       12.34,
       1,
       5,
       {KEY_DELETE},
       "   1.24",
       1.24,
       6},
      {"delete at the point",
       FIELD_DOUBLE,
       "9999.99",
       12.34,
       1,
       4,
       {KEY_DELETE},
       "   1.34",
       1.34,
       4},
      {"delete a digit", FIELD_INT, "9999", 1234, 1, 1, {KEY_DELETE}, " 134", 134, 2},
      {"delete at the end", FIELD_INT, "9999", 1234, 1, -1, {KEY_DELETE}, "1234", 1234, 4},
      {"back space at column 0",
       FIELD_INT,
       "9999",
       42,
       1,
       -1,
       {KEY_HOME, KEY_BACKSPACE},
       "  42",
       42,
       0},
      {"left stops at the first digit",
       FIELD_INT,
       "9999",
       42,
       1,
       -1,
       {KEY_LEFT, KEY_LEFT, KEY_LEFT},
       "  42",
       42,
       2},
      {"right stops at the end", FIELD_INT, "9999", 42, 1, -1, {KEY_RIGHT}, "  42", 42, 4},
      {"home and end", FIELD_INT, "9999", 42, 1, 3, {KEY_HOME, KEY_END}, "  42", 42, 4},
      {"last digit removed", FIELD_INT, "9999", 7, 1, -1, {KEY_BACKSPACE}, "   0", 0, 4},
      // Out of the variable's range: the key is refused.
      {"int range", FIELD_INT, "99999", 9999, 1, -1, {C('9')}, " 9999", 9999, 5},
      {"int range, just inside", FIELD_INT, "99999", 3276, 1, -1, {C('7')}, "32767", 32767, 5},
      {"long range",
       FIELD_LONG,
       "9999999999",
       999999999,
       1,
       -1,
       {C('9')},
       " 999999999",
       999999999,
       10},
      {"long range, just inside",
       FIELD_LONG,
       "9999999999",
       214748364,
       1,
       -1,
       {C('7')},
       "2147483647",
       2147483647,
       10},
      // A number too wide to show starts again from zero.
      {"overflow, digit", FIELD_INT, "99", 150, 1, -1, {C('5')}, " 5", 5, 2},
      {"overflow, back space", FIELD_INT, "99", 150, 1, -1, {KEY_BACKSPACE}, " 0", 0, 2},
      {"overflow, fixed", FIELD_DOUBLE, "99.9", 1e9, 1, -1, {C('5')}, " 0.5", 0.5, 4},
      {"overflow, moving keys", FIELD_INT, "99", 150, 1, -1, {KEY_LEFT}, "**", 150, 1},
      // Keys a field does not know change nothing.
      {"unknown keys",
       FIELD_INT,
       "9999",
       42,
       1,
       -1,
       {KEY_F1, KEY_ENTER, KEY_ESC, KEY_TAB, KEY_UP, C('a'), C('-'), C('+'), C('.'), 0x53E0},
       "  42",
       42,
       4},
  };
  // The field is not freed here; it is removed from the window before the next case attaches
  // another.
  for (const auto& c : cases) {
    FIELD* field = Numeric(c.kind, c.mask, c.initial);
    Attach({field});
    kernel->caret_style = c.insert;
    // A column of -1 keeps the position the field chose when attached, which the expectations
    // treat as the end.
    if (c.column >= 0) field->column = c.column;
    Keys(field, c.keys);
    EXPECT_EQ(Shown(field), c.want) << c.name;
    EXPECT_DOUBLE_EQ(Value(c.kind), c.want_value) << c.name;
    EXPECT_EQ(field->column, c.want_column) << c.name;
    window->RemoveChild(field);
  }
}

// Insert flips the kernel-wide caret_style both ways, answers PR_FOCUS and leaves the text alone.
TEST_F(FieldTest, InsertKeyTogglesTheProgramWideMode) {
  FIELD* field = Numeric(FIELD_INT, "9999", 42);
  Attach({field});
  kernel->caret_style = 0;
  EXPECT_EQ(Key(field, KEY_INSERT), PR_FOCUS);
  EXPECT_EQ(kernel->caret_style, 1);
  Key(field, KEY_INSERT);
  EXPECT_EQ(kernel->caret_style, 0);
  EXPECT_EQ(Shown(field), "  42");
}

// The point-of-sale keypad posts keys whose value is a row number, not a key word: only the
// character counts.
TEST_F(FieldTest, KeypadKeysCarryOnlyTheCharacter) {
  // Traced: 1, 2, 5 give 1.25, the '\b' removes the last digit leaving 0.12, and 7 gives 1.27, so
  // '\b' in y acts as back space.
  FIELD* field = Numeric(FIELD_DOUBLE, "9999.99", 0);
  Attach({field});
  kernel->caret_style = 1;
  for (char ch : {'1', '2', '5', '\b', '7'}) {
    EVENT event;
    event.code = EV_KEY;
    // value is not a key word here, so the field must take the character from y alone.
    event.value = 3;
    event.y = ch;
    field->HandleEvent(event);
  }
  EXPECT_EQ(Shown(field), "   1.27");
  EXPECT_DOUBLE_EQ(double_value, 1.27);
}

TEST_F(FieldTest, NumericFieldWithoutVariableIgnoresEverything) {
  // The cast selects the int16_t overload with a null variable; drawing, keys, SetValue and
  // SetText must all leave the text empty.
  auto* field = new FIELD(10, 10, 3, static_cast<int16_t*>(nullptr), "9999", 0, STYLE);
  Attach({field});
  field->Draw();
  Keys(field, {C('1'), KEY_BACKSPACE, KEY_DELETE});
  field->SetValue(nullptr, nullptr);
  field->SetText("12", nullptr);
  EXPECT_STREQ(field->text, "");
}

// SetValue re-reads the bound variable; a field not yet attached updates its text without drawing.
TEST_F(FieldTest, SetValueShowsTheVariableAgain) {
  FIELD* field = Numeric(FIELD_DOUBLE, "9999.99", 1);
  // Not yet on the screen: nothing is drawn.
  display->Reset();
  double_value = 2.5;
  field->SetValue(nullptr, nullptr);
  EXPECT_EQ(Shown(field), "   2.50");
  EXPECT_TRUE(display->log.empty());
  Attach({field});
  field->Draw();
  display->Reset();
  double_value = 17.25;
  // Once drawn, SetValue redraws with one DrawText and also takes the given scheme.
  field->SetValue(nullptr, kernel->GetScheme(5));
  EXPECT_EQ(Shown(field), "  17.25");
  EXPECT_EQ(field->scheme->id, 5);
  EXPECT_EQ(display->Lines("DrawText"), std::vector<std::string>{"DrawText   17.25"});
  // A new variable: the caret goes to the end.
  double other = 3;
  field->column = 2;
  // Pointing at a new variable moves the caret to the end, column 7, and later typing writes only
  // there: 4 typed into "   3.00" stores 30.04 while double_value keeps 17.25.
  field->SetValue(&other, nullptr);
  EXPECT_EQ(Shown(field), "   3.00");
  EXPECT_EQ(field->column, 7);
  Keys(field, {C('4')});
  EXPECT_DOUBLE_EQ(other, 30.04);
  EXPECT_DOUBLE_EQ(double_value, 17.25);
}

// SetText parses the string into the variable; a string wider than the field is cut to the width
// first, so "99999999" stores 9999.
TEST_F(FieldTest, SetTextStoresANumberAsTyped) {
  FIELD* field = Numeric(FIELD_INT, "9999", 1);
  Attach({field});
  field->SetText("321", nullptr);
  EXPECT_EQ(int_value, 321);
  EXPECT_EQ(Shown(field), " 321");
  field->SetText("99999999", nullptr);  // cut to the width, still a number
  EXPECT_EQ(int_value, 9999);
  // A null text leaves the variable, and so the shown "9999", unchanged.
  field->SetText(nullptr, nullptr);
  EXPECT_EQ(Shown(field), "9999");
}

// ---- text fields ----

struct TextEdit {
  // One scripted edit of a 10-character text field, with the expected buffer, column and character
  // count.
  const char* name;
  const char* initial;
  int16_t insert;
  int16_t column;  // -1: at the end
  std::vector<uint16_t> keys;
  const char* want;
  int16_t want_column;
};

TEST_F(FieldTest, TextEditingRules) {
  // A full field overwrites when typed into before its end and ignores typing at its end in either
  // mode; overwrite at the end of a shorter text appends.
  const TextEdit cases[] = {
      {"typing into an empty field", "", 1, -1, {C('a'), C('b'), C('c')}, "abc", 3},
      {"insert in the middle", "abcd", 1, 2, {C('X')}, "abXcd", 3},
      {"insert into a full field overwrites", "0123456789", 1, 3, {C('X')}, "012X456789", 4},
      {"full field at its end ignores typing", "0123456789", 1, -1, {C('X')}, "0123456789", 10},
      {"full field at its end, overwrite", "0123456789", 0, -1, {C('X')}, "0123456789", 10},
      {"overwrite appends at the end", "abc", 0, -1, {C('d')}, "abcd", 4},
      {"overwrite in the middle", "abcd", 0, 1, {C('X')}, "aXcd", 2},
      {"delete", "abcd", 1, 1, {KEY_DELETE}, "acd", 1},
      {"delete at the end", "abcd", 1, -1, {KEY_DELETE}, "abcd", 4},
      {"back space", "abcd", 1, 2, {KEY_BACKSPACE}, "acd", 1},
      {"back space at column 0", "abcd", 1, 0, {KEY_BACKSPACE}, "abcd", 0},
      {"left and right stop at the ends",
       "ab",
       1,
       -1,
       {KEY_RIGHT, KEY_LEFT, KEY_LEFT, KEY_LEFT},
       "ab",
       0},
      {"home and end", "abc", 1, 1, {KEY_HOME, C('<'), KEY_END, C('>')}, "<abc>", 5},
      {"unknown keys",
       "abc",
       1,
       -1,
       {KEY_ENTER, KEY_ESC, KEY_TAB, KEY_F1, KEY_UP, 0x017F, 0x00E9},
       "abc",
       3},
  };
  for (const auto& c : cases) {
    // Exactly length + 1 bytes, so that a write past the field's end cannot go unnoticed.
    std::unique_ptr<char[]> buffer(new char[11]);
    std::strcpy(buffer.get(), c.initial);
    // The buffer is bound directly, with a length of 10 and no mask, so edits land in the caller's
    // bytes.
    auto* field = new FIELD(10, 10, 3, buffer.get(), 0, 10, 0, nullptr, STYLE);
    Attach({field});
    kernel->caret_style = c.insert;
    if (c.column >= 0) field->column = c.column;
    Keys(field, c.keys);
    EXPECT_STREQ(buffer.get(), c.want) << c.name;
    EXPECT_EQ(field->column, c.want_column) << c.name;
    // text_length must follow every change, including keys that change nothing.
    EXPECT_EQ(field->text_length, int16_t(std::strlen(c.want))) << c.name;
    window->RemoveChild(field);
  }
}

// A character as the keyboard delivers one typed through the host's layout or a screen keyboard.
void Char(FIELD* field, char32_t code) {
  // Non-ASCII codes get a key word of 0, leaving event.character as their only carrier; ASCII
  // codes carry both.
  EVENT event;
  event.code = EV_KEY;
  const uint16_t word = code < 0x80 ? KeyWordForChar(char(code)) : 0;
  event.value = int16_t(word);
  event.x = int16_t(word & 0xFF00);
  event.y = int16_t(word & 0x00FF);
  event.character = code;
  field->HandleEvent(event);
}

// Multi-byte text is edited by character: the caret, the limit and every change count
// characters, a character is never split, and what would not fit the buffer's bytes is refused.
TEST_F(FieldTest, TextIsEditedByCharacterNeverByByte) {
  struct Case {
    const char* name;
    const char* initial;
    int16_t length, buffer;  // characters; bytes with the terminator (0: length + 1)
    int16_t insert, column;  // insert mode; caret (-1: at the end)
    std::u32string typed;    // U'\b' Back space, U'\x7F' Delete, arrows as private codes
    const char* want;
    int16_t want_column;
  };
  // The switch below turns BS, DEL and these private-use codes into the matching key words; every
  // other code is typed through Char.
  constexpr char32_t BS = U'\b', DEL = 0x7F, LEFT = 0xE001, RIGHT = 0xE002, HOME = 0xE003,
                     END = 0xE004;
  // clang-format off
  const Case cases[] = {
      {"typed Polish",        "",                 10, 0, 1, -1, U"Za\u017C\u00F3\u0142\u0107", "Za\u017C\u00F3\u0142\u0107", 6},
      {"insert in the middle", "Za\u017C\u00F3\u0142\u0107", 10, 21, 1, 3, U"X", "Za\u017CX\u00F3\u0142\u0107", 4},
      {"back space",          "Za\u017C\u00F3\u0142\u0107", 10, 21, 1, 4, {BS}, "Za\u017C\u0142\u0107", 3},
      {"delete",              "Za\u017C\u00F3\u0142\u0107", 10, 21, 1, 2, {DEL}, "Za\u00F3\u0142\u0107", 2},
      {"overwrite grows",     "abc",              10, 0, 0, 1, U"\u20AC", "a\u20ACc", 2},
      {"overwrite shrinks",   "\u20AC\u20AC",     10, 0, 0, 0, U"e", "e\u20AC", 1},
      {"arrows by character", "\u03B1\u03B2\u03B3", 10, 0, 1, -1, {LEFT, LEFT, U'x', HOME, U'<', END, U'>', RIGHT}, "<\u03B1x\u03B2\u03B3>", 6},
      {"full by characters",  "\u017C\u00F3\u0142", 3, 13, 1, -1, U"x\u0105", "\u017C\u00F3\u0142", 3},
      {"full by bytes",       "\u0105\u0105\u0105\u0105\u0105", 10, 0, 1, -1, U"\u0105a", "\u0105\u0105\u0105\u0105\u0105", 5},
      {"overwrite needs room", "\u0105\u0105\u0105\u0105\u0105", 10, 0, 0, 0, U"\u20AC", "\u0105\u0105\u0105\u0105\u0105", 0},
      {"a bad byte is one character", "a\xFF" "b", 10, 0, 1, 2, {BS, BS}, "b", 0},
      {"a four-byte character", "ab",             10, 0, 1, 1, U"\U0001F600", "a\U0001F600b", 2},
      {"control characters type nothing", "ab",   10, 0, 1, -1, {0x85, 0x1B}, "ab", 2},
  };
  // clang-format on
  for (const auto& c : cases) {
    // A buffer of 0 in a case means length + 1 bytes, so byte limits and character limits can be
    // tested apart.
    const int16_t size = c.buffer ? c.buffer : int16_t(c.length + 1);
    // Exactly the buffer's bytes, so that a write past it cannot go unnoticed.
    std::unique_ptr<char[]> buffer(new char[size_t(size)]);
    std::strcpy(buffer.get(), c.initial);
    auto* field = new FIELD(10, 10, 3, buffer.get(), 0, c.length, 0, nullptr, STYLE);
    // Only a buffer whose size differs from length + 1 needs SetBufferSize.
    if (c.buffer) field->SetBufferSize(c.buffer);
    Attach({field});
    kernel->caret_style = c.insert;
    if (c.column >= 0) field->column = c.column;
    // Cases traced: five 'ą' take ten bytes in an eleven-byte buffer, so any further character is
    // refused although only five of ten characters are used; overwriting an 'ą' with '€' grows the
    // text to eleven bytes plus the terminator, which does not fit; a lone 0xFF byte counts as one
    // character, so two back spaces from column 2 remove it and then 'a'.
    for (char32_t t : c.typed) {
      switch (t) {
        case BS: Key(field, KEY_BACKSPACE); break;
        case DEL: Key(field, KEY_DELETE); break;
        case LEFT: Key(field, KEY_LEFT); break;
        case RIGHT: Key(field, KEY_RIGHT); break;
        case HOME: Key(field, KEY_HOME); break;
        case END: Key(field, KEY_END); break;
        default: Char(field, t); break;
      }
    }
    EXPECT_STREQ(buffer.get(), c.want) << c.name;
    EXPECT_EQ(field->column, c.want_column) << c.name;
    // The field's count must equal the characters of the expected text, not its bytes.
    EXPECT_EQ(field->text_length, int16_t(Utf8Count(c.want, std::strlen(c.want)))) << c.name;
    window->RemoveChild(field);
  }
}

// SetText cuts at the field's characters and its buffer's bytes, never inside a character; an
// owned copy has room for the whole field in any script.
TEST_F(FieldTest, TextsAreCutByCharacter) {
  // Seven bytes for six characters: four 'ą' are eight bytes, so only three fit with the
  // terminator, and the caret goes to their end.
  char small[7] = "";
  auto* field = new FIELD(10, 10, 3, small, 0, 6, 0, nullptr, STYLE);
  Attach({field});
  field->SetText("\u0105\u0105\u0105\u0105", nullptr);  // 8 bytes: 3 characters fit 6
  EXPECT_STREQ(small, "\u0105\u0105\u0105");
  EXPECT_EQ(field->column, 3);
  auto* owned = new FIELD(10, 40, 3, nullptr, 0, 4, 0, nullptr, uint16_t(STYLE | OF_OWN_TEXT));
  Attach({owned});
  // The owned copy of a 4-character field holds four 4-byte characters, sixteen bytes, and cuts
  // the fifth whole.
  owned->SetText("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", nullptr);
  EXPECT_STREQ(owned->text, "\U0001F600\U0001F600\U0001F600\U0001F600");
  window->RemoveChild(field);
  window->RemoveChild(owned);
}

TEST_F(FieldTest, AFloodOfKeysNeverLeavesTheBuffer) {
  // Five characters in six bytes, starting from "ab".
  std::unique_ptr<char[]> buffer(new char[6]);
  std::strcpy(buffer.get(), "ab");
  auto* field = new FIELD(10, 10, 3, buffer.get(), 0, 5, 0, nullptr, STYLE);
  Attach({field});
  const uint16_t keys[] = {C('x'),  C('y'),     KEY_LEFT,      KEY_HOME,  C('z'), KEY_INSERT,
                           KEY_END, KEY_DELETE, KEY_BACKSPACE, KEY_RIGHT, C('q')};
  // A fixed linear congruential sequence keeps the run repeatable; the index uses bits from 16 up.
  // KEY_INSERT in the list switches modes, so both are exercised.
  uint32_t seed = 7;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245u + 12345u;
    Key(field, keys[(seed >> 16) % (sizeof keys / sizeof keys[0])]);
    // The byte length, and the caret within 0..text_length, are checked after every key.
    ASSERT_LE(std::strlen(buffer.get()), 5u);
    ASSERT_GE(field->column, 0);
    ASSERT_LE(field->column, field->text_length);
  }
}

TEST_F(FieldTest, AttachmentSettlesLengthAndWidth) {
  // by_mask takes its length 5 from the mask, by_text its length 3 from the text, and given keeps
  // its length 6 with the caret at the end of "abc".
  char a[8] = "abc", b[8] = "abc", c[8] = "abc";
  auto* by_mask = new FIELD(10, 10, 3, a, 0, 0, 0, "XXXXX", STYLE);
  auto* by_text = new FIELD(10, 30, 3, b, 0, 0, 20, nullptr, STYLE);
  auto* given = new FIELD(gRECT{10, 50, 200, 70}, 3, c, 0, 6, nullptr, STYLE);
  EXPECT_EQ(by_mask->type_id, ID_FIELD);
  Attach({by_mask, by_text, given});
  EXPECT_EQ(by_mask->length, 5);
  // The width in characters is one more than the length, and the rectangle is 6 * 8 + 4 pixels
  // wide.
  EXPECT_EQ(by_mask->width_chars, 6);
  EXPECT_EQ(by_mask->rect.Width(), 6 * 8 + 4);
  EXPECT_EQ(by_text->length, 3);
  EXPECT_EQ(by_text->width_chars, 4);
  EXPECT_EQ(given->length, 6);
  EXPECT_EQ(given->column, 3);
  EXPECT_EQ(window->focus, by_mask) << "the first field becomes the group's focus";
}

// The field owns both its text and its mask: the caller's 4-byte buffer is copied into room for
// all 8 characters.
TEST_F(FieldTest, OwnedTextIsACopyWithRoomForTheWholeField) {
  char caller[4] = "ab";
  auto* field =
      new FIELD(10, 10, 3, caller, 0, 8, 0, nullptr, uint16_t(STYLE | OF_OWN_TEXT | OF_OWN_MASK));
  char* mask = new char[3]{'9', '9', 0};
  field->mask = mask;  // freed with the field
  Attach({field});
  kernel->caret_style = 1;
  // Seven keys onto "ab" would make nine characters; the eighth fills the field and 'i' at its end
  // is refused.
  Keys(field, {C('c'), C('d'), C('e'), C('f'), C('g'), C('h'), C('i')});
  EXPECT_STREQ(field->text, "abcdefgh");
  EXPECT_STREQ(caller, "ab");
  // A new buffer for an owning field is copied too, so the field never frees the caller's.
  char other[] = "xyz";
  field->SetValue(other, nullptr);
  EXPECT_STREQ(field->text, "xyz");
  EXPECT_NE(field->text, other);
  Keys(field, {C('!')});
  EXPECT_STREQ(other, "xyz");
  window->RemoveChild(field);
}

// Without OF_OWN_TEXT, SetValue binds the new buffer itself and puts the caret at its end.
TEST_F(FieldTest, SetValueAndSetTextOnTextFields) {
  char first[11] = "first", second[11] = "second";
  auto* field = new FIELD(10, 10, 3, first, 0, 10, 0, nullptr, STYLE);
  Attach({field});
  field->SetValue(second, nullptr);
  EXPECT_EQ(field->text, second);
  EXPECT_EQ(field->column, 6);
  // A constant text is copied into the buffer, cut to the field's width.
  field->SetText("a text longer than the field", nullptr);
  EXPECT_STREQ(second, "a text lon");
  EXPECT_EQ(field->column, 10);
  EXPECT_STREQ(first, "first");
  EXPECT_STREQ(field->DumpText(), "a text lon");
  EXPECT_STREQ(field->ClassName(), "FIELD");
}

// A text field with no buffer ignores typing, but Insert still flips the kernel's mode.
TEST_F(FieldTest, TextFieldWithoutBufferDrawsFrameAndBackground) {
  auto* field = new FIELD(gRECT{0, 0, 100, 20}, 3, nullptr, 0, 5, nullptr,
                          uint16_t(STYLE | WF_BORDER_LINE | WF_OPAQUE));
  Attach({field});
  Keys(field, {C('a'), KEY_BACKSPACE, KEY_INSERT});
  EXPECT_EQ(kernel->caret_style, 0);
  field->Draw();
  // The field's rectangle is drawn shifted by 50,60, and the background fill sits one pixel inside
  // the frame.
  const std::vector<std::string> want = {"FrameRect 50,60,150,80", "FillRect 51,61,149,79"};
  EXPECT_EQ(display->log, want);
}

// ---- drawing ----

TEST_F(FieldTest, FramesAndBackgrounds) {
  // One text buffer is shared by every case; each field is removed before the next.
  char text[8] = "abc";
  struct Case {
    uint16_t style;
    const char* frame;
    uint8_t background;
  };
  // A line border wins over sunken, sunken with raised gives a bevel, and raised alone a groove;
  // opaque fields fill with colour 7, transparent ones show the parent's colour 3.
  const Case cases[] = {
      {WF_BORDER_LINE | WF_BORDER_SUNKEN, "FrameRect", 3},
      {WF_BORDER_SUNKEN | WF_BORDER_RAISED | WF_OPAQUE, "DrawBevel", 7},
      {WF_BORDER_RAISED | WF_OPAQUE, "DrawGroove", 7},
      {WF_BORDER_RAISED, "DrawGroove", 3},  // transparent: the parent's scheme
  };
  for (const auto& c : cases) {
    auto* field = new FIELD(10, 10, 3, text, 0, 7, 0, nullptr, uint16_t(STYLE | c.style));
    Attach({field});
    field->Draw();
    ASSERT_GE(display->log.size(), 3u);
    EXPECT_EQ(display->log[0].substr(0, std::strlen(c.frame)), c.frame);
    EXPECT_EQ(display->log[1].substr(0, 8), "FillRect");
    EXPECT_EQ(display->log[2], "DrawText abc");
    EXPECT_EQ(display->color, 0) << "field text is always black";
    // The pixel just inside the right edge samples the background fill.
    EXPECT_EQ(display->PixelAt(int16_t(field->rect.right - 2), int16_t(field->rect.top + 2)),
              c.background);
    window->RemoveChild(field);
  }
}

// The constructor strips WF_BLINKING, so no blinker is registered and EV_BLINK draws nothing.
TEST_F(FieldTest, FieldsDoNotBlink) {
  char text[8] = "abc";
  auto* field = new FIELD(10, 10, 3, text, 0, 7, 0, nullptr, uint16_t(STYLE | WF_BLINKING));
  EXPECT_FALSE(field->flags & WF_BLINKING);
  Attach({field});
  EXPECT_EQ(kernel->blinkers.Count(), 0);
  Send(field, EV_BLINK, 1);
  EXPECT_TRUE(display->log.empty());
}

// ---- the caret ----

TEST_F(FieldTest, TouchPlacesTheCaretAtTheEndFirstThenUnderTheFinger) {
  // With "abcdef" in 10 characters, the first press focuses the field and puts the caret at the
  // end, column 6, not under the finger.
  char text[11] = "abcdef";
  auto* field = new FIELD(10, 10, 3, text, 0, 10, 0, nullptr, STYLE);
  Attach({field});
  kernel->caret_style = 0;
  const int16_t x0 = int16_t(field->rect.left + field->margin_x);
  EXPECT_EQ(Send(field, EV_POINTER_BUTTON, 1, int16_t(x0 + 8 * 2 + 3), field->rect.top), PR_FOCUS);
  EXPECT_EQ(field->column, 6);
  EXPECT_EQ(kernel->caret_on, 1);
  EXPECT_EQ(kernel->caret_rect, CaretAt(field, 6));
  EXPECT_EQ(Send(field, EV_POINTER_BUTTON, 0, x0, field->rect.top), PR_HANDLED);
  // Once focused, a press 19 pixels into the text lands in the third cell, 19 / 8 rounding down to
  // column 2.
  Send(field, EV_POINTER_BUTTON, 1, int16_t(x0 + 8 * 2 + 3), field->rect.top);
  EXPECT_EQ(field->column, 2);
  EXPECT_EQ(kernel->caret_rect, CaretAt(field, 2));
  // Far left of the text (a centred field has a wide margin): the first column, never before it.
  Send(field, EV_POINTER_BUTTON, 1, int16_t(x0 - 30), field->rect.top);
  EXPECT_EQ(field->column, 0);
  // Beyond the end: the end.
  Send(field, EV_POINTER_BUTTON, 1, int16_t(x0 + 8 * 9), field->rect.top);
  EXPECT_EQ(field->column, 6);
}

// The caret appears on focus and tracks key moves: two lefts from column 4 reach column 2.
TEST_F(FieldTest, CaretFollowsKeysModeAndMoves) {
  char text[11] = "abcd";
  auto* field = new FIELD(10, 10, 3, text, 0, 10, 0, nullptr, STYLE);
  Attach({field});
  kernel->caret_style = 0;
  Send(field, EV_FOCUS);
  EXPECT_EQ(field->has_caret, 1);
  Keys(field, {KEY_LEFT, KEY_LEFT});
  EXPECT_EQ(kernel->caret_rect, CaretAt(field, 2));
  Key(field, KEY_INSERT);
  EXPECT_EQ(kernel->caret_style, 1);
  EXPECT_EQ(kernel->caret_rect, CaretAt(field, 2)) << "an underline in insert mode";
  Key(field, C('x'));
  EXPECT_EQ(kernel->caret_rect, CaretAt(field, 3));
  EXPECT_EQ(kernel->caret_on, 1);
  const gRECT before = kernel->caret_rect;
  // Moving the field moves the caret with it, so it still matches CaretAt for the same column.
  EXPECT_EQ(Send(field, EV_MOVE_BY, 0, 5, 7), PR_HANDLED);
  EXPECT_EQ(kernel->caret_rect, (gRECT{int16_t(before.left + 5), int16_t(before.top + 7),
                                       int16_t(before.right + 5), int16_t(before.bottom + 7)}));
  EXPECT_EQ(kernel->caret_rect, CaretAt(field, 3));
  // Each of these events hides the caret; the field is focused again before each so every one is
  // tested from a shown caret.
  for (uint16_t code : {EV_UNFOCUS, EV_DEACTIVATE, EV_DETACH}) {
    Send(field, EV_FOCUS);
    Send(field, code);
    EXPECT_EQ(field->has_caret, 0);
    EXPECT_EQ(kernel->caret_on, 0);
  }
}

// Redrawing a field with the caret takes the caret away first and puts it back after the text,
// so the caret's saved background is the new one.
TEST_F(FieldTest, RedrawTakesTheCaretAwayAndPutsItBack) {
  // The int field "99" shows 5, and its caret sits at the end, column 2.
  int16_t v = 5;
  auto* field = new FIELD(10, 10, 3, &v, "99", 0, uint16_t(STYLE | WF_OPAQUE));
  Attach({field});
  field->Draw();
  Send(field, EV_FOCUS);
  ASSERT_EQ(kernel->caret_on, 1);
  display->Reset();
  v = 7;
  field->SetValue(nullptr, nullptr);
  std::vector<std::string> calls;
  for (const auto& line : display->log) calls.push_back(line.substr(0, line.find(' ')));
  // WriteImage restores what the caret covered before the fill and text, and ReadImage saves the
  // new background before the caret returns.
  const std::vector<std::string> want = {"WriteImage", "FillRect", "DrawText", "ReadImage"};
  EXPECT_EQ(calls, want);
  EXPECT_EQ(kernel->caret_on, 1);
  EXPECT_EQ(kernel->caret_rect, CaretAt(field, 2));
}

// A group focuses a touched field without telling the previous one; the caret must not come back
// to the old field when that one is redrawn.
TEST_F(FieldTest, TouchingAnotherFieldTakesTheCaretAway) {
  char a[8] = "one", b[8] = "two";
  auto* first = new FIELD(10, 10, 3, a, 0, 7, 0, nullptr, STYLE);
  auto* second = new FIELD(10, 40, 3, b, 0, 7, 0, nullptr, STYLE);
  Attach({first, second});
  // Presses go through the window so it picks the field under the point; value 1 is a press and 0
  // a release.
  auto press = [&](FIELD* f, int16_t value) {
    EVENT event;
    event.code = EV_POINTER_BUTTON;
    event.value = value;
    event.x = int16_t(f->rect.left + 4);
    event.y = int16_t(f->rect.top + 4);
    return window->HandleEvent(event);
  };
  EXPECT_EQ(press(first, 1), PR_FOCUS);
  press(first, 0);
  EXPECT_EQ(first->has_caret, 1);
  EXPECT_EQ(press(second, 1), PR_FOCUS);
  press(second, 0);
  EXPECT_EQ(window->focus, second);
  EXPECT_EQ(second->has_caret, 1);
  EXPECT_EQ(first->has_caret, 0);
  // Drawing the old field must not bring the caret back to it; it stays at the end of "two".
  first->Draw();
  EXPECT_EQ(kernel->caret_rect, CaretAt(second, 3));
  // Keys reach the focus; the window's deactivation hides the caret and activation brings it back.
  Key(second, C('!'));
  EXPECT_STREQ(b, "two!");
  EVENT deactivate;
  deactivate.code = EV_DEACTIVATE;
  window->HandleEvent(deactivate);
  EXPECT_EQ(kernel->caret_on, 0);
  EVENT activate;
  activate.code = EV_ACTIVATE;
  window->HandleEvent(activate);
  EXPECT_EQ(second->has_caret, 1);
  EXPECT_EQ(kernel->caret_rect, CaretAt(second, 4));
}

}  // namespace
