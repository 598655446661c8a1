#include "qor/controls/scroll_bar.h"

#include <algorithm>

#include "qor/controls/icon_art.h"
#include "qor/core/clamp.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"

namespace qor {

namespace {

// 8 dark grey, 7 light grey, F white: light falls from the top left, as on every bevel.
// clang-format off
const char* const kArrowUp[] = {
    "................",
    ".......F8.......",
    "......F778......",
    ".....F77778.....",
    "....F7777778....",
    "...F777777778...",
    "..F77777777778..",
    ".8888F777788888.",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....888888.....",
    "................",
};

const char* const kArrowDown[] = {
    "................",
    ".....FFFFFF.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".....F77778.....",
    ".FFFFF7777FFFF8.",
    "..F77777777778..",
    "...F777777778...",
    "....F7777778....",
    ".....F77778.....",
    "......F778......",
    ".......88.......",
    "................",
};

const char* const kArrowLeft[] = {
    "................",
    ".......8........",
    "......F8........",
    ".....F78........",
    "....F778........",
    "...F777FFFFFFF8.",
    "..F777777777778.",
    ".F7777777777778.",
    ".87777777777778.",
    "..8777777777778.",
    "...877788888888.",
    "....8778........",
    ".....878........",
    "......88........",
    ".......8........",
    "................",
};

const char* const kArrowRight[] = {
    "................",
    "........F.......",
    "........FF......",
    "........F7F.....",
    "........F77F....",
    ".FFFFFFFF777F...",
    ".F77777777777F..",
    ".F7777777777778.",
    ".F7777777777778.",
    ".F777777777778..",
    ".F888888F7778...",
    "........F778....",
    "........F78.....",
    "........F8......",
    "........8.......",
    "................",
};

// clang-format on

// Products of a 16-bit pixel count and a 32-bit step count are widened on purpose.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  return int32_t(int64_t(a) * b / c);
}

}  // namespace

const ICON* ScrollArrowIcon(int16_t direction) {
  // Made once and shared by every bar for the life of the program.
  static const ICON* const icons[4] = {MakeIcon(kArrowUp), MakeIcon(kArrowDown),
                                       MakeIcon(kArrowLeft), MakeIcon(kArrowRight)};
  return direction >= 0 && direction < 4 ? icons[direction] : nullptr;
}

SCROLL_BAR::SCROLL_BAR(const gRECT& r, uint16_t scheme_id, uint16_t button_scheme_id,
                       int32_t first_step, int32_t total_steps, int32_t shown_steps,
                       uint16_t bar_options, uint16_t style)
    : GROUP(r) {
  Build(scheme_id, button_scheme_id, first_step, total_steps, shown_steps, bar_options, style);
}

SCROLL_BAR::SCROLL_BAR(uint16_t scheme_id, uint16_t button_scheme_id, int32_t first_step,
                       int32_t total_steps, int32_t shown_steps, uint16_t bar_options,
                       uint16_t style) {
  Build(scheme_id, button_scheme_id, first_step, total_steps, shown_steps, bar_options, style);
}

SCROLL_BAR::SCROLL_BAR(uint16_t scheme_id, uint16_t button_scheme_id, uint16_t bar_options,
                       uint16_t style) {
  Build(scheme_id, button_scheme_id, 0, 1, 1, bar_options, style);
}

