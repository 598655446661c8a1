#pragma once
// COMBO_BUTTON: a BUTTON showing up to five centred lines of text and one icon, above or beside
// the text, whose text can blink.
//
// The text is one string with "\r" between lines ("Desktop\rColors"); the line records point
// into it and nothing is copied per line. Layout happens on every attach and new rectangle, with
// the display's fonts.

#include <cstdint>

#include "qor/controls/selector.h"
#include "qor/display/display_device.h"

namespace qor {

constexpr int16_t COMBO_MAX_LINES = 5;

class COMBO_BUTTON : public BUTTON {
 public:
  struct LINE {
    int16_t x = 0, y = 0;  // top left, relative to the face's top left
    int16_t width = 0, height = 0;
    int16_t length = 0;          // characters
    const char* text = nullptr;  // where the line starts inside the button's text
  };

  COMBO_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
               uint16_t style, uint16_t command, int16_t argument);
  COMBO_BUTTON(const gRECT& rect, uint16_t scheme_id, const ICON* icon, uint16_t style,
               uint16_t command, int16_t argument);
  COMBO_BUTTON(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font,
               const ICON* icon, uint16_t style, uint16_t command, int16_t argument);
  ~COMBO_BUTTON() override;
  COMBO_BUTTON(const COMBO_BUTTON&) = delete;
  COMBO_BUTTON& operator=(const COMBO_BUTTON&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  void ShiftFace(int16_t d) override;
  virtual void DrawCaption();
  virtual void GetIconSize(int16_t& width, int16_t& height);
  virtual void DrawIcon();
  // The rectangle and the caption's lines, which a shaped button moves past its edges.
  gRECT DrawnArea() const override;
  // Relabels the button (a key cap that changes with a shift key): the text is copied with
  // OF_OWN_TEXT, else referenced; an open button is laid out and repainted at once.
  void SetText(const char* new_text);

  const char* ClassName() const override { return "COMBO_BUTTON"; }
  const char* DumpText() const override { return text; }

  int16_t blink_phase = 0;  // 1: text in the scheme's dark colour
  const ICON* icon = nullptr;
  int16_t line_count = 0;
  int16_t font = 0;
  int16_t icon_x = 0, icon_y = 0;  // relative to the face's top left
  LINE lines[COMBO_MAX_LINES];
  const char* text = nullptr;  // the whole text, the caller's or our own copy

 protected:
  void SplitText();
  void Layout();
};

}  // namespace qor
