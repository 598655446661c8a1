#pragma once
// Window decorations: the frame around a whole window (THREE_D_BORDER, installed with the
// window's SetFrame), the title strip across the top of its inner area that also drags the
// window (TITLE_BAR), and the help strip across the bottom with one line of help text that other
// objects replace (HELP_BAR). The two strips are ordinary children: each takes its place from the
// window when attached and narrows the window's `client` area, so they are added before the
// children placed relative to it.

#include <cstdint>

#include "qor/core/scheme.h"
#include "qor/window/window_object.h"

namespace qor {

// The abstract frame: every frame defines its own reactions, drawing and hit test.
class BORDER : public WINDOW_OBJECT {
 public:
  int16_t HandleEvent(EVENT& event) override = 0;
  void Draw() override = 0;
  int16_t HitTest(int16_t x, int16_t y) const override = 0;

  const char* ClassName() const override { return "BORDER"; }
};

class THREE_D_BORDER : public BORDER {
 public:
  explicit THREE_D_BORDER(uint16_t scheme_id);

  int16_t HandleEvent(EVENT& event) override;
  // A groove as wide as the parent's border.
  void Draw() override;
  // The frame never takes pointer input.
  int16_t HitTest(int16_t /*x*/, int16_t /*y*/) const override { return 0; }

  const char* ClassName() const override { return "THREE_D_BORDER"; }
};

// TITLE_BAR flag bits; with neither alignment bit the title is centred. WF_BORDER_RAISED
// (0x0200) gives the bar a raised one-pixel bevel instead of its dark bottom line.
constexpr uint16_t TB_ALIGN_LEFT = 0x0001;   // at the left, indented by `text_y`
constexpr uint16_t TB_ALIGN_RIGHT = 0x0002;  // `text_y` from the right edge
constexpr uint16_t TB_FIXED = 0x0004;        // a press does not drag the window: it stays put
constexpr uint16_t TB_OWN_TEXT = 0x8000;     // the bar keeps and frees its own copy of the title

class TITLE_BAR : public WINDOW_OBJECT {
 public:
  TITLE_BAR(uint16_t scheme_id, const char* text, int16_t font, uint16_t flags);
  ~TITLE_BAR() override;
  TITLE_BAR(const TITLE_BAR&) = delete;
  TITLE_BAR& operator=(const TITLE_BAR&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  virtual void Layout();

  const char* ClassName() const override { return "TITLE_BAR"; }
  const char* DumpText() const override { return text; }

  const char* text = nullptr;
  int16_t font = 0;
  int16_t text_x = 0, text_y = 0;  // the title's top left, relative to the bar's
};

class HELP_BAR : public WINDOW_OBJECT {
 public:
  HELP_BAR(uint16_t scheme_id, const char* text, int16_t font, uint16_t flags);

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;
  // Shows another line. The text is referenced, not copied. Only the inside of the sunken well
  // is repainted, so the bar does not flicker.
  virtual void SetText(const char* text);

  const char* ClassName() const override { return "HELP_BAR"; }
  const char* DumpText() const override { return text; }

  const char* text = nullptr;
  int16_t font = 0;
  int16_t text_margin = 0;  // from the bar's left and top edges
};

class WINDOW;

// Dresses a window as most are: the scheme `scheme_id`, a THREE_D_BORDER frame in SCHEME_FRAME
// and a raised TITLE_BAR in SCHEME_TITLE showing `title` (referenced, not copied) in `font`. A
// `title_flags` of TB_FIXED keeps the window from being dragged. Call it before the window's
// other children are added: the title bar takes the top of the client area.
void DressWindow(WINDOW& window, const char* title, int16_t font,
                 uint16_t scheme_id = SCHEME_WINDOW, uint16_t title_flags = 0);

}  // namespace qor
