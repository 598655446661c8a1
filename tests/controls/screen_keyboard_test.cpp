// The screen keyboard on the real display: texts typed into fields by taps on its keys alone.

#include "qor/controls/screen_keyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qor/controls/field.h"
#include "qor/platform/key_buffer.h"
#include "qor/window/window.h"
#include "tests/support/display_fixture.h"
#include "tests/support/pointer.h"

using namespace qor;

namespace {

constexpr uint16_t FIELD_STYLE = 0x1CC1;  // left, visible, sensitive, sunken, opaque

class ScreenKeyboardTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    LoadFonts();
    kernel->repeat_ticks = 4;
    keyboard = new SCREEN_KEYBOARD(1, 0, 0);
    kernel->AddDevice(keyboard);
    std::memset(name, 0, sizeof name);
    std::strcpy(city, "");
    window = new WINDOW({100, 250, 540, 470});
    window->SetCanvas(new CANVAS(0));
    window->Add(name_field = new FIELD(20, 20, 0, name, 1, 20, 20, nullptr, FIELD_STYLE));
    window->Add(city_field = new FIELD(20, 60, 0, city, 1, 10, 10, nullptr, FIELD_STYLE));
    window->Add(number_field = new FIELD(20, 150, 0, &number, "9999", 1, FIELD_STYLE));
    name_field->SetBufferSize(sizeof name);
    kernel->OpenWindow(window);
  }
  void Press(int16_t x, int16_t y, int16_t value) {
    EVENT e = PointerEvent(EV_POINTER_BUTTON, value, x, y);
    kernel->HandleEvent(e);
  }
  // A tap: down and up at a point, then the keyboard's turn in the loop.
  void TapAt(int16_t x, int16_t y) {
    Press(x, y, 1);
    Press(x, y, 0);
    keyboard->Poll();
  }
  void TapField(FIELD* field) { TapAt(int16_t(field->rect.right - 3), int16_t(field->rect.top + 3)); }
  SCREEN_KEY* KeyFor(const std::string& caption) {
    if (!keyboard->window) return nullptr;
    for (int16_t i = 0; i < keyboard->window->children.Count(); ++i) {
      auto* key = dynamic_cast<SCREEN_KEY*>(keyboard->window->children.At(i));
      if (key && key->text && caption == key->text) return key;
    }
    return nullptr;
  }
  // A tap on the key whose caption is `caption`; `holds` of the kernel's repeats first make it a
  // long press.
  void Tap(const std::string& caption, int holds = 0) {
    SCREEN_KEY* key = KeyFor(caption);
    ASSERT_NE(key, nullptr) << "no key " << caption;
    const int16_t x = int16_t((key->rect.left + key->rect.right) / 2);
    const int16_t y = int16_t((key->rect.top + key->rect.bottom) / 2);
    Press(x, y, 1);
    for (int i = 0; i < holds; ++i) {
      EVENT hold;
      hold.code = EV_POINTER_HOLD;
      hold.value = 1;
      hold.x = x;
      hold.y = y;
      kernel->HandleEvent(hold);
    }
    Press(x, y, 0);
    keyboard->Poll();
  }
  // Types a text key by key: Shift before a capital, the layout switched to the one that has
  // the character, a long press and the accent row for accented letters.
  void TapText(const std::string& text, int16_t layout) {
    while (keyboard->Layout() != layout) Tap(LayoutCode());
    for (size_t at = 0; at < text.size();) {
      size_t n = 1;
      while (at + n < text.size() && (uint8_t(text[at + n]) & 0xC0) == 0x80) ++n;
      const std::string ch = text.substr(at, n);
      at += n;
      if (ch == " ") {
        Tap("Space");
      } else if (KeyFor(ch)) {
        Tap(ch);
      } else if (Shifted(ch)) {
        Tap("Shift");
        Tap(ch);
      } else {
        const std::string base = BaseOf(ch);
        ASSERT_FALSE(base.empty()) << "no key for " << ch;
        Tap(base, SCREEN_KEY_LONG);
        Tap(ch);
      }
    }
  }
  std::string LayoutCode() {
    static const char* codes[] = {"EN", "DE", "FR", "PL", "EL", "RU"};
    return codes[keyboard->Layout()];
  }
  bool Shifted(const std::string& ch) {
    Tap("Shift");
    const bool there = KeyFor(ch) != nullptr;
    Tap("Shift");
    return there;
  }
  // The letter whose long press offers `ch` (the test's own small table).
  static std::string BaseOf(const std::string& ch) {
    const std::pair<const char*, const char*> bases[] = {
        {"ά", "α"}, {"έ", "ε"}, {"ή", "η"}, {"ί", "ι"}, {"ό", "ο"}, {"ύ", "υ"}, {"ώ", "ω"},
        {"ê", "e"}, {"ö", "o"}};
    for (const auto& [accented, base] : bases)
      if (ch == accented) return base;
    return "";
  }

  SCREEN_KEYBOARD* keyboard = nullptr;
  WINDOW* window = nullptr;
  FIELD *name_field = nullptr, *city_field = nullptr, *number_field = nullptr;
  char name[81];
  char city[11];
  int16_t number = 0;
};

