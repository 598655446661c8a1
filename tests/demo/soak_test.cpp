// The soak run: the real program, headless, fed a long stream of random touches, finger moves,
// lifts, keys and waits spread over the main window and every sample window. Each run must end
// with status 0 and nothing on standard error (where the sanitizer build reports), the window
// stack must stay small in every dump, and the process's peak memory must stay bounded.
//
// The stream comes from a seeded generator, so a failure replays. The generator keeps a model of
// the window stack (which windows are open, where, which is on top) to aim its touches: at the
// main window's buttons to open windows, at the top window's controls, at closing buttons, at
// title bars to drag; and to keep a few windows open, not a pile. The checks trust the dumps,
// not the model; how often the two agree is reported. The main window's Exit and Point of Sale
// buttons and its title bar (a drag would move Exit) are never touched, and Esc, which ends the
// program, is never typed.
//
// Drags move the finger past the screen's edges and back. After every drag the script asks for the
// repaint check: the screen must be what a full repaint of the window stack draws (a difference
// is reported on standard error).
//
// The full soak of 100000 actions runs in ten program runs of 10000, about 2 s in the normal
// build and 15 s under the sanitizers. QOR_SOAK_ACTIONS sets another length, QOR_SOAK_SEED
// another seed, QOR_SOAK_CHUNK the actions per program run. A failing run keeps its scripts
// (each dump in them follows a comment with what the model expected) and names the directory.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/demo/demo_fixture.h"
#include "tests/support/dump_reader.h"
#include "tests/support/sanitizer.h"

using namespace qor;

namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int DEFAULT_ACTIONS = 100000;
constexpr int DEFAULT_CHUNK = 10000;
constexpr uint32_t DEFAULT_SEED = 1;
constexpr int DUMP_EVERY = 50;       // actions between two dumps
constexpr int MAX_WINDOWS = 12;      // the desktop, the main window and ten more
constexpr int MODEL_SAMPLE_CAP = 6;  // the generator opens no more while it counts this many
constexpr int SAVER_WAIT = 1200;     // ticks: past the screen saver's minute of idleness
constexpr int RUN_TIMEOUT_SECONDS = 1200;
constexpr long GROWTH_KB = 1024;      // what a run may grow by from its first tenth to its end
constexpr int REPLAY_SESSIONS = 200;  // recorded and replayed
constexpr int REPLAY_ACTIONS = 120;   // in each of them

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return (*end == '\0' && value > 0 && value <= 100000000) ? int(value) : fallback;
}

