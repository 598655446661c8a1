#pragma once
// SELECTOR and BUTTON: the base of every finger-operated control.
//
// A SELECTOR turns pointer presses into command events: one when it goes down (`aux` = the
// pointer value that pressed it) and one when it comes up (`aux` = 0). A BUTTON gives it a
// rectangular face with an optional outline, 3-D bevel and filled background, and shows being
// pressed either by sinking its face one pixel or by a dotted XOR frame.

#include <cstdint>

#include "qor/window/window_object.h"

namespace qor {

// Style bits of a selector's `flags`. The constructor takes the style as the whole flags word,
// so a selector that is drawn and touched carries WF_VISIBLE and WF_SENSITIVE itself.
constexpr uint16_t SEL_BUTTON1 = 0x0001;      // pressed by pointer value 1 (touch, first button)
constexpr uint16_t SEL_BUTTON2 = 0x0002;      // pressed by pointer value 2
constexpr uint16_t SEL_BUTTON3 = 0x0004;      // pressed by pointer value 3
constexpr uint16_t SEL_ICON_BESIDE = 0x0008;  // COMBO_BUTTON: icon left of the text, not above
constexpr uint16_t SEL_POST = 0x0010;         // emitted events go to the kernel's event queue
constexpr uint16_t SEL_TO_PARENT = 0x0020;    // ... or straight to the parent's HandleEvent
// The two top bits of a control's flags say what it owns. An owned icon comes from new[], as
// MakeIcon's do.
constexpr uint16_t OF_OWN_ICON = 0x4000;  // the icon is freed with the control
constexpr uint16_t OF_OWN_TEXT = 0x8000;  // the control keeps, and frees, its own copy of the text

// A finger-sized push button: outlined and raised (the face sinks while pressed), pressed by a
// touch or the first mouse button, posting its command to the kernel's event queue.
constexpr uint16_t STYLE_PUSH_BUTTON =
    WF_DEFAULT | WF_OPAQUE | WF_BORDER_LINE | WF_BORDER_RAISED | SEL_BUTTON1 | SEL_POST;

class SELECTOR : public WINDOW_OBJECT {
 public:
  SELECTOR(const gRECT& rect, uint16_t scheme_id, uint16_t style, uint16_t command,
           int16_t argument);

  int16_t HandleEvent(EVENT& event) override;
  // Draw stays abstract: a selector has no look of its own.
  // Called after `pressed` has changed; implementations read `pressed`, not the argument.
  virtual void SetPressed(int16_t pressed) = 0;

  const char* ClassName() const override { return "SELECTOR"; }

  uint16_t command;  // code of the emitted events
  int16_t argument;  // their `value`
  int16_t pressed = 0;

 protected:
  void Emit(int16_t aux);
};

class BUTTON : public SELECTOR {
 public:
  BUTTON(const gRECT& rect, uint16_t scheme_id, uint16_t style, uint16_t command, int16_t argument);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  void SetPressed(int16_t pressed) override;
  // An opaque button fills everything inside its outline.
  gRECT OpaqueArea() const override;
  virtual void DrawFrame();
  virtual void ShiftFace(int16_t d);

  const char* ClassName() const override { return "BUTTON"; }

  gRECT face{0, 0, 0, 0};  // where contents are drawn; one pixel down and right while sunk
  int16_t bevel_width;

 protected:
  // Both WF_BORDER_RAISED and WF_OPAQUE: the face sinks instead of showing a dotted frame.
  bool SinksWhenPressed() const;

 public:
  // Repaints `area` through the open windows that show it, top first, so a window above keeps
  // its pixels; a button whose window is not open (still being built) draws itself instead.
  void Repaint(const gRECT& area);
};

}  // namespace qor