TEST_F(ScreenKeyboardTest, PolishAndGreekAreTypedByTapsAlone) {
  TapField(name_field);
  ASSERT_TRUE(keyboard->Shown());
  EXPECT_EQ(keyboard->Target(), name_field);
  TapText("Zażółć gęślą jaźń", 3);
  EXPECT_STREQ(name, "Zażółć gęślą jaźń");
  for (int i = 0; i < 17; ++i) Tap("Back");
  EXPECT_STREQ(name, "");
  TapText("Καλώς ήρθατε", 4);
  EXPECT_STREQ(name, "Καλώς ήρθατε");
  EXPECT_EQ(name_field->column, 12);
  EXPECT_EQ(kernel->caret_on, 1) << "the field keeps its caret under the keyboard";
}

TEST_F(ScreenKeyboardTest, PagesShiftCapsAndTheNumericPad) {
  TapField(name_field);
  // Keys are at least 40 x 40 at 640 x 480, and their captions are what they type.
  for (int16_t i = 0; i < keyboard->window->children.Count(); ++i) {
    const gRECT& r = keyboard->window->children.At(i)->rect;
    EXPECT_GE(r.Width(), SCREEN_KEY_MIN);
    EXPECT_GE(r.Height(), SCREEN_KEY_MIN);
  }
  Tap("Shift");
  Tap("A");
  Tap("a");  // Shift held for one letter
  Tap("Caps");
  Tap("B");
  Tap("C");
  Tap("?123");
  Tap("€");
  Tap("1");
  Tap("ABC");
  Tap("Caps");
  Tap("d");
  EXPECT_STREQ(name, "AaBC€1d");
  // Back space repeats while it is held: the hold's two repeats remove two, the lift none more.
  Tap("Back", 2);
  EXPECT_STREQ(name, "AaBC€");
  // A numeric field (under the keyboard now, so reached with the keyboard hidden) gets the
  // numeric pad; digits come in calculator-style.
  Tap("Hide");
  TapField(number_field);
  EXPECT_EQ(keyboard->page, SK_PAGE::NUMBERS);
  EXPECT_EQ(KeyFor("q"), nullptr);
  Tap("4");
  Tap("2");
  EXPECT_EQ(number, 42);
}

TEST_F(ScreenKeyboardTest, TheFieldsWindowMovesUpAndBackAndEnterGoesToTheNextField) {
  const gRECT before = window->rect;
  TapField(city_field);
  ASSERT_TRUE(keyboard->Shown());
  // The keyboard covers the bottom of the screen; the window moved up so the field shows.
  EXPECT_EQ(keyboard->window->rect.bottom, 480);
  EXPECT_LE(city_field->rect.bottom, keyboard->window->rect.top);
  EXPECT_LT(window->rect.top, before.top);
  Tap("x");
  Tap("Enter");
  EXPECT_STREQ(city, "x");
  EXPECT_EQ(keyboard->Target(), number_field) << "Enter goes to the next field";
  EXPECT_EQ(keyboard->page, SK_PAGE::NUMBERS);
  Tap("Hide");
  EXPECT_FALSE(keyboard->Shown());
  EXPECT_EQ(window->rect, before);
  // A window that closes takes the keyboard with it.
  TapField(name_field);
  ASSERT_TRUE(keyboard->Shown());
  kernel->CloseWindow(window);
  window = nullptr;
  EXPECT_EQ(keyboard->Target(), nullptr);
  keyboard->Poll();
  EXPECT_FALSE(keyboard->Shown());
}

}  // namespace
