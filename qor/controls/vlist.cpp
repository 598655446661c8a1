#include "qor/controls/vlist.h"

#include <algorithm>
#include <cstdlib>

#include "qor/controls/selector.h"
#include "qor/core/clamp.h"
#include "qor/display/display_device.h"
#include "qor/input/timer.h"
#include "qor/kernel/kernel.h"
#include "qor/window/dump.h"

namespace qor {

VLIST::VLIST(gRECT r, uint16_t scheme_id, uint16_t style, int16_t initial, int16_t height)
    : GROUP(r) {
  flags = style;
  type_id = ID_VLIST;
  scheme = the_kernel->GetScheme(scheme_id);
  selected = initial;
  item_height = height > 0 ? height : the_kernel->control_height;
  // Rows are counted by dividing by the height: it must be a pixel at least.
  if (item_height < 1) item_height = 1;
}

VLIST::~VLIST() {
  StopGlide();
  selected_item = nullptr;
  while (items.First()) {
    WINDOW_OBJECT* item = items.Current();
    items.Remove();
    if (item->flags & OF_AUTO_DELETE) delete item;
  }
}

WINDOW_OBJECT* VLIST::ItemAt(int16_t index) {
  if (index < 0 || index >= items.Count() || !items.Goto(index)) return nullptr;
  return items.Current();
}

int16_t VLIST::IndexOf(WINDOW_OBJECT* item) {
  if (!item) return -1;
  // Counts are 16-bit, so a plain walk stays short.
  for (int16_t i = 0; i < items.Count(); ++i)
    if (ItemAt(i) == item) return i;
  return -1;
}

gRECT VLIST::RowRect(int32_t row) const {
  const int32_t y = int32_t(client.top) + row * item_height;
  return {client.left, Clamp16(y), client.right, Clamp16(y + item_height)};
}

int16_t VLIST::VisibleEnd() const {
  const int32_t end = int32_t(top) + rows + partial;
  return int16_t(std::min<int32_t>(end, items.Count()));
}

bool VLIST::Visible(int16_t index) const {
  return index >= 0 && index >= top && index < VisibleEnd();
}

void VLIST::PlaceItems(int16_t from, int16_t to) {
  from = std::max<int16_t>(from, std::max<int16_t>(top, 0));
  to = std::min(to, VisibleEnd());
  for (int16_t i = from; i < to; ++i) {
    WINDOW_OBJECT* item = ItemAt(i);
    if (!item) break;
    EVENT place;
    place.code = EV_SET_RECT;
    place.rect = RowRect(int32_t(i) - top);
    item->HandleEvent(place);
  }
}

void VLIST::BroadcastRange(uint16_t code) {
  EVENT range;
  range.code = code;
  range.source = this;
  range.x = top;
  range.y = items.Count();
  range.aux = rows;
  Broadcast(range);
}

void VLIST::DropSelection() {
  WINDOW_OBJECT* old = selected_item;
  const int16_t old_index = selected;
  selected = -1;
  selected_item = nullptr;
  if (!old) return;
  SendCode(old, EV_UNFOCUS, this);
  if (shown && ItemAt(old_index) == old && Visible(old_index)) DrawItem(old_index, ITEM_NORMAL);
}

void VLIST::ScrollArea(const gRECT& area, int16_t dy) {
  if (the_display) the_display->ScrollRect(area, 0, dy, scheme);
}

void VLIST::FillArea(const gRECT& area) {
  if (the_display) the_display->FillRect(area, scheme);
}

void VLIST::Draw() {
  shown = 1;
  GROUP::Draw();
  DrawRows();
}

void VLIST::DrawItem(int16_t index, int16_t mode) {
  // An item off the screen keeps the rectangle of wherever it was last shown: never paint it.
  if (!shown || !the_display || !Visible(index)) return;
  WINDOW_OBJECT* item = ItemAt(index);
  if (!item) return;
  const bool partial_row = partial && index == top + rows;
  if (partial_row && !the_display->PushClipIntersect(partial_rect)) return;
  const bool selection = index == selected;
  if (mode == ITEM_HIGHLIGHTED || (mode == ITEM_AS_SELECTED && selection)) {
    // A solid bar in the text colour; the item draws its contents reversed over it.
    the_display->SetPen(PATTERN_SOLID, int16_t(scheme->text), 0, nullptr);
    the_display->FillRect(item->rect, nullptr);
  } else if (mode == ITEM_NORMAL || mode == ITEM_AS_SELECTED) {
    the_display->FillRect(item->rect, scheme);
  }
  item->Draw();
  if (partial_row) the_display->PopClip();
}

void VLIST::Scroll(int16_t delta) {
  const int16_t old_top = top;
  top = Clamp16(int32_t(top) + delta);
  const int32_t moved = int32_t(top) - old_top;
  if (moved == 0) return;
  PlaceItems(top, VisibleEnd());
  if (shown) ScrollRows(moved);
  // A bar that scrolled the list has placed its thumb already, under the finger.
  if (!scroll_from_bar) BroadcastRange(EV_RANGE_V_DRAW);
}

void VLIST::ScrollRows(int32_t moved) {
  const int32_t dy = -moved * int32_t(item_height);
  // Pixels beyond the screen's edges were never drawn: only what is on the screen can move.
  const gRECT on_screen = the_display ? gRECT::Intersect(client, the_display->screen) : client;
  if (on_screen.Width() <= 0 || on_screen.Height() <= 0) return;
  const bool some_stay = std::abs(moved) < rows + partial && std::abs(dy) < on_screen.Height() &&
                         FillKeepsStep(scheme, 0, dy);
  if (!some_stay) {
    FillArea(client);
    DrawRows();
    return;
  }
  ScrollArea(on_screen, int16_t(dy));
  // The strip the pixels left holds rows that scrolled into view or came from beyond the
  // screen's edge: those are drawn; the others moved with their pixels.
  gRECT fresh = on_screen;
  if (dy < 0)
    fresh.top = int16_t(on_screen.bottom + dy);
  else
    fresh.bottom = int16_t(on_screen.top + dy);
  for (int16_t i = std::max<int16_t>(top, 0); i < VisibleEnd(); ++i) {
    const gRECT row = RowRect(int32_t(i) - top);
    if (row.top < fresh.bottom && row.bottom > fresh.top) DrawItem(i, ITEM_AS_SELECTED);
  }
}

void VLIST::AddItem(WINDOW_OBJECT* item) {
  if (!item) return;
  // Indexes are 16-bit: a full list takes no more (the item stays the caller's).
  if (items.Count() == INT16_MAX || !items.Append(item)) return;
  item->flags &= uint16_t(~WF_OPAQUE);
  item->parent = this;
  item->window = window;
  const int16_t count = items.Count();
  const int16_t index = int16_t(count - 1);
  if (auto_select) {
    DropSelection();
    selected = index;
    selected_item = item;
    SendCode(item, EV_FOCUS, this);
  }
  if (!shown) return;
  if (auto_select && count > int32_t(top) + rows) {
    Scroll(Clamp16(int32_t(count) - (int32_t(top) + rows)));
  } else if (Visible(index)) {
    PlaceItems(index, count);
    DrawItem(index, ITEM_AS_SELECTED);
  }
  BroadcastRange(EV_RANGE_V_DRAW);
}

void VLIST::InsertItem(WINDOW_OBJECT* item) {
  if (!item) return;
  item->flags &= uint16_t(~WF_OPAQUE);
  if (selected < 0 || selected >= items.Count() - 1) {
    AddItem(item);
    return;
  }
  const int16_t after = selected;
  if (items.Count() == INT16_MAX || !items.Goto(after) || !items.InsertAfter(item)) return;
  // The old selection keeps its index: the new item went in below it.
  WINDOW_OBJECT* old = selected_item;
  selected = -1;
  selected_item = nullptr;
  if (old) {
    SendCode(old, EV_UNFOCUS, this);
    if (shown && Visible(after)) DrawItem(after, ITEM_NORMAL);
  }
  const int16_t index = int16_t(after + 1);
  selected = index;
  selected_item = item;
  SendCode(item, EV_FOCUS, this);

  if (shown) {
    if (index >= top && index < int32_t(top) + rows) {
      // Everything from the new row down moves one row lower to make room.
      gRECT below = client;
      below.top = RowRect(int32_t(index) - top).top;
      ScrollArea(below, item_height);
      PlaceItems(index, VisibleEnd());
    } else if (Visible(index)) {
      PlaceItems(index, int16_t(index + 1));
    }
    if (Visible(index)) DrawItem(index, ITEM_AS_SELECTED);
    if (auto_select && index >= int32_t(top) + rows)
      Scroll(Clamp16(int32_t(index) - (int32_t(top) + rows) + 1));
  }
  BroadcastRange(EV_RANGE_V_DRAW);
}

void VLIST::RemoveItem(WINDOW_OBJECT* item) {
  if (!item || items.Count() == 0) return;
  const int16_t b = IndexOf(item);
  if (b < 0) return;
  const int16_t count_before = items.Count();
  const bool was_selection = b == selected;
  if (was_selection) {
    SendCode(item, EV_UNFOCUS, this);
    if (count_before < 2)
      selected = -1;
    else if (b == count_before - 1)
      selected = int16_t(selected - 1);
    selected_item = nullptr;
  }
  const bool was_visible = Visible(b);
  const int32_t r = int32_t(b) - top;
  if (items.Goto(b)) items.Remove();
  if (item->flags & OF_AUTO_DELETE) delete item;
  if (b < selected) selected = int16_t(selected - 1);
  const int16_t count = items.Count();

  if (was_visible) {
    if (shown) {
      if (top > 0) {
        // The rows above pull down to close the gap.
        gRECT above = client;
        above.bottom = std::min(RowRect(r).bottom, client.bottom);
        ScrollArea(above, item_height);
        top = int16_t(top - 1);
        PlaceItems(top, b);
        DrawItem(top, ITEM_AS_SELECTED);
      } else if (b < count) {
        // The rows below move up.
        if (r + 1 < rows) {
          gRECT below = client;
          below.top = RowRect(r).top;
          ScrollArea(below, int16_t(-item_height));
        }
        PlaceItems(b, VisibleEnd());
        for (int16_t i = std::max<int16_t>(b, int16_t(top + rows - 1)); i < VisibleEnd(); ++i)
          DrawItem(i, ITEM_AS_SELECTED);
      } else {
        FillArea(r == rows ? partial_rect : RowRect(r));
      }
    }
  } else if (b < top) {
    // Everything shown moved up one index: the same items stay on the same rows.
    top = int16_t(top - 1);
  }
  if (shown) BroadcastRange(EV_RANGE_V_DRAW);

  if (selected >= 0 && selected < count) {
    selected_item = ItemAt(selected);
    // Only a new selection is told so: an item that stays selected is left alone.
    if (was_selection) SendCode(selected_item, EV_FOCUS, this);
    if (shown && Visible(selected)) DrawItem(selected, ITEM_AS_SELECTED);
  } else {
    selected = -1;
    selected_item = nullptr;
  }
}

void VLIST::SelectItem(WINDOW_OBJECT* item) {
  if (items.Count() == 0 || item == selected_item) return;
  DropSelection();
  const int16_t index = IndexOf(item);
  if (index < 0) return;
  selected = index;
  selected_item = item;
  SendCode(item, EV_FOCUS, this);
  if (shown && Visible(index)) DrawItem(index, ITEM_AS_SELECTED);
}

void VLIST::SelectIndex(int16_t index) {
  if (items.Count() == 0 || (index == selected && selected_item)) return;
  DropSelection();
  WINDOW_OBJECT* item = ItemAt(index);
  if (!item) return;
  selected = index;
  selected_item = item;
  SendCode(item, EV_FOCUS, this);
  if (shown && Visible(index)) DrawItem(index, ITEM_AS_SELECTED);
}

void VLIST::Clear() {
  selected_item = nullptr;
  while (items.First()) {
    WINDOW_OBJECT* item = items.Current();
    items.Remove();
    if (item->flags & OF_AUTO_DELETE) delete item;
  }
  top = 0;
  selected = -1;
  if (shown) FillArea(client);
  BroadcastRange(shown ? EV_RANGE_V_DRAW : EV_RANGE_V);
}

int16_t VLIST::IsShown(int16_t index, int16_t redraw) {
  if (!Visible(index)) return 0;
  if (redraw) DrawItem(index, ITEM_AS_SELECTED);
  return 1;
}

void VLIST::PointerPress(EVENT& event) {
  if (!client.Contains(event.x, event.y) || event.value != 1) return;
  for (int16_t i = std::max<int16_t>(top, 0); i < VisibleEnd(); ++i) {
    WINDOW_OBJECT* item = ItemAt(i);
    if (!item || !item->HitTest(event.x, event.y)) continue;
    SendCode(item, EV_FOCUS, this);
    EVENT press = event;
    item->HandleEvent(press);
    // The item's handlers may have changed the list; find it again (or give up if it left).
    int16_t index = ItemAt(i) == item ? i : IndexOf(item);
    if (index < 0) return;
    if (index != selected || item != selected_item) {
      DrawItem(index, ITEM_HIGHLIGHTED);
      WINDOW_OBJECT* old = selected_item;
      const int16_t old_index = selected;
      if (old) {
        SendCode(old, EV_UNFOCUS, this);
        if (ItemAt(old_index) == old && Visible(old_index)) DrawItem(old_index, ITEM_NORMAL);
      }
      selected_item = item;
      selected = index;
      click_count = 0;
    }
    // The kernel's repeat interval doubles as the list's double-click interval.
    if (click_count == 0)
      click_count = 1;
    else if (click_count == 1 && press_interval < the_kernel->repeat_ticks)
      click_count = 2;

    EVENT notice;
    notice.target_id = ID_KERNEL;
    notice.code = EV_ITEM_SELECTED;
    notice.source = this;
    notice.value = click_count;
    notice.x = index;
    // The event record carries any object in its window field; the receiver knows it is an item.
    notice.window = reinterpret_cast<WINDOW*>(item);
    notice.rect = gRECT::Intersect(item->rect, client);
    if ((flags & SEL_TO_PARENT) && parent)
      parent->HandleEvent(notice);
    else
      the_kernel->PostEvent(notice);
    return;
  }
}

// One finger, from its press to its lift, belongs to the part the press landed on: a child (the
// docked bar) or the rows. So a tap on an arrow always steps, a press on the thumb drags it as
// the finger slides, and a finger on the rows taps or swipes them, in any order, with or without
// a pointer that hovered over the bar first.
int16_t VLIST::PointerButton(EVENT& event) {
  const bool down = event.value > 0;
  // The touch screen reports a finger that slides while down as presses at the new point.
  // Such a slide is not a further press: it must not count as a double press.
  const bool slide = down && pointer_down;
  const bool lift = !down && pointer_down;
  pointer_down = down ? 1 : 0;
  if (down && !slide) {
    // The next touch stops a glide where it is.
    StopGlide();
    press_on_child = SensitiveChildAt(event.x, event.y) ? 1 : 0;
  }
  if (press_on_child) {
    const int16_t result = GROUP::HandleEvent(event);
    if (!down) press_on_child = 0;
    click_count = 0;
    last_click_ticks = the_kernel->now;
    // Held on the bar's track, between its buttons, the finger is still the list's.
    return pointer_down ? PR_GRAB : result;
  }
  // A child may still hold the pointer from a hover or a finger that rested on it: the rows
  // take it back without spending the press on that.
  ReleaseCapture();
  if (down && !slide)
    TouchRows(event);
  else if (slide)
    SlideRows(event.x, event.y);
  else if (lift)
    LiftFromRows();
  // The rows keep the finger until it lifts, wherever it slides, so that its release comes here
  // and the next press is not taken for a slide; unless the press itself gave it away (a window
  // opened over the list while the notice was handled).
  return pointer_down ? PR_GRAB : PR_HANDLED;
}

void VLIST::TouchRows(const EVENT& event) {
  press = event;
  swiping = 0;
  anchor_y = sample_y = previous_y = event.y;
  sample_ticks = previous_ticks = the_kernel->now;
  press_interval = Elapsed(the_kernel->now, last_click_ticks);
  last_click_ticks = the_kernel->now;
}

void VLIST::SlideRows(int16_t x, int16_t y) {
  if (!swiping) {
    if (std::max(std::abs(x - press.x), std::abs(y - press.y)) <= SWIPE_THRESHOLD) return;
    swiping = 1;
    click_count = 0;
  }
  // The speed of a flick is measured over the last tick the finger moved in.
  if (the_kernel->now != sample_ticks) {
    previous_y = sample_y;
    previous_ticks = sample_ticks;
  }
  sample_y = y;
  sample_ticks = the_kernel->now;
  // A row for every row's height the finger passed; the rows go the finger's way, so a finger
  // going up shows the rows below.
  const int32_t passed = (int32_t(y) - anchor_y) / item_height;
  if (passed == 0) return;
  anchor_y = Clamp16(anchor_y + passed * item_height);
  const int32_t want = std::clamp<int32_t>(int32_t(top) - passed, 0, LastTop());
  if (want != top) Scroll(Clamp16(want - top));
}

void VLIST::LiftFromRows() {
  if (!swiping) {
    // A tap: the row under the press is selected, as a press selected it before swipes.
    PointerPress(press);
    return;
  }
  swiping = 0;
  // A finger that rested before it lifted leaves the rows where they are.
  if (Elapsed(the_kernel->now, sample_ticks) > 1) return;
  const int32_t ticks = std::max<int32_t>(Elapsed(sample_ticks, previous_ticks), 1);
  StartGlide((int32_t(sample_y) - previous_y) / ticks);
}

int16_t VLIST::LastTop() const {
  return int16_t(std::max<int32_t>(int32_t(items.Count()) - rows, 0));
}

void VLIST::StartGlide(int32_t pixels_per_tick) {
  StopGlide();
  if (std::abs(pixels_per_tick) < FLICK_MIN_SPEED || !the_kernel) return;
  TIMER* timer = nullptr;
  K_DLLIST<EVENT_DEVICE*>& devices = the_kernel->devices;
  for (int16_t i = 0; i < devices.Count() && !timer; ++i)
    timer = dynamic_cast<TIMER*>(devices.At(i));
  if (!timer) return;
  // The glide starts at the finger's speed, at most four rows a tick.
  glide_speed = int16_t(std::min<int32_t>(std::abs(pixels_per_tick) * 256 / item_height, 1024));
  glide_direction = pixels_per_tick < 0 ? 1 : -1;
  glide_sum = 0;
  EVENT step;
  step.code = EV_LIST_GLIDE;
  glide_timer = timer->AddTimer(TIMER_TICKS, this, &step, 1, -1, TIMER_DIRECT);
  if (!glide_timer) glide_speed = 0;
}

void VLIST::GlideStep() {
  glide_sum += glide_speed;
  const int32_t whole = glide_sum / 256;
  glide_sum %= 256;
  const int32_t want = std::clamp<int32_t>(int32_t(top) + glide_direction * whole, 0, LastTop());
  if (want != top) Scroll(Clamp16(want - top));
  // A quarter slower every tick; it stops at the list's end or once below a sixteenth of a row.
  glide_speed = int16_t(glide_speed * 3 / 4);
  const bool at_end = glide_direction > 0 ? top >= LastTop() : top <= 0;
  if (glide_speed < 16 || at_end) StopGlide();
}

void VLIST::StopGlide() {
  glide_speed = 0;
  glide_sum = 0;
  if (!glide_timer) return;
  if (glide_timer->owner) glide_timer->owner->RemoveTimer(glide_timer);
  glide_timer = nullptr;
}

void VLIST::ForgetPointer() {
  pointer_down = 0;
  press_on_child = 0;
  swiping = 0;
}

int16_t VLIST::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT:
      return Attach(event);
    case EV_MOVE_BY:
    case EV_PARENT_MOVED:
      return MoveRows(event);
    case EV_REDRAW:
      GROUP::HandleEvent(event);
      if (event.rect.Overlaps(client)) DrawRows();
      return 1;
    case EV_DETACH:
      // A closed list paints nothing until it is drawn again.
      shown = 0;
      StopGlide();
      ForgetPointer();
      return GROUP::HandleEvent(event);
    case EV_FLAGS_CHANGED:
    case EV_SET_FLAGS_WORD:
      return TellItems(event);
    case EV_SCROLL_HOME:
    case EV_SCROLL_END:
      ScrollToEnd(event.code == EV_SCROLL_END);
      return 1;
    case EV_SCROLL_V:
      return ScrollVertical(event);
    case EV_POINTER_BUTTON:
      return PointerButton(event);
    case EV_POINTER_MOVE:
    case EV_POINTER_HOLD:
      return PointerMotion(event);
    case EV_LIST_GLIDE:
      if (glide_timer) GlideStep();
      return 1;
    case EV_POINTER_LEAVE:
    case EV_DEACTIVATE:
      ForgetPointer();
      return GROUP::HandleEvent(event);
    default:
      return GROUP::HandleEvent(event);
  }
}

