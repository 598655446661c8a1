#pragma once
// VLIST: an ordered collection of window objects ("items") shown as rows of equal height inside
// a group. It scrolls them by whole rows, keeps one item selected and highlighted, and tells its
// parent when an item is pressed, with a click count of 1 or 2.
//
// The items are not the group's children: the list keeps them in its own list, gives each the
// rectangle of its row, paints the row backgrounds and draws the items over them, and forwards
// pointer presses to them. The group's children stay free for decorations, chiefly a docked
// SCROLL_BAR, which the list keeps informed of its range and which scrolls the list.
//
// A finger scrolls the rows by sliding them: once it has slid SWIPE_THRESHOLD pixels from where
// it touched, the rows follow it, a row each time it passes a row's height, and a quick flick
// glides on for a few rows, slowing down, until the list's end or the next touch. A slide never
// selects: a row is selected by a tap, a press and a lift in place, when the finger lifts. The
// glide runs on the TIMER device, once a tick; without one a flick stops where the finger left.
//
// Only the items on screen are ever touched by a scroll, so its cost does not grow with the
// number of items. Indexes and counts are 16-bit: a list holds at most 32,767 items.

#include <cstdint>
#include <string>

#include "qor/core/dllist.h"
#include "qor/window/group.h"

namespace qor {

// Modes of DrawItem.
constexpr int16_t ITEM_NORMAL = 0;
constexpr int16_t ITEM_HIGHLIGHTED = 1;
constexpr int16_t ITEM_AS_SELECTED = 2;  // highlighted when it is the selection

// Pixels a finger slides (either way) before a press on the rows becomes a swipe.
constexpr int16_t SWIPE_THRESHOLD = 8;
// The slowest finger, in pixels a tick, whose lift starts a glide.
constexpr int16_t FLICK_MIN_SPEED = 10;
// The list's own timer message: one step of a glide.
constexpr uint16_t EV_LIST_GLIDE = 64272;

struct TIMER_BLOCK;

class VLIST : public GROUP {
 public:
  // `selected` -1 for none; `item_height` 0 takes the kernel's control_height. SEL_TO_PARENT in
  // the style hands EV_ITEM_SELECTED straight to the parent instead of posting it.
  VLIST(gRECT rect, uint16_t scheme_id, uint16_t style, int16_t selected, int16_t item_height);
  // Deletes the auto-delete items, then the group deals with its children.
  ~VLIST() override;
  VLIST(const VLIST&) = delete;
  VLIST& operator=(const VLIST&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;

  virtual void DrawItem(int16_t index, int16_t mode);
  // Moves `top` by delta rows and repaints; `top` is not checked against the item count. A
  // docked bar is told the new range, unless the bar itself asked for the scroll.
  virtual void Scroll(int16_t delta);
  virtual void AddItem(WINDOW_OBJECT* item);
  // After the selection, which it becomes.
  virtual void InsertItem(WINDOW_OBJECT* item);
  // Deletes the item when it has OF_AUTO_DELETE.
  virtual void RemoveItem(WINDOW_OBJECT* item);
  virtual void SelectItem(WINDOW_OBJECT* item);
  virtual void SelectIndex(int16_t index);

  // Removes every item, deleting those with OF_AUTO_DELETE.
  void Clear();
  // 1 when the item at `index` is on screen; with redraw 1 it is also repainted.
  int16_t IsShown(int16_t index, int16_t redraw);

  const char* ClassName() const override { return "VLIST"; }
  // The docked bar and the other children, then every item.
  void DumpChildren(std::string& out, int16_t depth) override;

  int16_t item_height = 0;
  int32_t last_click_ticks = 0;    // the kernel's `now` at the last press on the list
  gRECT partial_rect{0, 0, 0, 0};  // clip area of the partly visible row
  K_DLLIST<WINDOW_OBJECT*> items;  // in display order
  int16_t rows = 0;                // whole rows that fit
  int16_t top = 0;                 // index of the item in the first row
  int16_t partial = 0;             // 1 when a partly visible row follows the whole rows
  int16_t click_count = 0;         // presses counted on the current selection: 0, 1 or 2
  int16_t pointer_down = 0;        // 1 between a press on the list and its release
  int16_t press_on_child = 0;      // 1 while the held finger's press went to a child (the bar)
  int16_t selected = -1;           // index of the selection, -1 for none
  WINDOW_OBJECT* selected_item = nullptr;
  int16_t swiping = 0;      // 1 once the held finger slid past SWIPE_THRESHOLD
  int16_t glide_speed = 0;  // rows a tick, in 256ths, while a flick glides on; 0 at rest
  int16_t shown = 0;        // 1 once drawn; until then changes are not painted
  int16_t auto_select = 0;  // 1: added and inserted items become the selection, scrolled in

 protected:
  // The item at `index`, or null outside 0 .. count - 1.
  WINDOW_OBJECT* ItemAt(int16_t index);
  // Index of the item, or -1 when it is not in the list.
  int16_t IndexOf(WINDOW_OBJECT* item);
  // Row r of the list, for any r (rows below the client area included).
  gRECT RowRect(int32_t row) const;
  bool Visible(int16_t index) const;
  // Last visible index + 1.
  int16_t VisibleEnd() const;
  // Gives the visible items from `from` on their row rectangles.
  void PlaceItems(int16_t from, int16_t to);
  void BroadcastRange(uint16_t code);
  // The old selection loses it: EV_UNFOCUS, repainted normally when on screen.
  void DropSelection();
  // EV_ATTACH, EV_SET_RECT: counts the rows, places the items on them, shows the selection.
  int16_t Attach(EVENT& event);
  // EV_MOVE_BY, EV_PARENT_MOVED: the items on screen move with the list.
  int16_t MoveRows(EVENT& event);
  // Draws the items on screen over their row backgrounds.
  void DrawRows();
  // Hands a copy of the event to every item, then draws the rows again.
  int16_t TellItems(EVENT& event);
  // EV_SCROLL_HOME (last false), EV_SCROLL_END: scrolls to the first or the last rows.
  void ScrollToEnd(bool last);
  // EV_SCROLL_V: scrolls by the event's rows, from a docked bar or anyone else.
  int16_t ScrollVertical(EVENT& event);
  // EV_POINTER_MOVE, EV_POINTER_HOLD: a held finger slides the rows or follows a child.
  int16_t PointerMotion(EVENT& event);
  // EV_POINTER_BUTTON: the press, slides and release of one finger, for the rows or a child.
  int16_t PointerButton(EVENT& event);
  void PointerPress(EVENT& event);
  // The finger was taken elsewhere: its release will not come here.
  void ForgetPointer();
  // A finger on the rows: down, sliding, lifted.
  void TouchRows(const EVENT& event);
  void SlideRows(int16_t x, int16_t y);
  void LiftFromRows();
  // The highest `top` that still fills the rows.
  int16_t LastTop() const;
  void StartGlide(int32_t pixels_per_tick);
  void GlideStep();
  void StopGlide();
  // Moves the pixels inside `area` vertically, the list's background filling the gap.
  void ScrollArea(const gRECT& area, int16_t dy);
  void FillArea(const gRECT& area);
  // Repaints the rows after `top` moved by `moved`: the pixels that stay on the screen move, the
  // rest is drawn; all of it is drawn when moved pixels would not match a repaint.
  void ScrollRows(int32_t moved);

 private:
  bool scroll_from_bar = false;  // an EV_SCROLL_V of the docked bar is being handled
  EVENT press{};                 // the held finger's press on the rows, acted on at a tap's lift
  int16_t anchor_y = 0;          // finger row at which the rows last moved with it
  int16_t sample_y = 0, previous_y = 0;  // the finger's row at its last two ticks
  int32_t sample_ticks = 0, previous_ticks = 0;
  int32_t press_interval = 0;   // ticks from the press before to this one
  int32_t glide_sum = 0;        // 256ths of a row the glide has yet to move
  int16_t glide_direction = 0;  // +1: `top` grows
  TIMER_BLOCK* glide_timer = nullptr;
};

}  // namespace qor