void SCROLL_BAR::Build(uint16_t scheme_id, uint16_t button_scheme_id, int32_t first_step,
                       int32_t total_steps, int32_t shown_steps, uint16_t bar_options,
                       uint16_t style) {
  flags = uint16_t(style | WF_OPAQUE);
  // One orientation only, decided as the arrows are: a bar given both or neither is vertical
  // unless it asked for SB_HORIZONTAL.
  options = bar_options & uint16_t(~(SB_VERTICAL | SB_HORIZONTAL));
  options |= (bar_options & SB_HORIZONTAL) ? SB_HORIZONTAL : SB_VERTICAL;
  type_id = Horizontal() ? ID_SCROLL_BAR_H : ID_SCROLL_BAR_V;
  scheme = the_kernel->GetScheme(scheme_id);

  // Not attached yet: the range is only kept.
  SCROLL_BAR::SetRange(first_step, total_steps, shown_steps);

  const gRECT square{0, 0, int16_t(-the_kernel->control_width),
                     int16_t(-the_kernel->control_height)};
  const uint16_t code = Horizontal() ? EV_SCROLL_H : EV_SCROLL_V;
  less_button = new COMBO_BUTTON(square, button_scheme_id,
                                 ScrollArrowIcon(Horizontal() ? ARROW_LEFT : ARROW_UP),
                                 SCROLL_BUTTON_STYLE, code, -1);
  more_button = new COMBO_BUTTON(square, button_scheme_id,
                                 ScrollArrowIcon(Horizontal() ? ARROW_RIGHT : ARROW_DOWN),
                                 SCROLL_BUTTON_STYLE, code, 1);
  thumb = new COMBO_BUTTON(square, button_scheme_id, static_cast<const ICON*>(nullptr),
                           SCROLL_BUTTON_STYLE, 0, 0);
  less_button->id = 1;
  more_button->id = 2;
  thumb->id = 3;
  Add(less_button);
  Add(more_button);
  Add(thumb);
}

void SCROLL_BAR::SetRange(int32_t first_step, int32_t total_steps, int32_t shown_steps) {
  first = first_step;
  // A range that counts nothing (or less than nothing) is a range of one step, all shown.
  if (total_steps > 0 && shown_steps > 0) {
    total = total_steps;
    shown = std::min(shown_steps, total_steps);
  } else {
    total = shown = 1;
  }
  // Before the first attach there is no track yet: the range waits for it.
  if (!attached) return;

  const int16_t cw = the_kernel->control_width, ch = the_kernel->control_height;
  int32_t length;  // of the track
  int32_t thumb_length;
  track = client;
  if (Horizontal()) {
    track.left = int16_t(client.left + cw);
    track.right = int16_t(client.right - cw);
    length = track.Width();
    thumb_length = std::max<int32_t>(MulDiv(length, shown, total), cw);
  } else {
    track.top = int16_t(client.top + ch);
    track.bottom = int16_t(client.bottom - ch);
    length = track.Height();
    thumb_length = std::max<int32_t>(MulDiv(length, shown, total), ch);
  }
  travel = length - thumb_length;
  positions = total - shown + 1;
  position = first;

  if (total <= shown) {
    // Nothing to scroll: no thumb.
    thumb_pos = travel;
    thumb->flags &= uint16_t(~(WF_VISIBLE | WF_SENSITIVE));
  } else {
    thumb->flags |= WF_VISIBLE | WF_SENSITIVE;
    // The last page puts the thumb flush with the track's end.
    thumb_pos = total - first <= shown ? travel : MulDiv(travel, position, positions);
  }
  // A first step outside the range must not put the thumb outside the track.
  thumb_pos = std::clamp<int32_t>(thumb_pos, 0, std::max<int32_t>(travel, 0));

  EVENT place;
  place.code = EV_SET_RECT;
  if (Horizontal()) {
    const int16_t left = Clamp16(track.left + thumb_pos);
    place.rect = {left, track.top, Clamp16(left + thumb_length + 1), track.bottom};
  } else {
    const int16_t top = Clamp16(track.top + thumb_pos);
    place.rect = {track.left, top, track.right, Clamp16(top + thumb_length + 1)};
  }
  thumb->HandleEvent(place);
}

void SCROLL_BAR::DockRelative() {
  const int16_t b = border_width;
  gRECT& pc = parent->client;
  const int16_t w = pc.Width(), h = pc.Height();
  if (Horizontal()) {
    const int16_t height = int16_t(the_kernel->control_height + 2 * b);
    const int16_t corner = (options & SB_CORNER) ? int16_t(the_kernel->control_width + b) : 0;
    rect = {0, int16_t(h - height), int16_t(w - corner), h};
    pc.bottom = int16_t(pc.bottom - height);
  } else {
    const int16_t width = int16_t(the_kernel->control_width + 2 * b);
    const int16_t corner = (options & SB_CORNER) ? int16_t(the_kernel->control_height + b) : 0;
    rect = {int16_t(w - width), 0, w, int16_t(h - corner)};
    pc.right = int16_t(pc.right - width);
  }
}