// Screen rectangles as the dumps print them. A touch on the right or bottom edge still hits,
// as the library's hit test counts both edges in.
struct BOX {
  int left, top, right, bottom;
  bool Has(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  BOX At(int x, int y) const { return {left + x, top + y, right + x, bottom + y}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The main window stays where it opens: its title bar is never touched.
constexpr BOX MAIN_RECT{200, 32, 440, 447};
// Never touched, with a margin: Exit ends the run, Point of Sale replaces every window, and a
// drag of the main window would move both.
constexpr BOX FORBIDDEN[] = {{207, 83, 283, 159}, {207, 333, 283, 409}, {202, 34, 438, 64}};
// Places on the main window that no sample window covers where it opens: a press there raises it.
constexpr BOX MAIN_HANDLES[] = {{284, 66, 436, 82}, {286, 410, 436, 440}, {203, 410, 206, 440}};

enum KIND { MAIN, BLANK, BUTTONS, DESKTOP, TEXT, CLOCKS, LIST, INPUT, PICK, DRIVES };

struct KIND_INFO {
  const char* cls;
  int width, height;          // the window's size; sample windows open centred on the screen
  BOX opener;                 // the main window's button that opens it, on the screen
  std::vector<BOX> closers;   // from the window's top left
  std::vector<BOX> controls;  // from the window's top left: where a touch does something
  std::vector<BOX> grabbers;  // from the window's top left: buttons that keep the finger
  // From the window's top left: where whether a press keeps the finger depends on the state of
  // the window (a bar's track and thumb).
  std::vector<BOX> unsure;
};

// A grid of `count` square buttons, row by row.
std::vector<BOX> Grid(int left, int top, int size, int pitch, int columns, int count) {
  std::vector<BOX> boxes;
  for (int i = 0; i < count; ++i) {
    const int x = left + pitch * (i % columns), y = top + pitch * (i / columns);
    boxes.push_back({x, y, x + size, y + size});
  }
  return boxes;
}

// The desktop colours' 16 colour and 30 pattern buttons.
std::vector<BOX> ColourButtons() {
  std::vector<BOX> boxes = Grid(15, 59, 32, 34, 5, 16);
  const std::vector<BOX> patterns = Grid(225, 59, 24, 26, 7, 30);
  boxes.insert(boxes.end(), patterns.begin(), patterns.end());
  return boxes;
}

// Sample windows by KIND, laid out as the program builds them.
const std::vector<KIND_INFO>& Kinds() {
  static const std::vector<KIND_INFO> kinds = {
      {"MAIN_WINDOW", 240, 415, {}, {}, {}, {}, {}},
      {"SAMPLE_WINDOW",
       200,
       150,
       {285, 86, 355, 156},
       {{65, 99, 135, 129}},
       {{26, 59, 174, 71}},
       {},
       {}},
      {"BUTTON_WINDOW",
       450,
       300,
       {360, 86, 430, 156},
       {{115, 224, 185, 254}},
       {{421, 29, 445, 271}, {5, 271, 421, 295}, {10, 34, 375, 209}},
       {{421, 29, 445, 53},   {421, 247, 445, 271}, {5, 271, 29, 295},   {397, 271, 421, 295},
        {10, 34, 80, 84},     {10, 89, 80, 139},    {10, 144, 80, 194},  {90, 34, 145, 89},
        {90, 94, 145, 149},   {95, 154, 140, 209},  {150, 34, 205, 89},  {150, 94, 205, 149},
        {150, 154, 205, 209}, {210, 39, 265, 84},   {210, 94, 265, 149}, {210, 154, 265, 209},
        {270, 34, 325, 79},   {270, 94, 325, 139},  {330, 34, 375, 89},  {330, 94, 375, 149}},
       {{421, 53, 445, 247}, {29, 271, 397, 295}}},
      {"SET_DESKTOP",
       415,
       250,
       {210, 161, 280, 231},
       {{125, 209, 195, 239}, {215, 209, 285, 239}},
       {{15, 59, 405, 193}},
       ColourButtons(),
       {}},
      {"TEXT_WINDOW",
       400,
       210,
       {285, 161, 355, 231},
       {{165, 159, 235, 189}},
       {{89, 34, 311, 151}},
       {},
       {}},
      {"CLOCK_WINDOW",
       255,
       300,
       {360, 161, 430, 231},
       {{135, 249, 205, 279}},
       {{10, 34, 245, 284}},
       {},
       {}},
      {"LIST_WINDOW",
       200,
       300,
       {210, 236, 280, 306},
       {{65, 249, 135, 279}},
       {{15, 39, 175, 227}},
       {{15, 39, 175, 227}},  // a list keeps the finger, on its rows and on its bar
       {}},
      {"INPUT_WINDOW",
       300,
       295,
       {285, 236, 355, 306},
       {{205, 249, 275, 279}},
       {{25, 54, 271, 243}},
       {},
       {}},
      {"PICK_WINDOW",
       228,
       306,
       {360, 236, 430, 306},
       {{15, 255, 85, 285}},
       {{18, 56, 208, 70}, {18, 76, 210, 204}, {186, 208, 210, 232}},
       {{186, 208, 210, 232}, {18, 76, 210, 204}},
       {}},
      {"PICK_DRIVE", 198, 96, {}, {}, {{2, 2, 196, 94}}, {}, {}},
  };
  return kinds;
}

constexpr KIND SAMPLES[] = {BLANK, BUTTONS, DESKTOP, TEXT, CLOCKS, LIST, INPUT, PICK};
// From the picker window's top left: the drive button, the picker itself (the drive list opens
// under it, or over it when there is no room, as wide as it), its list and the list's rows.
constexpr BOX DRIVE_BUTTON{186, 208, 210, 232};
constexpr BOX PICKER_AREA{15, 39, 213, 235};
constexpr BOX PICKER_LIST{18, 76, 210, 204};
constexpr BOX PICKER_ROWS{19, 77, 184, 203};
// From the drive list's top left: its list and the rows.
constexpr BOX DRIVE_LIST{2, 2, 196, 94};
constexpr BOX DRIVE_ROWS{3, 3, 170, 93};
constexpr int ROW_HEIGHT = 16;
// A press on a list row closer in time than this to the list's last press or release, wherever
// on the list, is a double press (the kernel's repeat time is 4 ticks).
constexpr int DOUBLE_PRESS_TICKS = 5;

// Every kind of key but Esc, which ends the program; 0x0F00 is Shift+Tab.
const char* const KEYS[] = {"Enter",    "Backspace", "Tab", "Left",   "Right",  "Up",
                            "Down",     "Home",      "End", "Insert", "Delete", "PageUp",
                            "PageDown", "Space",     "F1",  "F5",     "F10",    "0x0F00"};
const char KEY_CHARS[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,-+*/!?";

// One script chunk: the commands, the dump files it writes and the number of actions in it.
struct CHUNK {
  std::string text;
  std::vector<fs::path> dumps;
  std::vector<std::vector<std::string>> expected;  // for each dump, the model's windows
  int actions = 0;
};

// The generator and its model of the window stack. The model follows what the program does
// with a touch at the level of windows: the press raises the window under it (a modal drive
// list closes instead when pressed outside), a title bar drags its window, a closing button
// closes its window, a main-window button opens a sample window, and a pressed button or bar
// keeps the finger until the lift. Where the program does something the model cannot know in
// advance, the generator does not go: a double press on a picker's list (it may be a file,
// which closes the picker) is only made where the picker is then closed for certain.
class SOAK_GENERATOR {
 public:
  explicit SOAK_GENERATOR(uint32_t seed) : random(seed) {}

  // A script for one run of the program from its start, `actions` actions long, dumping into
  // `dir` every DUMP_EVERY actions and at its end.
  CHUNK Chunk(int actions, const fs::path& dir, int number) {
    chunk = {};
    chunk_number = number;
    dump_dir = dir;
    since_dump = 0;
    stack = {{MAIN, MAIN_RECT, next_id++}};
    down = grab = unsure = dragging = press_on_drive = false;
    last_list_touch = -DOUBLE_PRESS_TICKS;
    while (chunk.actions < actions) {
      Gesture();
      if (since_dump >= DUMP_EVERY) Dump();
    }
    Dump();
    return std::move(chunk);
  }

 private:
  struct WINDOW_MODEL {
    KIND kind;
    BOX rect;
    int id;
  };

  int Below(int n) { return int(random() % uint32_t(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  int Between(int low, int high) { return low + Below(high - low + 1); }

  // ---- the model ----------------------------------------------------------------------------

  // The topmost window of the model under a point, leaving out the `skip` topmost ones.
  int TopAt(int x, int y, int skip = 0) const {
    for (int i = int(stack.size()) - 1 - skip; i >= 0; --i)
      if (stack[i].rect.Has(x, y)) return i;
    return -1;
  }
  const WINDOW_MODEL& Top() const { return stack.back(); }
  int Samples() const {
    int n = 0;
    for (const WINDOW_MODEL& w : stack) n += w.kind != MAIN && w.kind != DRIVES;
    return n;
  }
  static BOX TitleBar(const BOX& r) { return {r.left + 5, r.top + 5, r.right - 5, r.top + 29}; }
  static bool HitsAny(const std::vector<BOX>& boxes, const BOX& r, int x, int y) {
    for (const BOX& b : boxes)
      if (b.At(r.left, r.top).Has(x, y)) return true;
    return false;
  }
  // On a list whose double press the model cannot follow: the picker's and the drive list.
  bool OnList(int x, int y) const {
    for (const WINDOW_MODEL& w : stack) {
      if (w.kind == PICK && PICKER_LIST.At(w.rect.left, w.rect.top).Has(x, y)) return true;
      if (w.kind == DRIVES && DRIVE_LIST.At(w.rect.left, w.rect.top).Has(x, y)) return true;
    }
    return false;
  }
  void Open(KIND kind) {
    const KIND_INFO& k = Kinds()[kind];
    const int left = (SCREEN_WIDTH - k.width) / 2, top = (SCREEN_HEIGHT - k.height) / 2;
    stack.push_back({kind, {left, top, left + k.width, top + k.height}, next_id++});
  }
  void OpenDrives(const BOX& picker_window) {
    const BOX p = PICKER_AREA.At(picker_window.left, picker_window.top);
    BOX r{p.left, p.bottom, p.right, p.bottom + Kinds()[DRIVES].height};
    if (r.bottom > SCREEN_HEIGHT) r = r.At(0, -(r.Height() + p.Height()));
    stack.push_back({DRIVES, r, next_id++});
  }

  // ---- where touches go ---------------------------------------------------------------------

  static bool Forbidden(int x, int y) {
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return true;
    for (const BOX& b : FORBIDDEN)
      if (b.Has(x, y)) return true;
    return false;
  }
  // Not touched: the forbidden places; where the model has the main window on top, its buttons
  // unless a window is to be opened, and all of it while raising it would bury a window; the
  // bottom row of title bars; and while the model cannot tell whether the finger is kept,
  // wherever that would make a difference.
  bool Avoided(int x, int y) const {
    if (Forbidden(x, y)) return true;
    if (opening || dragging || (down && grab)) return false;
    if (down && unsure) {
      // The finger may or may not be kept: it stays where either way ends alike, on the top
      // window away from whatever a press there would start.
      const WINDOW_MODEL& w = Top();
      const KIND_INFO& k = Kinds()[w.kind];
      return !w.rect.Has(x, y) || TitleBar(w.rect).Has(x, y) || HitsAny(k.closers, w.rect, x, y) ||
             HitsAny(k.grabbers, w.rect, x, y);
    }
    const int i = TopAt(x, y);
    if (i < 0) return false;
    // The title bar's bottom row is also the top row of whatever starts at the top of the
    // client area; which of the two a touch there reaches depends on earlier touches.
    if (stack[i].kind != MAIN && y == TitleBar(stack[i].rect).bottom) return true;
    return stack[i].kind == MAIN && (Buries(i) || OnOpener(x, y));
  }
  static bool OnOpener(int x, int y) {
    for (KIND s : SAMPLES)
      if (Kinds()[s].opener.Has(x, y)) return true;
    return false;
  }
  // Whether raising the main window at index i would hide a window above it for good: the main
  // window never closes, so a window wholly inside it could not be reached again.
  bool Buries(int i) const {
    for (int j = i + 1; j < int(stack.size()); ++j) {
      const BOX& r = stack[j].rect;
      if (stack[j].kind != DRIVES && r.left >= MAIN_RECT.left && r.right <= MAIN_RECT.right &&
          r.top >= MAIN_RECT.top && r.bottom <= MAIN_RECT.bottom)
        return true;
    }
    return false;
  }
  // A random point in a box that is not avoided; when there is none, the finger stays where it
  // is, or a lifted finger goes to a plain spot on the desktop.
  std::pair<int, int> PointIn(const BOX& box) {
    for (int tries = 0; tries < 40; ++tries) {
      const int x = box.left + Below(std::max(box.Width(), 1));
      const int y = box.top + Below(std::max(box.Height(), 1));
      if (!Avoided(x, y)) return {x, y};
    }
    if (down) return {finger_x, finger_y};
    return {600, 20};
  }
  std::pair<int, int> Near(int x, int y, int reach) {
    for (int tries = 0; tries < 40; ++tries) {
      const int nx = x + Between(-reach, reach), ny = y + Between(-reach, reach);
      if (!Avoided(nx, ny)) return {nx, ny};
    }
    return {x, y};
  }

  // ---- script lines -------------------------------------------------------------------------

  void Line(const std::string& line, bool action = true) {
    chunk.text += line;
    chunk.text += '\n';
    if (!action) return;
    ++chunk.actions;
    ++since_dump;
  }
  void Dump() {
    const fs::path file = dump_dir / ("dump_" + std::to_string(chunk_number) + "_" +
                                      std::to_string(chunk.dumps.size()) + ".txt");
    // What the generator believes, next to what the dump will show, for reading a failure.
    std::string believed = "# model:";
    std::vector<std::string> classes;
    for (const WINDOW_MODEL& w : stack) {
      believed += std::string(" ") + Kinds()[w.kind].cls + "@" + std::to_string(w.rect.left) + "," +
                  std::to_string(w.rect.top);
      classes.push_back(Kinds()[w.kind].cls);
    }
    Line(believed, false);
    Line("dump " + file.string(), false);
    chunk.dumps.push_back(file);
    chunk.expected.push_back(std::move(classes));
    since_dump = 0;
  }
  void Wait(int n) {
    Line("wait " + std::to_string(n));
    ticks += n;
  }
  void Key() {
    if (Chance(40)) {
      Line(std::string("key ") + KEYS[Below(int(std::size(KEYS)))]);
    } else {
      Line(std::string("key ") + KEY_CHARS[Below(int(sizeof KEY_CHARS) - 1)]);
    }
  }

  // A finger at x, y: pressed when it was up, moved when it was down. Either is a press for
  // whatever lies under it that was not already pressed. Touches and lifts on a list are kept
  // apart in time unless `double_press`.
  // A point off the screen reaches the program at the nearest edge, as the touch panel clamps it.
  void Touch(int raw_x, int raw_y, bool double_press = false) {
    const int x = std::clamp(raw_x, 0, SCREEN_WIDTH - 1),
              y = std::clamp(raw_y, 0, SCREEN_HEIGHT - 1);
    if (OnList(x, y)) {
      if (!double_press && ticks - last_list_touch < DOUBLE_PRESS_TICKS) Wait(DOUBLE_PRESS_TICKS);
      last_list_touch = ticks;
    }
    Line("touch " + std::to_string(raw_x) + " " + std::to_string(raw_y));
    // A finger that stays where it is only holds: nothing is pressed again.
    if (down && x == finger_x && y == finger_y) return;
    const bool press = !down;
    if (press) press_on_drive = false;
    down = true;
    finger_x = x;
    finger_y = y;
    if (dragging) {
      // The kernel moves the outline by the finger's steps and keeps it on the screen.
      drag_rect = drag_rect.At(x - drag_x, y - drag_y);
      if (drag_rect.left < 0)
        drag_rect = drag_rect.At(-drag_rect.left, 0);
      else if (drag_rect.right > SCREEN_WIDTH)
        drag_rect = drag_rect.At(SCREEN_WIDTH - drag_rect.right, 0);
      if (drag_rect.top < 0)
        drag_rect = drag_rect.At(0, -drag_rect.top);
      else if (drag_rect.bottom > SCREEN_HEIGHT)
        drag_rect = drag_rect.At(0, SCREEN_HEIGHT - drag_rect.bottom);
      drag_x = x;
      drag_y = y;
      return;
    }
    if (!press && grab) return;  // a pressed control keeps the finger
    if (Top().kind == DRIVES) {
      if (Top().rect.Has(x, y)) return;
      stack.pop_back();  // a press outside closes the drive list and goes on below
    }
    const int i = TopAt(x, y);
    if (i < 0) return;
    const WINDOW_MODEL w = stack[i];
    stack.erase(stack.begin() + i);
    stack.push_back(w);
    const KIND_INFO& k = Kinds()[w.kind];
    if (w.kind == MAIN) {
      for (KIND s : SAMPLES)
        if (Kinds()[s].opener.Has(x, y)) Open(s);
      return;
    }
    if (TitleBar(w.rect).Has(x, y)) {
      dragging = true;
      drag_id = w.id;
      drag_rect = w.rect;
      drag_x = x;
      drag_y = y;
      return;
    }
    if (HitsAny(k.closers, w.rect, x, y)) {
      stack.pop_back();
      return;
    }
    // A button or bar under the finger, pressed or moved onto, keeps it from now on.
    if (HitsAny(k.unsure, w.rect, x, y))
      unsure = true;
    else if (HitsAny(k.grabbers, w.rect, x, y))
      grab = true;
    if (w.kind == PICK && DRIVE_BUTTON.At(w.rect.left, w.rect.top).Has(x, y)) press_on_drive = true;
  }
  void Lift() {
    Line("lift");
    if (!down) return;
    if (OnList(finger_x, finger_y)) last_list_touch = ticks;
    down = false;
    grab = unsure = false;
    if (dragging) {
      dragging = false;
      for (WINDOW_MODEL& w : stack)
        if (w.id == drag_id) w.rect = drag_rect;
      return;
    }
    // The drive button opens its list on the release, wherever the finger went: it kept it.
    if (press_on_drive && Top().kind == PICK) OpenDrives(Top().rect);
    press_on_drive = false;
  }

  // ---- gestures -----------------------------------------------------------------------------

  // A press at a point, perhaps moved about nearby and held, then lifted.
  void Tap(int x, int y, int moves, int reach) {
    if (down) Lift();
    Touch(x, y);
    for (int m = 0; m < moves && down; ++m) {
      const auto [nx, ny] = Near(finger_x, finger_y, reach);
      Touch(nx, ny);
    }
    if (Chance(15)) Wait(Between(1, 4));
    Lift();
  }
  // Drags a window by its title bar so that a strip of it stays out of the main window's reach.
  bool DragOut(int j) {
    const WINDOW_MODEL w = stack[j];
    for (int tries = 0; tries < 40; ++tries) {
      const auto [x, y] = PointIn(TitleBar(w.rect));
      if (TopAt(x, y) != j) continue;
      const int left = Chance(50) ? Between(0, MAIN_RECT.left - 20)
                                  : Between(MAIN_RECT.right + 20 - w.rect.Width(),
                                            SCREEN_WIDTH - w.rect.Width());
      const int to = x + left - w.rect.left;
      if (Forbidden(to, y)) continue;
      if (down) Lift();
      Touch(x, y);
      Touch(to, y);
      Lift();
      return true;
    }
    return false;
  }
  // Opens a sample window from its main-window button. Pressing the main window raises it, so
  // windows it would bury are dragged partly out of its way first; when one of them is out of
  // sight, nothing opens this time.
  void OpenSample() {
    if (down) Lift();
    int main = 0;
    for (int guard = 0; guard < 8; ++guard) {
      main = 0;
      while (stack[main].kind != MAIN) ++main;
      if (!Buries(main)) break;
      // The topmost window wholly inside the main window goes first.
      int j = int(stack.size()) - 1;
      for (; j > main; --j) {
        const BOX& r = stack[j].rect;
        if (r.left >= MAIN_RECT.left && r.right <= MAIN_RECT.right && r.top >= MAIN_RECT.top &&
            r.bottom <= MAIN_RECT.bottom)
          break;
      }
      if (j == main || stack[j].kind == DRIVES || !DragOut(j)) return;
    }
    if (Buries(main)) return;
    const KIND kind = SAMPLES[Below(int(std::size(SAMPLES)))];
    // The main window comes up first unless the button is already in sight.
    const BOX& opener = Kinds()[kind].opener;
    opening = true;
    const auto [x, y] = PointIn(opener);
    opening = false;
    const int under = TopAt(x, y);
    if (under < 0 || stack[under].kind != MAIN) {
      const auto [hx, hy] = PointIn(MAIN_HANDLES[Below(int(std::size(MAIN_HANDLES)))]);
      Tap(hx, hy, 0, 0);
    }
    opening = true;
    Touch(x, y);
    opening = false;
    Lift();
  }
  // Closes one of the open sample windows, any of them: brought up first by a touch on a part of
  // it in sight, then by its closing button.
  void CloseOne() {
    if (Top().kind == DRIVES) {
      const auto [x, y] = PointIn({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
      Tap(x, y, 0, 0);  // a touch outside the drive list closes it
      return;
    }
    std::vector<int> samples;
    for (int i = 0; i < int(stack.size()); ++i)
      if (stack[i].kind != MAIN) samples.push_back(i);
    if (samples.empty()) return;
    int i = samples[Below(int(samples.size()))];
    if (i != int(stack.size()) - 1) {
      const WINDOW_MODEL w = stack[i];
      for (int tries = 0; tries < 40; ++tries) {
        const auto [x, y] = PointIn(w.rect);
        if (TopAt(x, y) == i && !TitleBar(w.rect).Has(x, y) &&
            !HitsAny(Kinds()[w.kind].controls, w.rect, x, y)) {
          Tap(x, y, 0, 0);
          break;
        }
      }
      if (Top().id != w.id) return;  // not in sight, or closed already
      i = int(stack.size()) - 1;
    }
    const WINDOW_MODEL w = stack[i];
    const auto& closers = Kinds()[w.kind].closers;
    const BOX closer = closers[Below(int(closers.size()))].At(w.rect.left, w.rect.top);
    const auto [x, y] = PointIn(closer);
    if (TopAt(x, y) == i) Tap(x, y, 0, 0);
  }
  // Touches on the top window: mostly on its controls, some anywhere on it; presses again at
  // once, and moves along bars and lists.
  void WorkTop() {
    const WINDOW_MODEL w = Top();
    const KIND_INFO& k = Kinds()[w.kind];
    const int touches = Between(1, 6);
    for (int t = 0; t < touches; ++t) {
      BOX area = w.rect;
      if (!k.controls.empty() && Chance(75))
        area = k.controls[Below(int(k.controls.size()))].At(w.rect.left, w.rect.top);
      auto [x, y] = PointIn(area);
      if (TitleBar(w.rect).Has(x, y) && Chance(80)) continue;
      const int moves = Chance(30) ? Between(1, 5) : 0;
      Tap(x, y, moves, Chance(50) ? 4 : 30);
      if (Chance(20)) Tap(x, y, 0, 0);  // the same place again at once
    }
  }
  // A double press on a row of the picker's list: a directory opens, a file closes the picker.
  // Which one it is depends on the disk, so the picker is closed next by its Ok button, from a
  // place where a touch that finds the picker gone changes nothing: over the desktop, or over
  // the main window when that is next below the picker anyway.
  void DoublePressPicker() {
    const int top = int(stack.size()) - 1;
    const WINDOW_MODEL w = Top();
    const BOX ok = Kinds()[PICK].closers[0].At(w.rect.left, w.rect.top);
    for (int tries = 0; tries < 20; ++tries) {
      const auto [ox, oy] = PointIn(ok);
      if (TopAt(ox, oy) != top) continue;
      const int below = TopAt(ox, oy, 1);
      if (below >= 0 && !(stack[below].kind == MAIN && below == top - 1 && !OnOpener(ox, oy)))
        continue;
      const BOX rows = PICKER_ROWS.At(w.rect.left, w.rect.top);
      const int x = rows.left + Below(rows.Width());
      const int y = rows.top + ROW_HEIGHT * Below(rows.Height() / ROW_HEIGHT) + ROW_HEIGHT / 2;
      if (down) Lift();
      Touch(x, y);
      Lift();
      Touch(x, y, true);
      Lift();
      Wait(DOUBLE_PRESS_TICKS);
      stack.pop_back();
      Line("touch " + std::to_string(ox) + " " + std::to_string(oy));
      Line("lift");
      return;
    }
  }
  // A double press on one of the first three rows of the drive list (the two floppy drives and
  // the current drive are always listed): the drive is chosen and the list closes.
  void ChooseDrive() {
    const BOX rows = DRIVE_ROWS.At(Top().rect.left, Top().rect.top);
    const int x = rows.left + Below(rows.Width());
    const int y = rows.top + ROW_HEIGHT * Below(3) + ROW_HEIGHT / 2;
    if (down) Lift();
    Touch(x, y);
    Lift();
    Touch(x, y, true);
    Lift();
    stack.pop_back();
  }
  void DragWindow() {
    if (stack.size() < 2) return;
    const WINDOW_MODEL w = stack[1 + Below(int(stack.size()) - 1)];
    if (w.kind == MAIN || w.kind == DRIVES) return;
    const auto [x, y] = PointIn(TitleBar(w.rect));
    if (TopAt(x, y) < 0 || stack[TopAt(x, y)].id != w.id) return;
    if (down) Lift();
    Touch(x, y);
    const int moves = Between(1, 4);
    for (int m = 0; m < moves; ++m) {
      if (Chance(25)) {
        // Past an edge of the screen, and back in with the next move (or the lift).
        const int side = Below(4);
        const int nx = side == 0   ? -Between(1, 200)
                       : side == 1 ? SCREEN_WIDTH + Between(0, 200)
                                   : finger_x + Between(-60, 60);
        const int ny = side == 2   ? -Between(1, 200)
                       : side == 3 ? SCREEN_HEIGHT + Between(0, 200)
                                   : finger_y + Between(-60, 60);
        Touch(nx, ny);
        continue;
      }
      const auto [nx, ny] = Near(finger_x, finger_y, 120);
      Touch(nx, ny);
    }
    Lift();
    // The moved window and everything it uncovered must be what a repaint draws.
    Line("check", false);
  }
  // Loose lines anywhere: touches, moves, lifts and keys in no particular order.
  void Wild() {
    const int lines = Between(1, 8);
    for (int i = 0; i < lines; ++i) {
      const int what = Below(10);
      if (what < 5) {
        const auto [x, y] = down && Chance(60) ? Near(finger_x, finger_y, 40)
                                               : PointIn({0, 0, SCREEN_WIDTH, SCREEN_HEIGHT});
        Touch(x, y);
      } else if (what < 8) {
        Lift();
      } else {
        Key();
      }
    }
  }
  void Keys() {
    const int keys = Between(1, 10);
    for (int i = 0; i < keys; ++i) Key();
    if (Chance(20)) {
      std::string text;
      for (int i = Between(1, 12); i > 0; --i) text += KEY_CHARS[Below(int(sizeof KEY_CHARS) - 1)];
      Line("type " + text);
    }
  }

  // One gesture, by weights out of 1000. Opening and closing balance around a few windows open:
  // closing grows more likely with every window open.
  void Gesture() {
    const int samples = Samples();
    const int open = samples == 0 ? 1000 : samples < MODEL_SAMPLE_CAP ? 70 : 0;
    const int close = 30 * samples;
    int roll = Below(1000);
    // Aimed gestures start with the finger up, from where the windows have come to rest.
    if (roll < open + close + 400 && down) Lift();
    if ((roll -= open) < 0) {
      OpenSample();
    } else if ((roll -= close) < 0) {
      CloseOne();
    } else if ((roll -= 350) < 0) {
      if (Top().kind == MAIN) {
        CloseOne();
      } else if (Top().kind == PICK && Chance(10)) {
        DoublePressPicker();
      } else if (Top().kind == DRIVES && Chance(30)) {
        ChooseDrive();
      } else {
        WorkTop();
      }
    } else if ((roll -= 50) < 0) {
      DragWindow();
    } else if ((roll -= 130) < 0) {
      Wild();
    } else if ((roll -= 200) < 0) {
      Keys();
    } else if ((roll -= 5) < 0) {
      // Long enough for the screen saver; the next touch or key takes it away.
      if (down) Lift();
      Wait(SAVER_WAIT);
    } else {
      Wait(Between(1, 20));
    }
  }

  std::mt19937 random;
  CHUNK chunk;
  int chunk_number = 0;
  fs::path dump_dir;
  int since_dump = 0;
  std::vector<WINDOW_MODEL> stack;
  int next_id = 0;
  int ticks = 0, last_list_touch = 0;
  bool down = false, grab = false, unsure = false, dragging = false, press_on_drive = false;
  bool opening = false;
  int finger_x = 0, finger_y = 0;
  int drag_id = -1, drag_x = 0, drag_y = 0;
  BOX drag_rect{};
};

// ---- running the program -------------------------------------------------------------------

struct RUN {
  int status = -1;   // the exit status, or -1 when the program did not exit by itself
  std::string err;   // standard error
  long peak_kb = 0;  // the child's peak resident set
  double seconds = 0;
};

// Runs qordemo headless on a script from `home`, standard output discarded, standard error kept;
// `extra` switches go before MOUSE=ELO.
RUN RunProgram(const fs::path& home, const fs::path& script, const fs::path& err_file,
               const std::vector<std::string>& extra = {}) {
  RUN run;
  const std::string program = (BuildDir() / "qordemo").string();
  std::vector<std::string> args = {program, "-headless", "-script=" + script.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("MOUSE=ELO");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null < 0 || err < 0 || dup2(null, 1) < 0 || dup2(err, 2) < 0 || chdir(home.c_str()) != 0)
      _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0) return run;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(RUN_TIMEOUT_SECONDS)) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      run.err = "the run did not end within " + std::to_string(RUN_TIMEOUT_SECONDS) + " s\n";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_kb = usage.ru_maxrss;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.err += ReadText(err_file);
  return run;
}

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeScratchFolder("qor_soak");
    ASSERT_FALSE(dir.empty());
    // The program runs in a small directory of its own, so the file picker starts somewhere
    // known: the fonts, a text file and a directory with two more.
    home = dir / "home";
    fs::create_directories(home / "DOCS");
    for (const char* font : {"SYSTEM96.FNT", "SYSTEM64.FNT", "SYSTEM72.FNT"})
      fs::copy_file(BuildDir() / font, home / font);
    for (const char* file : {"README.TXT", "DOCS/A.TXT", "DOCS/B.TXT"})
      std::ofstream(home / file) << "soak\n";
  }
  void TearDown() override {
    if (HasFailure()) {
      std::printf("soak: scripts and dumps kept in %s\n", dir.c_str());
    } else {
      fs::remove_all(dir);
    }
  }
  fs::path dir, home;
};

// The script of a run cut short after its first `actions` actions: it holds every line of the
// full script, so the program keeps the same script in memory, but it quits early.
std::string CutShort(const std::string& script, int actions) {
  std::istringstream in(script);
  std::ostringstream out;
  std::string line;
  int seen = 0;
  while (std::getline(in, line)) {
    out << line << '\n';
    if (!line.empty() && line[0] != '#' && line.rfind("dump ", 0) != 0 && ++seen == actions)
      out << "quit\n";
  }
  return out.str();
}

TEST_F(SoakTest, RandomInputOverEveryWindowEndsCleanAndStaysBounded) {
  const int actions = EnvInt("QOR_SOAK_ACTIONS", DEFAULT_ACTIONS);
  const int chunk_size = EnvInt("QOR_SOAK_CHUNK", DEFAULT_CHUNK);
  const uint32_t seed = uint32_t(EnvInt("QOR_SOAK_SEED", int(DEFAULT_SEED)));
  ASSERT_TRUE(fs::exists(BuildDir() / "qordemo"));

  // What the program takes when it starts and ends at once: the yardstick for every run.
  std::ofstream(dir / "empty.script") << "# nothing\n";
  const RUN empty = RunProgram(home, dir / "empty.script", dir / "empty.err");
  ASSERT_EQ(empty.status, 0) << empty.err;
  ASSERT_EQ(empty.err, "");
  // The sanitizer's allocator shadows every byte and keeps freed blocks in quarantine (up to
  // 256 MB by default), so its bound is a loose one.
  const long margin_kb = UNDER_SANITIZER ? 384 * 1024 : 4 * 1024;

  SOAK_GENERATOR generator(seed);
  std::set<std::string> seen;
  int done = 0, max_windows = 0, runs = 0, dumps = 0, agreed = 0;
  long peak_kb = 0, growth_kb = -1;
  double seconds = 0;
  for (int number = 0; done < actions; ++number) {
    const CHUNK chunk = generator.Chunk(std::min(chunk_size, actions - done), dir, number);
    const std::string name = "soak_" + std::to_string(number);
    const fs::path script = dir / (name + ".script");
    const std::string header =
        "# soak, seed " + std::to_string(seed) + ", run " + std::to_string(number) + "\n";
    std::ofstream(script) << header << chunk.text;
    const RUN run = RunProgram(home, script, dir / (name + ".err"));
    ++runs;
    done += chunk.actions;
    seconds += run.seconds;
    peak_kb = std::max(peak_kb, run.peak_kb);
    ASSERT_EQ(run.status, 0) << script << "\n" << run.err;
    ASSERT_EQ(run.err, "") << script;
    for (size_t d = 0; d < chunk.dumps.size(); ++d) {
      const fs::path& file = chunk.dumps[d];
      // A missing dump means the run ended early.
      ASSERT_TRUE(fs::exists(file)) << file << " of " << script;
      const std::vector<std::string> classes = DumpWindowClasses(ParseDump(ReadText(file)));
      // The desktop and the screen saver's window are no part of the model.
      std::vector<std::string> modelled;
      for (const std::string& c : classes)
        if (c != "WINDOW" && c != "STARFIELD") modelled.push_back(c);
      ++dumps;
      agreed += modelled == chunk.expected[d];
      seen.insert(classes.begin(), classes.end());
      max_windows = std::max(max_windows, int(classes.size()));
      ASSERT_LE(int(classes.size()), MAX_WINDOWS) << file << " of " << script;
      ASSERT_NE(std::find(classes.begin(), classes.end(), "MAIN_WINDOW"), classes.end())
          << file << " of " << script;
    }
    EXPECT_LE(run.peak_kb, empty.peak_kb + margin_kb) << script;
    if (number == 0 && !UNDER_SANITIZER) {
      // Memory does not grow with the length of a run: the first tenth of this run, with the
      // same script held, peaks nearly as high as all of it.
      const fs::path cut = dir / (name + "_cut.script");
      std::ofstream(cut) << CutShort(header + chunk.text, chunk.actions / 10);
      const RUN first = RunProgram(home, cut, dir / (name + "_cut.err"));
      ASSERT_EQ(first.status, 0) << cut << "\n" << first.err;
      ASSERT_EQ(first.err, "") << cut;
      growth_kb = run.peak_kb - first.peak_kb;
      EXPECT_LE(growth_kb, GROWTH_KB) << script;
    }
    if (HasFailure()) return;
    for (const fs::path& file : chunk.dumps) fs::remove(file);
  }

  const std::string growth = UNDER_SANITIZER ? "not measured" : std::to_string(growth_kb) + " KB";
  std::printf(
      "soak: %d actions in %d runs, seed %u, %.1f s; windows at most %d; peak %ld KB, at the "
      "start %ld KB, growth over the first run %s\n",
      done, runs, seed, seconds, max_windows, peak_kb, empty.peak_kb, growth.c_str());
  std::string kinds;
  for (const std::string& cls : seen) kinds += " " + cls;
  std::printf("soak: windows seen:%s; the model foresaw %d of %d dumps\n", kinds.c_str(), agreed,
              dumps);
  RecordProperty("soak_actions", done);
  RecordProperty("soak_peak_kb", std::to_string(peak_kb));
  RecordProperty("soak_max_windows", max_windows);

  // The input reached every sample window.
  for (KIND s : SAMPLES) EXPECT_TRUE(seen.count(Kinds()[s].cls)) << Kinds()[s].cls << " never open";
}

// Random sessions over every window, the point of sale left out, replay exactly: each run is
// recorded, its recording replayed while recording again, and the replay must record the same
// script (a difference names the first step where it took in something else) and end in the same
// window stack and the same screen.
TEST_F(SoakTest, RecordedSessionsReplayExactly) {
  const int sessions = EnvInt("QOR_REPLAY_SESSIONS", REPLAY_SESSIONS);
  const uint32_t seed = uint32_t(EnvInt("QOR_SOAK_SEED", int(DEFAULT_SEED)));
  SOAK_GENERATOR generator(seed + 1000);
  for (int number = 0; number < sessions; ++number) {
    const CHUNK chunk = generator.Chunk(REPLAY_ACTIONS, dir, number);
    const std::string name = "session_" + std::to_string(number);
    const fs::path script = dir / (name + ".script");
    std::ofstream(script) << chunk.text;
    struct END {
      fs::path record, dump, shot;
      RUN run;
    } ends[2];
    for (int pass = 0; pass < 2; ++pass) {
      END& e = ends[pass];
      const std::string tag = name + "_" + std::to_string(pass);
      e.record = dir / (tag + ".rec");
      e.dump = dir / (tag + ".dump");
      e.shot = dir / (tag + ".png");
      const fs::path& input = pass == 0 ? script : ends[0].record;
      std::vector<std::string> extra = {"-record=" + e.record.string(), "-dump=" + e.dump.string(),
                                        "-shot=" + e.shot.string()};
      if (pass == 1) {
        // The recording names the time and date its replay starts from.
        const std::string clock = ReplayClock(ReadText(ends[0].record));
        ASSERT_FALSE(clock.empty()) << ends[0].record;
        extra.push_back(clock.substr(0, clock.find(' ')));
        extra.push_back(clock.substr(clock.find(' ') + 1));
      }
      e.run = RunProgram(home, input, dir / (tag + ".err"), extra);
      ASSERT_EQ(e.run.status, 0) << input << "\n" << e.run.err;
    }
    EXPECT_EQ(FirstDifference(ReadText(ends[0].record), ReadText(ends[1].record)), "")
        << script << ": the replay took in something else";
    EXPECT_EQ(FirstDifference(ReadText(ends[0].dump), ReadText(ends[1].dump)), "")
        << script << ": the window stacks differ";
    EXPECT_TRUE(ReadText(ends[1].shot) == ReadText(ends[0].shot))
        << script << ": the screens differ";
    if (HasFailure()) return;
    for (const fs::path& file : chunk.dumps) fs::remove(file);
  }
  RecordProperty("sessions", sessions);
}

}  // namespace