int16_t VLIST::Attach(EVENT& event) {
  // The group's reaction sets the client area; a docked bar takes its strip now.
  GROUP::HandleEvent(event);
  const int16_t height = client.Height();
  rows = height > 0 ? int16_t(height / item_height) : int16_t(0);
  partial = height > int32_t(rows) * item_height ? 1 : 0;
  if (partial) partial_rect = {client.left, RowRect(rows).top, client.right, client.bottom};
  top = 0;
  // Items added before the list had a window take it now, as children do when attached.
  for (int16_t i = 0; i < items.Count(); ++i) {
    WINDOW_OBJECT* item = ItemAt(i);
    if (item && !item->window) item->window = window;
  }
  // A list made with no selection shows none until a row is chosen.
  selected_item = ItemAt(selected);
  if (selected_item && int32_t(top) + rows < selected) top = selected;
  PlaceItems(top, VisibleEnd());
  BroadcastRange(EV_RANGE_V);
  if (selected_item)
    SendCode(selected_item, EV_ITEM_SELECTED, this);
  else
    selected = -1;
  click_count = 0;
  last_click_ticks = the_kernel->now;
  return PR_HANDLED;
}

int16_t VLIST::MoveRows(EVENT& event) {
  GROUP::HandleEvent(event);
  partial_rect.Move(event.x, event.y);
  for (int16_t i = std::max<int16_t>(top, 0); i < VisibleEnd(); ++i) {
    EVENT copy = event;
    if (WINDOW_OBJECT* item = ItemAt(i)) item->HandleEvent(copy);
  }
  return 1;
}

