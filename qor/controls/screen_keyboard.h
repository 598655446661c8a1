#pragma once
// SCREEN_KEYBOARD: a keyboard on the screen, for terminals that have none. It opens at the
// bottom of the screen when a text or numeric field takes the focus by touch, types into that
// field with a finger only, and hides with its own key (or when the field's window goes).
//
// Pages: letters (a one-shot Shift and a Caps lock), digits and symbols, and a numeric pad for
// numeric fields. Layouts: English (QWERTY), Deutsch (QWERTZ), Français (AZERTY), Polski,
// Ελληνικά and Русский, switched at run time by the key that names the layout. A long press on a
// letter offers its accented forms in the top row once the finger lifts. Enter moves to the next
// field of the window, or, after the last one, hands Enter to the window and hides. Backspace
// repeats while it is held. Every key's caption is what it types (or what it does: "Shift",
// "Caps", "?123", "ABC", "Space", "Back", "Enter", "Hide" and the layout's code), so a dump shows
// the keys and a script can find them.
//
// Keys are at least 40 x 40 pixels at 640 x 480 and grow with the screen. When the keyboard
// would cover the field, the field's window moves up until the field shows, and back when the
// keyboard hides.
//
// The keyboard is a device: it acts in its Poll, between events, so that the windows it opens,
// closes and moves are never the ones handling an event. It types by handing EV_KEY events
// carrying the character to the field, as a keyboard does.

#include <cstdint>
#include <string>
#include <vector>

#include "qor/controls/combo_button.h"
#include "qor/controls/field.h"
#include "qor/core/event_device.h"
#include "qor/window/window.h"

namespace qor {

constexpr uint16_t ID_SCREEN_KEYBOARD = 64110;
constexpr int16_t SCREEN_KEY_MIN = 40;    // pixels, at 640 x 480 and above
constexpr int16_t SCREEN_KEY_LONG = 2;    // holds (of the kernel's repeat) that make a long press

enum class SK_PAGE { LETTERS, SYMBOLS, NUMBERS, ACCENTS };

class SCREEN_KEYBOARD;

// One key: a button whose caption is what it types or does.
class SCREEN_KEY : public COMBO_BUTTON {
 public:
  SCREEN_KEY(SCREEN_KEYBOARD* keyboard, const gRECT& rect, const std::string& caption,
             int16_t font, uint16_t scheme_id);
  int16_t HandleEvent(EVENT& event) override;
  const char* ClassName() const override { return "SCREEN_KEY"; }

  SCREEN_KEYBOARD* keyboard;
  int16_t holds = 0;  // EV_POINTER_HOLD events since the press
};

class SCREEN_KEYBOARD : public EVENT_DEVICE {
 public:
  // `font` draws the captions (a Unicode font, so that every layout shows), `small_font` those
  // too wide for their keys in it (-1: the same); `scheme_id` colours the keys, `back_scheme`
  // the keyboard's background.
  SCREEN_KEYBOARD(int16_t font, uint16_t scheme_id, uint16_t back_scheme,
                  int16_t small_font = -1);
  ~SCREEN_KEYBOARD() override;

  int16_t Poll() override;

  // Opens for `field` (or moves to it), as a touch on it does.
  void Show(FIELD* field);
  void Hide();
  bool Shown() const { return window != nullptr; }
  // A key was tapped (released on it) or held.
  void Tap(SCREEN_KEY* key);
  void Held(SCREEN_KEY* key);
  // The layout by index: 0 English, 1 Deutsch, 2 Français, 3 Polski, 4 Ελληνικά, 5 Русский.
  void SetLayout(int16_t index);
  int16_t Layout() const { return layout; }
  static int16_t LayoutCount();

  WINDOW* window = nullptr;  // the keys' window while shown
  // The field typed into (field_watch.target, which a deleted field leaves empty).
  FIELD* Target() const { return field_watch.target; }
  SK_PAGE page = SK_PAGE::LETTERS;
  bool shift = false, caps = false;

 private:
  void Build();
  void Rebuild();
  void AddRow(const std::vector<std::string>& keys, int16_t top, int16_t key_w, int16_t key_h,
              const std::vector<int16_t>& widths);
  void Type(char32_t character, uint16_t key_word);
  void TypeText(const std::string& text);
  void Enter();
  void MoveTargetWindow();
  void RestoreTargetWindow();
  bool TargetAlive() const;

  int16_t font, small_font;
  uint16_t scheme_id, back_scheme;
  int16_t layout = 0;
  std::string accents_of;  // the letter whose accented forms the top row shows
  bool rebuild = false, hide = false;
  WINDOW* moved = nullptr;    // the window moved up for the keyboard, and by how much
  int16_t moved_by = 0;
  int16_t key_w = 0, key_h = 0;
};

}  // namespace qor