void SCROLL_BAR::DockAbsolute() {
  const int16_t b = border_width;
  gRECT& pc = parent->client;
  if (Horizontal()) {
    const int16_t height = int16_t(the_kernel->control_height + 2 * b);
    const int16_t corner = (options & SB_CORNER) ? int16_t(the_kernel->control_width + b) : 0;
    rect.left = pc.left;
    rect.right = int16_t(pc.right - corner);
    rect.bottom = pc.bottom;
    pc.bottom = int16_t(pc.bottom - height);
    rect.top = pc.bottom;
  } else {
    const int16_t width = int16_t(the_kernel->control_width + 2 * b);
    const int16_t corner = (options & SB_CORNER) ? int16_t(the_kernel->control_height + b) : 0;
    rect.top = pc.top;
    rect.bottom = int16_t(pc.bottom - corner);
    rect.right = pc.right;
    pc.right = int16_t(pc.right - width);
    rect.left = pc.right;
  }
}

void SCROLL_BAR::Relayout() {
  const int16_t cw = the_kernel->control_width, ch = the_kernel->control_height;
  EVENT less, more;
  less.code = more.code = EV_SET_RECT;
  if (Horizontal()) {
    less.rect = {client.left, client.top, int16_t(client.left + cw), client.bottom};
    more.rect = {int16_t(client.right - cw), client.top, client.right, client.bottom};
  } else {
    less.rect = {client.left, client.top, client.right, int16_t(client.top + ch)};
    more.rect = {client.left, int16_t(client.bottom - ch), client.right, client.bottom};
  }
  less_button->HandleEvent(less);
  more_button->HandleEvent(more);
  SetRange(first, total, shown);
}

void SCROLL_BAR::Notify(uint16_t code, int16_t value) {
  if (!parent) return;
  EVENT event;
  event.code = code;
  event.value = value;
  event.source = this;
  parent->HandleEvent(event);
}

void SCROLL_BAR::Step(const EVENT& event) {
  const int32_t d = event.value;
  if (position + d < 0 || position + d >= positions) return;
  Notify(event.code, event.value);
  position += d;
  int32_t pos;
  if (position == 0) {
    pos = 0;
  } else if (position == positions - 1) {
    pos = travel - 1;
  } else {
    pos = std::min(MulDiv(travel, position, positions), travel - 1);
  }
  // A track no longer than the thumb leaves it where it starts.
  pos = std::max<int32_t>(pos, 0);
  const int16_t move = Clamp16(pos - thumb_pos);
  thumb_pos = pos;
  if (Horizontal())
    MoveThumb(move, 0);
  else
    MoveThumb(0, move);
}

void SCROLL_BAR::Drag(const EVENT& event) {
  const bool vertical = (options & SB_VERTICAL) != 0;
  const gRECT t = thumb->rect;
  int32_t move;
  if (vertical) {
    move = int32_t(event.y) - drag_y;
    if ((move < 0 && t.top <= track.top) || (move > 0 && t.bottom >= track.bottom)) return;
    if (move < 0) move = std::max<int32_t>(move, track.top - t.top);
    if (move > 0) move = std::min<int32_t>(move, track.bottom - t.bottom);
  } else {
    move = int32_t(event.x) - drag_x;
    if ((move < 0 && t.left <= track.left) || (move > 0 && t.right >= track.right)) return;
    if (move < 0) move = std::max<int32_t>(move, track.left - t.left);
    if (move > 0) move = std::min<int32_t>(move, track.right - t.right);
  }
  if (move == 0) return;
  thumb_pos += move;
  drag_x = event.x;
  drag_y = event.y;

  int32_t now_at;
  if (thumb_pos == travel - 1)
    now_at = positions - 1;
  else if (thumb_pos == 0)
    now_at = 0;
  else
    now_at = MulDiv(positions, thumb_pos, travel);
  if (now_at != position) {
    Notify(vertical ? EV_SCROLL_V : EV_SCROLL_H, Clamp16(now_at - position));
    position = now_at;
  }
  if (vertical)
    MoveThumb(0, int16_t(move));
  else
    MoveThumb(int16_t(move), 0);
}

bool SCROLL_BAR::OverlapsMoreButton(const gRECT& place) const {
  return Horizontal() ? place.right > track.right : place.bottom > track.bottom;
}

