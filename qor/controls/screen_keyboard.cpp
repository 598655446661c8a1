#include "qor/controls/screen_keyboard.h"

#include <algorithm>
#include <cstring>

#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/kit/utf8.h"
#include "qor/platform/key_buffer.h"
#include "qor/window/group.h"

namespace qor {

namespace {

// A layout: its code (the caption of the key that switches layouts) and its letter rows, lower
// and upper case, keys separated by spaces.
struct SK_LAYOUT {
  const char* code;
  const char* lower[4];
  const char* upper[4];
};

// clang-format off
const SK_LAYOUT LAYOUTS[] = {
    {"EN", {"q w e r t y u i o p", "a s d f g h j k l", "z x c v b n m", nullptr},
           {"Q W E R T Y U I O P", "A S D F G H J K L", "Z X C V B N M", nullptr}},
    {"DE", {"q w e r t z u i o p ü", "a s d f g h j k l ö ä", "y x c v b n m ß", nullptr},
           {"Q W E R T Z U I O P Ü", "A S D F G H J K L Ö Ä", "Y X C V B N M ß", nullptr}},
    {"FR", {"a z e r t y u i o p", "q s d f g h j k l m", "w x c v b n é è ç", nullptr},
           {"A Z E R T Y U I O P", "Q S D F G H J K L M", "W X C V B N É È Ç", nullptr}},
    {"PL", {"q w e r t y u i o p", "a s d f g h j k l", "z x c v b n m", "ą ć ę ł ń ó ś ź ż"},
           {"Q W E R T Y U I O P", "A S D F G H J K L", "Z X C V B N M", "Ą Ć Ę Ł Ń Ó Ś Ź Ż"}},
    {"EL", {"ς ε ρ τ υ θ ι ο π", "α σ δ φ γ η ξ κ λ", "ζ χ ψ ω β ν μ", nullptr},
           {"Σ Ε Ρ Τ Υ Θ Ι Ο Π", "Α Σ Δ Φ Γ Η Ξ Κ Λ", "Ζ Χ Ψ Ω Β Ν Μ", nullptr}},
    {"RU", {"й ц у к е н г ш щ з х", "ф ы в а п р о л д ж э", "я ч с м и т ь б ю", nullptr},
           {"Й Ц У К Е Н Г Ш Щ З Х", "Ф Ы В А П Р О Л Д Ж Э", "Я Ч С М И Т Ь Б Ю", nullptr}},
};

// The accented forms a long press on a letter offers.
const std::pair<const char*, const char*> ACCENTS[] = {
    {"a", "à á â ä ã å ą æ"}, {"A", "À Á Â Ä Ã Å Ą Æ"}, {"c", "ç ć č"}, {"C", "Ç Ć Č"},
    {"e", "é è ê ë ę ě"},     {"E", "É È Ê Ë Ę Ě"},     {"i", "î ï í ì"}, {"I", "Î Ï Í Ì"},
    {"l", "ł"},               {"L", "Ł"},               {"n", "ñ ń ň"}, {"N", "Ñ Ń Ň"},
    {"o", "ó ô ö ò õ ø ő"},   {"O", "Ó Ô Ö Ò Õ Ø Ő"},   {"s", "ś š ß"}, {"S", "Ś Š"},
    {"u", "ú ù û ü ů ű"},     {"U", "Ú Ù Û Ü Ů Ű"},     {"y", "ý ÿ"},   {"Y", "Ý Ÿ"},
    {"z", "ź ż ž"},           {"Z", "Ź Ż Ž"},
    {"α", "ά"}, {"Α", "Ά"}, {"ε", "έ"}, {"Ε", "Έ"}, {"η", "ή"}, {"Η", "Ή"},
    {"ι", "ί ϊ ΐ"}, {"Ι", "Ί Ϊ"}, {"ο", "ό"}, {"Ο", "Ό"}, {"υ", "ύ ϋ ΰ"}, {"Υ", "Ύ Ϋ"},
    {"ω", "ώ"}, {"Ω", "Ώ"}, {"е", "ё"}, {"Е", "Ё"}, {"ь", "ъ"}, {"Ь", "Ъ"},
};

const char* const SYMBOL_ROWS[] = {"1 2 3 4 5 6 7 8 9 0", "@ # € % & * - + ( )",
                                   "! \" ' : ; / ? , . _"};
const char* const NUMBER_ROWS[] = {"7 8 9", "4 5 6", "1 2 3", "- 0 ."};
// clang-format on

// The captions of the keys that do something other than type themselves.
constexpr const char* K_SHIFT = "Shift";
constexpr const char* K_CAPS = "Caps";
constexpr const char* K_SYMBOLS = "?123";
constexpr const char* K_LETTERS = "ABC";
constexpr const char* K_SPACE = "Space";
constexpr const char* K_BACK = "Back";
constexpr const char* K_ENTER = "Enter";
constexpr const char* K_HIDE = "Hide";

constexpr uint16_t KEY_STYLE = WF_VISIBLE | WF_SENSITIVE | WF_OPAQUE | WF_BORDER_RAISED |
                               SEL_BUTTON1 | OF_AUTO_DELETE | OF_OWN_TEXT;

std::vector<std::string> Split(const char* row) {
  std::vector<std::string> keys;
  std::string key;
  for (const char* p = row; *p; ++p) {
    if (*p == ' ') {
      if (!key.empty()) keys.push_back(key);
      key.clear();
    } else {
      key += *p;
    }
  }
  if (!key.empty()) keys.push_back(key);
  return keys;
}

const char* AccentsOf(const std::string& letter) {
  for (const auto& [base, forms] : ACCENTS)
    if (letter == base) return forms;
  return nullptr;
}

// Whether a window is on the kernel's stack.
bool IsOpen(WINDOW* window) {
  if (!the_kernel || !window) return false;
  for (int16_t i = 0; i < the_kernel->windows.Count(); ++i)
    if (the_kernel->windows.At(i) == window) return true;
  return false;
}

bool IsTextField(const FIELD* field) {
  return field && field->kind == FIELD_TEXT;
}

// Every field of a group, in the order of its children, into `out`.
void CollectFields(GROUP* group, std::vector<FIELD*>& out) {
  for (int16_t i = 0; i < group->children.Count(); ++i) {
    WINDOW_OBJECT* child = group->children.At(i);
    if (auto* field = dynamic_cast<FIELD*>(child)) {
      if ((field->flags & WF_VISIBLE) && (field->flags & WF_SENSITIVE)) out.push_back(field);
    } else if (auto* inner = dynamic_cast<GROUP*>(child)) {
      CollectFields(inner, out);
    }
  }
}

}  // namespace

// ---- SCREEN_KEY ----

SCREEN_KEY::SCREEN_KEY(SCREEN_KEYBOARD* owner, const gRECT& rect, const std::string& caption,
                       int16_t font, uint16_t scheme_id)
    : COMBO_BUTTON(rect, scheme_id, caption.c_str(), font, KEY_STYLE, 0, 0), keyboard(owner) {}

int16_t SCREEN_KEY::HandleEvent(EVENT& event) {
  const bool was_pressed = pressed != 0;
  if (event.code == EV_POINTER_BUTTON && event.value == 1 && !was_pressed) holds = 0;
  const int16_t result = COMBO_BUTTON::HandleEvent(event);
  if (event.code == EV_POINTER_HOLD && pressed) {
    ++holds;
    keyboard->Held(this);
  } else if (event.code == EV_POINTER_BUTTON && event.value == 0 && was_pressed &&
             HitTest(event.x, event.y)) {
    // A key types when the finger lifts on it: a finger that slides off types nothing.
    keyboard->Tap(this);
  }
  return result;
}

// ---- SCREEN_KEYBOARD ----

SCREEN_KEYBOARD::SCREEN_KEYBOARD(int16_t font_number, uint16_t scheme, uint16_t back,
                                 int16_t small_font_number)
    : EVENT_DEVICE(ID_SCREEN_KEYBOARD),
      font(font_number),
      small_font(small_font_number < 0 ? font_number : small_font_number),
      scheme_id(scheme),
      back_scheme(back) {
  type_id = ID_SCREEN_KEYBOARD;
  flags = DF_ENABLED | DF_ALWAYS | OF_AUTO_DELETE;
}

SCREEN_KEYBOARD::~SCREEN_KEYBOARD() {
  // The kernel closes its windows, the keyboard's among them, before it deletes the devices.
  field_watch.target = nullptr;
}

int16_t SCREEN_KEYBOARD::LayoutCount() {
  return int16_t(sizeof LAYOUTS / sizeof LAYOUTS[0]);
}

void SCREEN_KEYBOARD::SetLayout(int16_t index) {
  if (index < 0 || index >= LayoutCount()) return;
  layout = index;
  if (window) rebuild = true;
}

bool SCREEN_KEYBOARD::TargetAlive() const {
  FIELD* field = Target();
  return field && field->window && the_kernel && IsOpen(field->window);
}

int16_t SCREEN_KEYBOARD::Poll() {
  if (!the_kernel) return POLL_NOTHING;
  // The keyboard's own window may have been closed by someone else (the kernel's end).
  if (window && !IsOpen(window)) {
    window = nullptr;
    moved = nullptr;
  }
  if (FIELD* touched = field_watch.touched) {
    field_watch.touched = nullptr;
    Show(touched);
    return POLL_ACTIVITY;
  }
  if (window && (hide || !TargetAlive())) {
    Hide();
    return POLL_ACTIVITY;
  }
  if (window && rebuild) {
    Rebuild();
    return POLL_ACTIVITY;
  }
  return POLL_NOTHING;
}

void SCREEN_KEYBOARD::Show(FIELD* field) {
  if (!field || !field->window || !the_kernel || !the_display) return;
  if (field->window == window) return;
  const bool other_window = Target() && Target()->window != field->window;
  field_watch.target = field;
  page = IsTextField(field) ? SK_PAGE::LETTERS : SK_PAGE::NUMBERS;
  shift = false;
  accents_of.clear();
  if (other_window) RestoreTargetWindow();
  Rebuild();
}

void SCREEN_KEYBOARD::Hide() {
  hide = rebuild = false;
  if (window && the_kernel && IsOpen(window)) the_kernel->CloseWindow(window);
  window = nullptr;
  RestoreTargetWindow();
  field_watch.target = nullptr;
}

// The keys for the page, in a new window at the bottom of the screen, above every other; the
// field keeps its caret where it was.
void SCREEN_KEYBOARD::Rebuild() {
  rebuild = false;
  FIELD* field = Target();
  if (window && IsOpen(window)) the_kernel->CloseWindow(window);
  window = nullptr;
  if (!TargetAlive()) return;
  const int16_t column = field->column;
  Build();
  MoveTargetWindow();
  // Opening the keyboard took the top from the field's window, and the caret with it.
  EVENT focus;
  focus.code = EV_FOCUS;
  field->HandleEvent(focus);
  field->column = std::clamp<int16_t>(column, 0, field->text_length);
  field->DrawCaption();
}

void SCREEN_KEYBOARD::AddRow(const std::vector<std::string>& keys, int16_t top, int16_t w,
                             int16_t h, const std::vector<int16_t>& widths) {
  int16_t total = 0;
  for (size_t i = 0; i < keys.size(); ++i)
    total = int16_t(total + (i < widths.size() ? widths[i] : 1) * w);
  int16_t x = int16_t((window->rect.Width() - total) / 2);
  for (size_t i = 0; i < keys.size(); ++i) {
    const int16_t kw = int16_t((i < widths.size() ? widths[i] : 1) * w);
    // A caption too wide for its key in the keyboard's font takes the smaller one.
    the_display->SetFont(font);
    const int16_t f = the_display->TextWidth(keys[i].c_str()) > kw - 8 ? small_font : font;
    window->Add(new SCREEN_KEY(this, gRECT{x, top, int16_t(x + kw), int16_t(top + h)}, keys[i], f,
                               scheme_id));
    x = int16_t(x + kw);
  }
}

void SCREEN_KEYBOARD::Build() {
  const gRECT screen = the_display->screen;
  const int16_t sw = screen.Width(), sh = screen.Height();
  // 40 pixels at 480 rows, more on taller screens; as wide as eleven keys across allow.
  key_h = std::max<int16_t>(SCREEN_KEY_MIN, int16_t(sh / 12));
  // Every row has at most eleven keys' width (the layouts are made so).
  key_w = std::max<int16_t>(SCREEN_KEY_MIN,
                            std::min<int16_t>(int16_t(sw / 11), int16_t(key_h * 3 / 2)));
  const SK_LAYOUT& l = LAYOUTS[layout];
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<int16_t>> widths;
  const bool upper = shift != caps;
  switch (page) {
    case SK_PAGE::LETTERS:
    case SK_PAGE::ACCENTS: {
      const char* const* letters = upper ? l.upper : l.lower;
      if (page == SK_PAGE::ACCENTS) {
        std::vector<std::string> accents =
            Split(AccentsOf(accents_of) ? AccentsOf(accents_of) : "");
        accents.push_back(K_LETTERS);
        rows.push_back(accents);
      }
      for (int r = 0; r < 4 && letters[r]; ++r) rows.push_back(Split(letters[r]));
      // Shift before the last letter row, Back space after it.
      const size_t last = rows.size() - (l.lower[3] ? 2 : 1);
      rows[last].insert(rows[last].begin(), caps ? K_CAPS : K_SHIFT);
      rows[last].push_back(K_BACK);
      rows.push_back({K_SYMBOLS, caps ? K_SHIFT : K_CAPS, l.code, K_SPACE, K_ENTER, K_HIDE});
      widths.assign(rows.size(), {});
      widths[last] = {std::vector<int16_t>(rows[last].size(), 1)};
      widths.back() = {1, 1, 1, 4, 2, 1};
      break;
    }
    case SK_PAGE::SYMBOLS:
      for (const char* row : SYMBOL_ROWS) rows.push_back(Split(row));
      rows.back().push_back(K_BACK);
      rows.push_back({K_LETTERS, l.code, K_SPACE, K_ENTER, K_HIDE});
      widths.assign(rows.size(), {});
      widths.back() = {1, 1, 5, 2, 1};
      break;
    case SK_PAGE::NUMBERS:
      for (const char* row : NUMBER_ROWS) rows.push_back(Split(row));
      rows[0].push_back(K_BACK);
      rows[1].push_back(K_ENTER);
      rows[2].push_back(K_HIDE);
      widths.assign(rows.size(), {1, 1, 1, 2});
      break;
  }
  const int16_t height = int16_t(rows.size() * key_h + 8);
  window = new WINDOW(gRECT{0, int16_t(sh - height), sw, sh});
  window->flags = WF_VISIBLE | WF_SENSITIVE | OF_AUTO_DELETE;
  window->SetCanvas(new CANVAS(back_scheme));
  for (size_t r = 0; r < rows.size(); ++r)
    AddRow(rows[r], int16_t(4 + r * key_h), key_w, key_h, widths[r]);
  the_kernel->OpenWindow(window);
}

// The field's window moves up just far enough for the field to show above the keyboard (never
// past the screen's top), and back when the keyboard hides.
void SCREEN_KEYBOARD::MoveTargetWindow() {
  FIELD* field = Target();
  if (!window || !field || !field->window) return;
  WINDOW* w = field->window;
  if (moved && moved != w) RestoreTargetWindow();
  const int16_t over = int16_t(field->rect.bottom + 4 - window->rect.top);
  if (over <= 0) return;
  const int16_t dy = std::min<int16_t>(over, w->rect.top);
  if (dy <= 0) return;
  the_kernel->MoveWindow(w, 0, int16_t(-dy));
  moved = w;
  moved_by = int16_t(moved_by + dy);
}

void SCREEN_KEYBOARD::RestoreTargetWindow() {
  if (moved && the_kernel && IsOpen(moved) && moved_by) the_kernel->MoveWindow(moved, 0, moved_by);
  moved = nullptr;
  moved_by = 0;
}

void SCREEN_KEYBOARD::Type(char32_t character, uint16_t key_word) {
  FIELD* field = Target();
  if (!field) return;
  EVENT event;
  event.code = EV_KEY;
  event.value = int16_t(key_word);
  event.x = int16_t(key_word & 0xFF00);
  event.y = int16_t(key_word & 0x00FF);
  event.aux = event.y >= 'a' && event.y <= 'z' ? int16_t(event.y - 'a' + 'A') : event.y;
  event.character = character;
  field->HandleEvent(event);
}

void SCREEN_KEYBOARD::TypeText(const std::string& text) {
  char32_t code;
  Utf8Decode(text.data(), text.size(), code);
  Type(code, code < 0x80 ? KeyWordForChar(char(code)) : 0);
}

void SCREEN_KEYBOARD::Enter() {
  FIELD* field = Target();
  if (!field || !field->window) return;
  std::vector<FIELD*> fields;
  CollectFields(field->window, fields);
  const auto at = std::find(fields.begin(), fields.end(), field);
  if (at != fields.end() && at + 1 != fields.end()) {
    FIELD* next = *(at + 1);
    if (GROUP* group = next->parent) {
      EVENT unfocus, gain;
      unfocus.code = EV_UNFOCUS;
      gain.code = EV_FOCUS;
      WINDOW_OBJECT* old = group->focus;
      group->focus = next;
      if (old && old != next) old->HandleEvent(unfocus);
      next->HandleEvent(gain);
    }
    field_watch.target = next;
    page = IsTextField(next) ? SK_PAGE::LETTERS : SK_PAGE::NUMBERS;
    rebuild = true;
    return;
  }
  // After the last field: Enter is the window's, as a keyboard's would be.
  EVENT enter;
  enter.code = EV_KEY;
  enter.value = int16_t(KEY_ENTER);
  enter.x = int16_t(KEY_ENTER & 0xFF00);
  enter.y = 13;
  enter.aux = 13;
  enter.character = 13;
  hide = true;
  field->window->HandleEvent(enter);
}

void SCREEN_KEYBOARD::Tap(SCREEN_KEY* key) {
  if (!key || !key->text) return;
  const std::string caption = key->text;
  if (caption == K_SHIFT) {
    if (caps)
      caps = false;
    else
      shift = !shift;
    rebuild = true;
  } else if (caption == K_CAPS) {
    caps = !caps;
    shift = false;
    rebuild = true;
  } else if (caption == K_SYMBOLS) {
    page = SK_PAGE::SYMBOLS;
    rebuild = true;
  } else if (caption == K_LETTERS) {
    page = IsTextField(Target()) ? SK_PAGE::LETTERS : SK_PAGE::NUMBERS;
    rebuild = true;
  } else if (caption == K_SPACE) {
    Type(U' ', KeyWordForChar(' '));
  } else if (caption == K_BACK) {
    // The press typed it already when it was held; a quick tap types it here.
    if (key->holds == 0) Type(8, KEY_BACKSPACE);
  } else if (caption == K_ENTER) {
    Enter();
  } else if (caption == K_HIDE) {
    hide = true;
  } else if (caption == LAYOUTS[layout].code) {
    SetLayout(int16_t((layout + 1) % LayoutCount()));
  } else if (page == SK_PAGE::LETTERS && key->holds >= SCREEN_KEY_LONG && AccentsOf(caption)) {
    // A long press: the letter's accented forms, to choose from.
    accents_of = caption;
    page = SK_PAGE::ACCENTS;
    rebuild = true;
  } else {
    TypeText(caption);
    if (page == SK_PAGE::ACCENTS) {
      page = SK_PAGE::LETTERS;
      rebuild = true;
    }
    // Shift holds for one character.
    if (shift) {
      shift = false;
      rebuild = true;
    }
  }
}

void SCREEN_KEYBOARD::Held(SCREEN_KEY* key) {
  if (key && key->text && std::strcmp(key->text, K_BACK) == 0) Type(8, KEY_BACKSPACE);
}

}  // namespace qor