void VLIST::DrawRows() {
  for (int16_t i = std::max<int16_t>(top, 0); i < VisibleEnd(); ++i) DrawItem(i, ITEM_AS_SELECTED);
}

int16_t VLIST::TellItems(EVENT& event) {
  for (int16_t i = 0; i < items.Count(); ++i) {
    EVENT copy = event;
    if (WINDOW_OBJECT* item = ItemAt(i)) item->HandleEvent(copy);
  }
  DrawRows();
  return 1;
}

void VLIST::ScrollToEnd(bool last) {
  if (!last) {
    if (top != 0) Scroll(Clamp16(-int32_t(top)));
  } else if (items.Count() > int32_t(top) + rows) {
    Scroll(Clamp16(int32_t(items.Count()) - (int32_t(top) + rows)));
  }
}

int16_t VLIST::ScrollVertical(EVENT& event) {
  if (event.value == 0) return 1;
  // The docked bar (a child) tells the list what its arrows and thumb did.
  auto* from = dynamic_cast<WINDOW_OBJECT*>(event.source);
  scroll_from_bar = from && from->parent == this;
  Scroll(event.value);
  scroll_from_bar = false;
  return 1;
}

int16_t VLIST::PointerMotion(EVENT& event) {
  if (!pointer_down) return GROUP::HandleEvent(event);
  // A held finger stays the list's until it lifts; a child that took its press follows it,
  // and a mouse moved with its button down slides the rows as a finger does.
  if (press_on_child)
    GROUP::HandleEvent(event);
  else if (event.code == EV_POINTER_MOVE)
    SlideRows(event.x, event.y);
  return PR_GRAB;
}

void VLIST::DumpChildren(std::string& out, int16_t depth) {
  GROUP::DumpChildren(out, depth);
  // A row's place in the list shows beside its rectangle: the selection, and the rows scrolled
  // out of the list's view (their rectangles are where they were last shown).
  for (int16_t i = 0; i < items.Count(); ++i) {
    const char* marks = i == selected ? (Visible(i) ? " selected" : " selected off-screen")
                                      : (Visible(i) ? nullptr : " off-screen");
    DumpObject(out, ItemAt(i), depth, marks);
  }
}

}  // namespace qor
