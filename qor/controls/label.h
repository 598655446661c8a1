#pragma once
// LABEL: one line of text, either anchored at a point (the label sizes itself to its text and is
// justified left, right or centred on the point) or inside a given rectangle (the text is
// justified inside it and centred vertically). It can be framed, fill its background, blink
// through the kernel's blink list, and shows a reversed colour while it is a list's selection.

#include <cstdint>

#include "qor/controls/selector.h"  // OF_OWN_TEXT, shared by every control that keeps a text
#include "qor/window/window_object.h"

namespace qor {

// Style bits of a label's `flags` (the constructor takes the style as the whole flags word).
// LF_LEFT: an anchored label's point is its left edge; a boxed text is left-justified.
// LF_RIGHT: the same on the right (ignored with LF_LEFT). Neither: centred.
constexpr uint16_t LF_LEFT = 0x0001;
constexpr uint16_t LF_RIGHT = 0x0002;
constexpr uint16_t OF_OWN_MASK = 0x4000;  // FIELD: the mask (allocated with new[]) is freed with it

// A data-entry field set into its parent, its text left-justified.
constexpr uint16_t STYLE_FIELD = WF_DEFAULT | WF_OPAQUE | WF_BORDER_SUNKEN | LF_LEFT;

// Distance of an anchored label's text from its edges (one more on the left-justified side).
constexpr int16_t LABEL_MARGIN = 2;

class LABEL : public WINDOW_OBJECT {
 public:
  // Anchored at (x, y); width_chars 0 sizes the label to its text.
  LABEL(int16_t x, int16_t y, uint16_t scheme_id, const char* text, int16_t font,
        int16_t width_chars, uint16_t style);
  // Justified inside `rect`.
  LABEL(const gRECT& rect, uint16_t scheme_id, const char* text, int16_t font, uint16_t style);
  // Frees the text when it is the label's own copy.
  ~LABEL() override;
  LABEL(const LABEL&) = delete;
  LABEL& operator=(const LABEL&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  // A null text removes the text; a null scheme keeps the scheme.
  virtual void SetText(const char* text, SCHEME* scheme);
  virtual void DrawCaption();

  // Size and margins from the text and the font.
  void Layout();
  // Has the parent repaint the label's area without the label.
  void EraseBehind();

  const char* ClassName() const override { return "LABEL"; }
  const char* DumpText() const override { return text; }

  int16_t width_chars = 0;     // fixed width in characters; 0 = the text's width
  int16_t margin_x = 0;        // text offset from the rectangle's left edge
  int16_t margin_y = 0;        // text offset from the rectangle's top edge
  int16_t anchor_x = 0;        // anchored labels: x of the anchor point
  gRECT inner{0, 0, 0, 0};     // inside the frame; what the background fill covers
  int16_t in_rect = 0;         // 1: the rectangle was given; 0: anchored at a point
  int16_t highlight = 0;       // 1 while selected in a list or in the blink's "on" phase
  int16_t drawn = 0;           // 1 once drawn; until then text changes draw nothing
  const char* text = nullptr;  // the caller's text, or our own copy with OF_OWN_TEXT
  int16_t font = 0;

 protected:
  // Stores `source` as the text: a copy with OF_OWN_TEXT (the old copy freed), else a reference.
  void StoreText(const char* source);
  void FreeText();
};

}  // namespace qor
