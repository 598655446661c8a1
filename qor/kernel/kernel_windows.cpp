// The kernel's window stack: opening, closing, replacing and raising windows, the visible regions
// of each window, and repainting exactly what becomes uncovered.

#include <algorithm>
#include <vector>

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/window/window.h"

namespace qor {

// Draws with the display clipped to `area` alone.
template <typename DRAW>
static void DrawClipped(const gRECT& area, DRAW draw) {
  the_display->PushClip(area);
  draw();
  the_display->PopClip();
}

// Asks `object` to repaint `area`, clipped to it.
static void RedrawClipped(EVENT_OBJECT* object, const gRECT& area) {
  DrawClipped(area, [&] {
    EVENT redraw;
    redraw.code = EV_REDRAW;
    redraw.rect = area;
    object->HandleEvent(redraw);
  });
}

// Asks `object` to repaint each part of a list, each under its own clip.
static void RedrawEach(EVENT_OBJECT* object, K_DLLIST<gRECT>& parts) {
  for (int16_t i = 0; i < parts.Count(); ++i) RedrawClipped(object, parts.At(i));
}

// Replaces the list element at `i` by the pieces of `r` outside `cut`; returns how many pieces
// took its place (0: the element is gone and the next one sits at `i`).
static int16_t CarveAt(K_DLLIST<gRECT>& list, int16_t i, const gRECT& r, const gRECT& cut) {
  gRECT pieces[4];
  const int16_t n = gRECT::Subtract(r, cut, pieces);
  list.Goto(i);
  if (n == 0) {
    list.Remove();
    return 0;
  }
  list.Replace(pieces[0]);
  for (int16_t p = 1; p < n; ++p) list.InsertAfter(pieces[p]);
  return n;
}

WINDOW* KERNEL::TopWindow() {
  return windows.Count() ? windows.At(int16_t(windows.Count() - 1)) : nullptr;
}

// From the top down: the windows looked for are nearly always the top ones.
int16_t KERNEL::IndexOf(WINDOW* window) {
  if (!window || !windows.Last()) return -1;
  do {
    if (windows.Current() == window) return windows.Index();
  } while (windows.Prev());
  return -1;
}

// Without a display there is no screen: nothing is uncovered and nothing is painted.
gRECT KERNEL::Screen() const {
  return the_display ? the_display->screen : gRECT{0, 0, 0, 0};
}

void KERNEL::ComputeVisible(K_DLLIST<gRECT>& list, WINDOW* w, int16_t mode, int16_t depth) {
  if (w) SendCode(w, EV_VISIBILITY_CHANGE);
  if (mode == 0) {
    list.Clear();
    if (w)
      list.Append(w->rect);
    else if (the_display)
      list.Append(the_display->screen);
  }
  const int16_t limit = depth < 0 ? windows.Count() : depth;
  for (int16_t k = int16_t(windows.Count() - 1); k >= 0 && list.Count(); --k) {
    if (k >= windows.Count()) continue;
    WINDOW* v = windows.At(k);
    if (mode == 0 && v == w) break;
    const gRECT cut = v->rect;
    for (int16_t i = 0; i < list.Count();) {
      const gRECT r = list.At(i);
      if (!r.Overlaps(cut)) {
        ++i;
        continue;
      }
      if (mode == 1 && v != w && k < limit && the_display) {
        RedrawClipped(v, gRECT::Intersect(r, cut));
      }
      i = int16_t(i + CarveAt(list, i, r, cut));
    }
  }
}

void KERNEL::RedrawArea(const gRECT* area, WINDOW* skip, int16_t mode, int16_t depth) {
  K_DLLIST<gRECT> list;
  if (area) list.Append(*area);
  ComputeVisible(list, skip, mode, depth);
  if (!the_display || !list.Count()) return;
  the_display->SetPen(PATTERN_SOLID, 0, 0, nullptr);
  for (int16_t i = 0; i < list.Count(); ++i) PaintDesktop(list.At(i));
}

// Screen parts no window covers: the desktop painter fills them, or the desktop scheme (a null
// scheme fills with the pen just set, solid black).
void KERNEL::PaintDesktop(const gRECT& area) {
  if (!desktop) {
    the_display->FillRect(area, desktop_scheme);
  } else if (auto* canvas = dynamic_cast<CANVAS*>(desktop)) {
    canvas->Fill(area);
  } else {
    RedrawClipped(desktop, area);
  }
}

void KERNEL::CoveredParts(int16_t index, K_DLLIST<gRECT>& list) {
  if (index < 0 || index >= windows.Count()) return;
  const gRECT a = windows.At(index)->rect;
  for (int16_t j = int16_t(index + 1); j < windows.Count(); ++j) {
    const gRECT b = windows.At(j)->rect;
    if (!b.Overlaps(a)) continue;
    const gRECT p = gRECT::Intersect(a, b);
    bool dropped = false;
    for (int16_t i = 0; i < list.Count();) {
      const gRECT q = list.At(i);
      if (!q.Overlaps(p)) {
        ++i;
      } else if (q.Inside(p)) {
        list.Goto(i);
        list.Remove();
      } else if (p.Inside(q)) {
        dropped = true;
        break;
      } else {
        i = int16_t(i + CarveAt(list, i, q, p));
      }
    }
    if (!dropped) list.Append(p);
  }
}

void KERNEL::RecomputeOverlapping(const gRECT& a, const gRECT* b) {
  for (int16_t k = int16_t(windows.Count() - 1); k >= 0; --k) {
    if (k >= windows.Count()) continue;
    WINDOW* v = windows.At(k);
    if (v->rect.Overlaps(a) || (b && v->rect.Overlaps(*b)))
      ComputeVisible(v->regions, v, 0, DEPTH_ALL);
  }
}

// The top window has just arrived there: of the windows from `first` up to the one below it,
// only those it covers where they showed change, and only those are computed again. The rest
// keep their regions, which made opening the n-th of many overlapping windows cost n times the
// first when every overlapping window was computed again against the whole stack above it.
void KERNEL::CoverByTop(int16_t first) {
  WINDOW* top = TopWindow();
  if (!top) return;
  const gRECT cut = top->rect;
  ComputeVisible(top->regions, top, 0, DEPTH_ALL);
  for (int16_t k = int16_t(windows.Count() - 2); k >= std::max<int16_t>(first, 0); --k) {
    if (k >= windows.Count() - 1) continue;
    WINDOW* v = windows.At(k);
    if (!v->rect.Overlaps(cut)) continue;
    bool covered = false;
    for (int16_t i = 0; i < v->regions.Count() && !covered; ++i)
      covered = v->regions.At(i).Overlaps(cut);
    if (covered) ComputeVisible(v->regions, v, 0, DEPTH_ALL);
  }
}

// A window that left the stack from `index` gives `area` back to the windows that were below
// it, topmost first: each window that takes a part of it no window above it covers is computed
// again. The windows that were above it keep their regions; the walk ends once nothing of the
// area is left.
void KERNEL::Uncover(int16_t index, const gRECT& area) {
  K_DLLIST<gRECT> list;
  list.Append(area);
  for (int16_t k = int16_t(windows.Count() - 1); k >= 0 && list.Count(); --k) {
    if (k >= windows.Count()) continue;
    WINDOW* v = windows.At(k);
    const gRECT cut = v->rect;
    bool gains = false;
    for (int16_t i = 0; i < list.Count();) {
      const gRECT r = list.At(i);
      if (!r.Overlaps(cut)) {
        ++i;
        continue;
      }
      gains = gains || k < index;
      i = int16_t(i + CarveAt(list, i, r, cut));
    }
    if (gains) ComputeVisible(v->regions, v, 0, DEPTH_ALL);
  }
}

// Raising repaints only what the windows above had covered, each piece under its own clip.
void KERNEL::RaiseWindow(int16_t index) {
  K_DLLIST<gRECT> covered;
  CoveredParts(index, covered);
  WINDOW* w = windows.At(index);
  windows.MoveToBack();
  CoverByTop(index);
  if (the_display) RedrawEach(w, covered);
  SendCode(w, EV_ACTIVATE);
}

// Removes `cut` from every rectangle of an area list.
static void CarveAll(K_DLLIST<gRECT>& list, const gRECT& cut) {
  for (int16_t i = 0; i < list.Count();) {
    const gRECT r = list.At(i);
    i = r.Overlaps(cut) ? int16_t(i + CarveAt(list, i, r, cut)) : int16_t(i + 1);
  }
}

static bool HasArea(const gRECT& r) {
  return r.Width() > 0 && r.Height() > 0;
}

// What showed of a window and shows of it after a move travels as pixels, read once and written
// piece by piece, so no piece overwrites another's source. Patterns are anchored to the screen,
// so only a move by a multiple of 8 each way keeps moved pixels in step with them; after any
// other move, and wherever nothing showed before (off the screen, under another window), the
// window repaints. What it uncovered is repainted by what lies below.
void KERNEL::MoveWindow(WINDOW* w, int16_t dx, int16_t dy) {
  const gRECT old = w->rect;
  const gRECT screen = Screen();
  const bool in_step = dx % 8 == 0 && dy % 8 == 0;
  K_DLLIST<gRECT> shown;  // what showed before the move, where it arrives
  for (int16_t i = 0; in_step && i < w->regions.Count(); ++i) {
    gRECT r = gRECT::Intersect(w->regions.At(i), screen);
    if (HasArea(r)) shown.Append(r.Move(dx, dy));
  }
  EVENT move;
  move.code = EV_MOVE_BY;
  move.x = dx;
  move.y = dy;
  move.window = w;
  w->HandleEvent(move);
  const gRECT moved = w->rect;
  RecomputeOverlapping(old, &moved);
  if (the_display) {
    K_DLLIST<gRECT> rest;  // what shows now and has no pixels to bring along
    for (int16_t i = 0; i < w->regions.Count(); ++i) {
      const gRECT r = gRECT::Intersect(w->regions.At(i), screen);
      if (HasArea(r)) rest.Append(r);
    }
    if (shown.Count()) {
      const gRECT from = gRECT::Intersect(old, screen);
      gRECT to = from;
      to.Move(dx, dy);
      std::vector<uint8_t> pixels(size_t(std::max<int32_t>(the_display->ImageSize(from), 0)));
      the_display->ReadImage(from, pixels.data());
      for (int16_t i = 0; i < w->regions.Count(); ++i) {
        for (int16_t j = 0; j < shown.Count(); ++j) {
          const gRECT piece =
              gRECT::Intersect(gRECT::Intersect(w->regions.At(i), screen), shown.At(j));
          if (!HasArea(piece)) continue;
          DrawClipped(piece, [&] { the_display->WriteImage(to, pixels.data(), RASTER_REPLACE); });
          CarveAll(rest, piece);
        }
      }
    }
    RedrawEach(w, rest);
  }
  RedrawArea(&old, w, 1, DEPTH_ALL);
}

// A background window covers the screen; a centred one keeps its size in the middle of it. A
// size-form rectangle gives its size directly.
void KERNEL::Position(WINDOW* w) {
  if (!the_display) return;
  if (w->flags & WF_BACKGROUND) {
    w->rect = the_display->screen;
  } else if (w->flags & WF_CENTRED) {
    const int16_t width = w->rect.right < 0 ? int16_t(-w->rect.right) : w->rect.Width();
    const int16_t height = w->rect.bottom < 0 ? int16_t(-w->rect.bottom) : w->rect.Height();
    w->rect.Centre(the_display->screen, width, height);
  }
}

KERNEL& KERNEL::OpenWindow(WINDOW* window) {
  if (!window) return *this;
  gRECT zoom{0, 0, 0, 0};
  zoom.Centre(window->rect, 10, 10);
  OpenWindowFrom(window, &zoom);
  return *this;
}

void KERNEL::OpenWindowFrom(WINDOW* w, const gRECT* zoom) {
  if (!w) return;
  const int16_t i = IndexOf(w);
  if (i >= 0) {
    if (w->flags & WF_BACKGROUND) {
      const gRECT screen = Screen();
      RedrawArea(&screen, nullptr, 1, int16_t(i + 1));
      return;
    }
    if (i != windows.Count() - 1) {
      SendCode(TopWindow(), EV_DEACTIVATE);
      if (windows.Find(w)) windows.MoveToBack();
    }
    CoverByTop(i);
    SendCode(w, EV_ACTIVATE);
    if ((w->flags & WF_VISIBLE) && the_display) w->Draw();
    return;
  }

  if (w->flags & WF_BACKGROUND) {
    // The background window it displaces is left to its owner, neither told nor deleted.
    if (windows.Count() && (windows.At(0)->flags & WF_BACKGROUND)) {
      WINDOW* old = windows.At(0);
      windows.Remove();
      CancelDrag(old);
      if (hover == old) hover = nullptr;
    }
    if (!windows.Prepend(w) && !windows.Append(w)) return;
  } else {
    if (WINDOW* top = TopWindow()) SendCode(top, EV_DEACTIVATE);
    if (!windows.Append(w)) return;
  }

  Position(w);
  EVENT attach;
  attach.code = EV_ATTACH;
  attach.window = w;
  w->HandleEvent(attach);
  if ((w->flags & WF_ZOOM) && the_display)
    the_display->ZoomRect(zoom ? *zoom : zoom_origin, w->rect);

  if (w->flags & WF_BACKGROUND) {
    // Only the bottom window paints; everything above it keeps its pixels.
    ComputeVisible(w->regions, w, 0, DEPTH_ALL);
    const gRECT screen = Screen();
    RedrawArea(&screen, nullptr, 1, 1);
    return;
  }

  CoverByTop(0);
  if ((w->flags & WF_VISIBLE) && the_display) w->Draw();
  SendCode(w, EV_ACTIVATE);
  if (hover) {
    WINDOW* old = hover;
    hover = nullptr;
    SendCode(old, EV_POINTER_LEAVE);
  }
  if (w->flags & WF_MODAL) {
    hover = w;
    SendCode(w, EV_POINTER_ENTER);
  }
}

void KERNEL::CloseWindow(WINDOW* w) {
  const int16_t i = IndexOf(w);
  if (i < 0) return;
  const bool was_top = i == windows.Count() - 1;
  if (hover == w) {
    hover = nullptr;
    SendCode(w, EV_POINTER_LEAVE);
  }
  CancelDrag(w);
  const gRECT old = w->rect;
  gRECT zoom{0, 0, 0, 0};
  zoom.Centre(old, 10, 10);
  SendCode(w, EV_DETACH);
  if (windows.Find(w)) windows.Remove();
  // A closed window has nothing on screen: drawing that names it draws nothing.
  w->regions.Clear();
  if (!ending) {
    Uncover(i, old);
    RedrawArea(&old, nullptr, 1, i);
  }
  if (was_top) {
    if (WINDOW* top = TopWindow()) SendCode(top, EV_ACTIVATE);
  }
  if ((w->flags & WF_ZOOM) && the_display && !ending) the_display->ZoomRect(old, zoom);
  if (w->flags & OF_AUTO_DELETE) delete w;
}

int16_t KERNEL::PostCloseWindow(WINDOW* window) {
  if (!window) return 0;
  EVENT event;
  event.target_id = ID_KERNEL;
  event.code = EV_CLOSE_WINDOW;
  event.window = window;
  return PostEvent(event);
}

void KERNEL::ReplaceWindow(WINDOW* old_window, WINDOW* new_window, const gRECT* zoom) {
  if (!new_window) return;
  // A window that is already open cannot take a second place in the stack.
  if (IndexOf(new_window) >= 0) return;
  const int16_t i = IndexOf(old_window);
  if (i < 0) {
    OpenWindowFrom(new_window, zoom);
    return;
  }
  gRECT area = old_window->rect;
  if (hover == old_window) {
    hover = nullptr;
    SendCode(old_window, EV_POINTER_LEAVE);
  }
  CancelDrag(old_window);
  SendCode(old_window, EV_DETACH);
  old_window->regions.Clear();
  // The old window is deleted only once it has left the stack.
  const int16_t at = IndexOf(old_window);
  if (at >= 0) windows.Replace(new_window);
  if (old_window->flags & OF_AUTO_DELETE) delete old_window;
  if (at < 0) {
    OpenWindowFrom(new_window, zoom);
    return;
  }

  Position(new_window);
  EVENT attach;
  attach.code = EV_ATTACH;
  attach.window = new_window;
  new_window->HandleEvent(attach);
  for (int16_t k = at; k >= 0; --k) {
    if (k >= windows.Count()) continue;
    WINDOW* v = windows.At(k);
    ComputeVisible(v->regions, v, 0, DEPTH_ALL);
  }
  if (TopWindow() == new_window) {
    hover = new_window;
    SendCode(new_window, EV_ACTIVATE);
  }
  if ((new_window->flags & WF_ZOOM) && the_display)
    the_display->ZoomRect(zoom ? *zoom : zoom_origin, new_window->rect);
  area = gRECT::Span(area, new_window->rect);
  RedrawArea(&area, nullptr, 1, int16_t(at + 1));
}

void KERNEL::SetDesktop(WINDOW_OBJECT* object) {
  if (desktop && desktop != object && (desktop->flags & OF_AUTO_DELETE)) delete desktop;
  desktop = object;
  if (the_display) {
    const gRECT screen = the_display->screen;
    RedrawArea(&screen, nullptr, 0, DEPTH_ALL);
  }
}

void KERNEL::CloseFromTop(const EVENT& event) {
  if (event.code == EV_CLOSE_TO_DEPTH && windows.Count() <= event.value) return;
  while (WINDOW* top = TopWindow()) {
    if (top->flags & WF_BACKGROUND) return;
    const int16_t before = windows.Count();
    CloseWindow(top);
    if (event.code == EV_CLOSE_TOP || windows.Count() >= before) return;
    if (event.code == EV_CLOSE_TO_DEPTH && windows.Count() <= event.value) return;
  }
}

}  // namespace qor