void SCROLL_BAR::MoveThumb(int16_t dx, int16_t dy) {
  if (dx == 0 && dy == 0) return;
  const gRECT before = thumb->rect;
  bool redraw_thumb = false;
  if (the_display && (thumb->flags & WF_VISIBLE)) {
    // The pixels move inside the span of the old and the new place together, so the whole
    // thumb arrives and only the strip it left is filled with the track's background.
    gRECT span = thumb->rect;
    if (dx > 0) span.right = int16_t(span.right + dx);
    if (dx < 0) span.left = int16_t(span.left + dx);
    if (dy > 0) span.bottom = int16_t(span.bottom + dy);
    if (dy < 0) span.top = int16_t(span.top + dy);
    the_display->ScrollRect(span, dx, dy, scheme);
    // Past the screen's edge there were no pixels to move, and a textured face moved by part of
    // a tile is out of step: the thumb is drawn afresh at its new place.
    redraw_thumb = !(gRECT::Intersect(span, the_display->screen) == span) ||
                   !FillKeepsStep(thumb->scheme, dx, dy);
  }
  EVENT move;
  move.code = EV_MOVE_BY;
  move.x = dx;
  move.y = dy;
  thumb->HandleEvent(move);
  if (redraw_thumb) thumb->Draw();
  // A thumb on the last page reaches one pixel into the far arrow's edge; leaving, it would take
  // that edge along.
  if (the_display && (thumb->flags & WF_VISIBLE) && OverlapsMoreButton(before) &&
      (more_button->flags & WF_VISIBLE))
    more_button->Draw();
}

int16_t SCROLL_BAR::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
      if (!border_width && (flags & (WF_BORDER_LINE | WF_BORDER_RAISED | WF_BORDER_SUNKEN)))
        border_width = 1;
      if (Docked()) DockRelative();
      GROUP::HandleEvent(event);
      attached = 1;
      Relayout();
      return 1;
    case EV_DETACH:
      // A bar that left the screen paints nothing until it is attached again.
      attached = 0;
      return GROUP::HandleEvent(event);
    case EV_SET_RECT:
      if (Docked()) return 1;
      rect = event.rect;
      client = rect.Inset(border_width);
      clip = client;
      if (attached) Relayout();
      return 1;
    case EV_PARENT_MOVED:
      if (Docked() && event.source == parent) {
        DockAbsolute();
        client = rect.Inset(border_width);
        clip = client;
        if (attached) Relayout();
        return 1;
      }
      [[fallthrough]];
    case EV_MOVE_BY:
      track.Move(event.x, event.y);
      return GROUP::HandleEvent(event);
    case EV_POINTER_BUTTON: {
      // The touch screen reports a finger that slides while down as presses at the new point,
      // not as moves: while the thumb is held, such a press drags it as a move would.
      const bool sliding = event.value > 0 && capture == thumb && pointer_state == PR_GRAB;
      const int16_t result = GROUP::HandleEvent(event);
      if (sliding) {
        Drag(event);
        return result;
      }
      if (capture == thumb) {
        drag_x = event.x;
        drag_y = event.y;
      }
      return result;
    }
    case EV_POINTER_MOVE: {
      const bool dragging = capture == thumb && pointer_state == PR_GRAB;
      const int16_t result = GROUP::HandleEvent(event);
      if (dragging) Drag(event);
      return result;
    }
    case EV_SCROLL_V:
    case EV_SCROLL_H:
      if (event.aux != 0) Step(event);
      return 1;
    case EV_RANGE_V:
    case EV_RANGE_V_DRAW:
    case EV_RANGE_H:
    case EV_RANGE_H_DRAW: {
      const bool for_vertical = event.code == EV_RANGE_V || event.code == EV_RANGE_V_DRAW;
      if (for_vertical == Horizontal()) return 1;  // the other orientation's notice
      const gRECT before = thumb->rect;
      SetRange(event.x, event.y, event.aux);
      const bool draw = event.code == EV_RANGE_V_DRAW || event.code == EV_RANGE_H_DRAW;
      if (draw && attached && the_display && !(thumb->rect == before)) {
        the_display->FillRect(track, scheme);
        if (OverlapsMoreButton(before) && (more_button->flags & WF_VISIBLE)) more_button->Draw();
        if (total > shown) thumb->Draw();
      }
      return 1;
    }
    default:
      return GROUP::HandleEvent(event);
  }
}

}  // namespace qor
