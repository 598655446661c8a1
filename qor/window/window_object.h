#pragma once
// WINDOW_OBJECT: the base of everything shown on the screen. It keeps a screen rectangle, a colour
// scheme and links to its parent group and its window, and reacts to the structural events
// (attach, resize, move, redraw) that every object shares.

#include <cstdint>
#include <string>

#include "qor/core/event_object.h"
#include "qor/core/rect.h"
#include "qor/core/scheme.h"

namespace qor {

class GROUP;
class WINDOW;

// The common bits of a window object's `flags`. Bits 0x0001 to 0x0020 belong to the derived
// class (control styles; WF_MODAL for windows).
constexpr uint16_t WF_MODAL = 0x0001;
constexpr uint16_t WF_VISIBLE = 0x0040;
constexpr uint16_t WF_SENSITIVE = 0x0080;
constexpr uint16_t WF_BORDER_LINE = 0x0100;
constexpr uint16_t WF_BORDER_RAISED = 0x0200;
constexpr uint16_t WF_BORDER_SUNKEN = 0x0400;
constexpr uint16_t WF_OPAQUE = 0x0800;
constexpr uint16_t WF_BLINKING = 0x2000;  // controls: in the kernel's blink list
constexpr uint16_t WF_CENTRED = 0x2000;   // windows: centred on the screen when opened
constexpr uint16_t WF_BACKGROUND = 0x4000;
constexpr uint16_t WF_ZOOM = 0x8000;
// What a new window object starts with: owned by its holder, sensitive, visible.
constexpr uint16_t WF_DEFAULT = OF_AUTO_DELETE | WF_SENSITIVE | WF_VISIBLE;

// Style words that come up again and again, by what the object is for.
// Text that only shows (labels, captions): deleted with its parent, never touched.
constexpr uint16_t STYLE_TEXT = OF_AUTO_DELETE | WF_VISIBLE;
// A bar or panel that paints its whole rectangle and takes touches.
constexpr uint16_t STYLE_PANEL = WF_DEFAULT | WF_OPAQUE;
// A panel set into its parent (lists, text areas).
constexpr uint16_t STYLE_SUNKEN_PANEL = WF_DEFAULT | WF_OPAQUE | WF_BORDER_SUNKEN;
// A raised bar (title bars).
constexpr uint16_t STYLE_RAISED = WF_DEFAULT | WF_BORDER_RAISED;

class WINDOW_OBJECT : public EVENT_OBJECT {
 public:
  WINDOW_OBJECT();
  explicit WINDOW_OBJECT(const gRECT& rect);
  // The object does not unlink itself: removing it from its group is the owner's business.
  ~WINDOW_OBJECT() override = default;

  int16_t HandleEvent(EVENT& event) override;
  virtual void Draw() = 0;
  // Edges included.
  virtual int16_t HitTest(int16_t x, int16_t y) const;
  // What its drawing covers: its rectangle, or more for an object whose caption reaches past it.
  // A repaint of an area draws every object whose drawn area meets it.
  virtual gRECT DrawnArea() const { return rect; }
  // Where its drawing sets every pixel whatever lay under it, inside its rectangle (empty when
  // nowhere): a repaint inside it need not paint what lies under the object first.
  virtual gRECT OpaqueArea() const { return {0, 0, 0, 0}; }

  // For the text dump of the window stack: the class's name, the text it shows (null when it
  // shows none), and the lines of whatever it holds, one depth further in.
  virtual const char* ClassName() const { return "WINDOW_OBJECT"; }
  virtual const char* DumpText() const { return nullptr; }
  virtual void DumpChildren(std::string& /*out*/, int16_t /*depth*/) {}

  gRECT rect{0, 0, 0, 0};
  SCHEME* scheme = nullptr;
  GROUP* parent = nullptr;
  WINDOW* window = nullptr;
};

}  // namespace qor
