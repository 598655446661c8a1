#pragma once
// SCROLL_BAR: a group of three buttons, an arrow at each end and a thumb between them, showing the
// first shown step of `total` steps of which `shown` fit the view. Arrow presses and thumb drags
// become EV_SCROLL_V / EV_SCROLL_H for the parent; range notices from a list move and size the
// thumb. A docked bar takes the right (vertical) or bottom (horizontal) strip of its parent's
// client area, so the parent lays out its other children in what is left.
//
// Every size derives from the kernel's control_width and control_height, so the arrows and the
// thumb stay finger-sized.

#include <cstdint>

#include "qor/controls/combo_button.h"
#include "qor/window/group.h"

namespace qor {

// Options.
constexpr uint16_t SB_VERTICAL = 1;    // up and down arrows, emits EV_SCROLL_V
constexpr uint16_t SB_HORIZONTAL = 2;  // left and right arrows, emits EV_SCROLL_H
constexpr uint16_t SB_CORNER = 4;      // docked: leave a control-sized square at the far end
constexpr uint16_t SB_ATTACH = 8;      // dock to the parent's right or bottom client edge

// The three buttons: raised, opaque, pressed by touch, reporting to the bar.
constexpr uint16_t SCROLL_BUTTON_STYLE = 0x1AE1;

// The arrow pictures, 16 x 16, shared by every bar (and by anyone who wants the same arrows).
const ICON* ScrollArrowIcon(int16_t direction);
constexpr int16_t ARROW_UP = 0, ARROW_DOWN = 1, ARROW_LEFT = 2, ARROW_RIGHT = 3;

class SCROLL_BAR : public GROUP {
 public:
  SCROLL_BAR(const gRECT& rect, uint16_t scheme_id, uint16_t button_scheme_id, int32_t first,
             int32_t total, int32_t shown, uint16_t options, uint16_t style);
  // Docked bars: the rectangle comes from docking.
  SCROLL_BAR(uint16_t scheme_id, uint16_t button_scheme_id, int32_t first, int32_t total,
             int32_t shown, uint16_t options, uint16_t style);
  // Range first 0, total and shown 1.
  SCROLL_BAR(uint16_t scheme_id, uint16_t button_scheme_id, uint16_t options, uint16_t style);

  int16_t HandleEvent(EVENT& event) override;
  // Stores the range and places the thumb (EV_SET_RECT); draws nothing.
  virtual void SetRange(int32_t first, int32_t total, int32_t shown);

  const char* ClassName() const override { return "SCROLL_BAR"; }

  int32_t first = 0;      // first shown step, as last given to SetRange
  int32_t total = 1;      // number of steps
  int32_t shown = 1;      // steps visible at once, never more than total
  int32_t travel = 0;     // pixels the thumb can move: track length - thumb length
  int32_t thumb_pos = 0;  // thumb offset from the track's start, 0 .. travel
  int32_t positions = 1;  // distinct positions: total - shown + 1
  int32_t position = 0;   // 0 .. positions - 1
  uint16_t options = 0;
  COMBO_BUTTON* thumb = nullptr;
  COMBO_BUTTON* less_button = nullptr;  // up or left
  COMBO_BUTTON* more_button = nullptr;  // down or right
  gRECT track{0, 0, 0, 0};              // between the arrows; where the thumb moves
  int16_t drag_x = 0, drag_y = 0;       // pointer at the last thumb press or drag step

 private:
  void Build(uint16_t scheme_id, uint16_t button_scheme_id, int32_t first_step, int32_t total_steps,
             int32_t shown_steps, uint16_t bar_options, uint16_t style);
  bool Horizontal() const { return (options & SB_HORIZONTAL) != 0; }
  bool Docked() const { return (options & SB_ATTACH) != 0 && parent != nullptr; }
  // The strip docking takes from the parent: the parent's client loses it.
  void DockRelative();
  void DockAbsolute();
  // New rectangle taken: client, arrows, thumb.
  void Relayout();
  void Step(const EVENT& event);
  void Drag(const EVENT& event);
  void MoveThumb(int16_t dx, int16_t dy);
  // Whether a thumb at `place` reaches past the track into the far arrow (the last page does).
  bool OverlapsMoreButton(const gRECT& place) const;
  void Notify(uint16_t code, int16_t value);

  int16_t attached = 0;  // the track and the thumb exist only after the first EV_ATTACH
};

}  // namespace qor
