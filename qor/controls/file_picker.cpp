#include "qor/controls/file_picker.h"

#include <cstdio>
#include <cstring>

#include "qor/controls/combo_button.h"
#include "qor/controls/scroll_bar.h"
#include "qor/display/display_device.h"
#include "qor/kernel/kernel.h"
#include "qor/platform/directory.h"

namespace qor {

namespace {

// Search paths may run past a path's 79 characters by the pattern's length: they only
// go to the directory search, never into an entry.
constexpr size_t SEARCH_PATH_SIZE = PICK_PATH_SIZE + PICK_PATTERN_SIZE;

// Options of the lists' scroll bars: vertical, docked.
constexpr uint16_t PICK_BAR_OPTIONS = SB_VERTICAL | SB_ATTACH;
constexpr uint16_t DRIVE_BUTTON_STYLE = 0x1AE1;

// Copies when the text fits, else leaves dest alone. Returns 1 when copied.
int16_t CopyIfFits(char* dest, size_t dest_size, const char* text) {
  if (!text) return 0;
  const size_t length = strlen(text);
  if (length >= dest_size) return 0;
  memcpy(dest, text, length + 1);
  return 1;
}

bool HasWildcard(const char* text) {
  return strchr(text, '*') || strchr(text, '?');
}

// A pointer to a text travels in the event's `window` field.
WINDOW* TextRef(const char* text) {
  return reinterpret_cast<WINDOW*>(const_cast<char*>(text));
}
const char* RefText(WINDOW* window) {
  return reinterpret_cast<const char*>(window);
}

// "C: " followed by the drive's volume label, or by a second blank without one.
void DriveText(int16_t drive, char* dest) {
  snprintf(dest, PICK_DRIVE_TEXT_SIZE, "%c:  ", char('A' + drive - 1));
  VolumeLabel(drive, dest + 3);
}

}  // namespace

int16_t VolumeLabel(int16_t drive, char* dest) {
  if (!dest) return 0;
  char letter;
  if (drive == 0) {
    letter = char('A' + DosCurrentDrive() - 1);
  } else if (drive >= 1 && drive <= 26) {
    letter = char('A' + drive - 1);
  } else if ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) {
    letter = char(drive);
  } else {
    return 0;
  }
  char search_path[] = "A:\\*.*";
  search_path[0] = letter;
  DOS_SEARCH search;
  DOS_ENTRY entry;
  if (!search.FindFirst(search_path, DOS_ATTR_VOLUME, &entry)) return 0;
  // DOS keeps a label as an 8.3 name; the dot it places after the eighth character goes.
  size_t out = 0;
  for (size_t i = 0; entry.name[i] && out < size_t(DOS_LABEL_MAX); ++i) {
    if (i == 8 && strlen(entry.name) > 8) continue;
    dest[out++] = entry.name[i];
  }
  dest[out] = '\0';
  return 1;
}

int16_t JoinPath(const char* path, const char* name, char* dest, size_t dest_size) {
  if (!dest || dest_size == 0) return 0;
  if (!path) path = "";
  if (!name) name = "";
  size_t keep = 0;
  if (const char* slash = strrchr(path, '\\')) {
    keep = size_t(slash - path) + 1;
  } else if (const char* colon = strchr(path, ':')) {
    keep = size_t(colon - path) + 1;
  }
  const size_t length = strlen(name);
  if (keep + length >= dest_size) {
    dest[0] = '\0';
    return 0;
  }
  memmove(dest, path, keep);  // dest may be path itself
  memmove(dest + keep, name, length);
  dest[keep + length] = '\0';
  return 1;
}

// DIR_ITEM ----------------------------------------------------------------------------------

DIR_ITEM::DIR_ITEM(uint16_t scheme_id, int16_t indent, int16_t kind, const char* source,
                   int16_t font)
    : indent(indent), kind(kind), font(font) {
  scheme = the_kernel ? the_kernel->GetScheme(scheme_id) : nullptr;
  const size_t length = source ? strnlen(source, PICK_PATH_SIZE - 1) : 0;
  memcpy(text, source ? source : "", length);
  text[length] = '\0';

  // The shown part: a file's name, "\WORK" for an ancestor, "SRC\" for a subdirectory, "\" for
  // the root; a drive entry and a text without a backslash show whole.
  name = text;
  const char* last = strrchr(text, '\\');
  if (kind == DIR_KIND_DRIVE || !last) return;
  if (kind != DIR_KIND_DIRECTORY) {
    name = last + 1;
  } else if (last[1] != '\0') {
    name = last;
  } else {
    name = last;
    for (const char* p = last - 1; p > text; --p) {
      if (*p == '\\') {
        name = p + 1;
        break;
      }
    }
  }
}

int16_t DIR_ITEM::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
    case EV_SET_RECT: {
      const int16_t result = WINDOW_OBJECT::HandleEvent(event);
      the_display->SetFont(font);
      text_y = int16_t((rect.Height() - the_display->TextHeight(name)) / 2);
      return result;
    }
    case EV_DRAW:
    case EV_REDRAW:
      Draw();
      return 1;
    case EV_FOCUS:
    case EV_ITEM_SELECTED:
      highlight = 1;
      return 1;
    case EV_UNFOCUS:
      highlight = 0;
      return 1;
    default:
      return WINDOW_OBJECT::HandleEvent(event);
  }
}

void DIR_ITEM::Draw() {
  if (!name || !scheme) return;
  // No background: the list paints the row. A long name stops at the row's end instead of
  // running over the list's scroll bar.
  if (!the_display->PushClipIntersect(rect)) return;
  the_display->SetColor(int16_t(highlight ? scheme->fill : scheme->text));
  the_display->DrawText(int16_t(rect.left + indent + 4), int16_t(rect.top + text_y), name, font,
                        -1);
  the_display->PopClip();
}

// PICK_FILE ---------------------------------------------------------------------------------

PICK_FILE::PICK_FILE(gRECT& area, const char* start_path, uint16_t scheme_id, uint16_t style,
                     uint16_t label_scheme, uint16_t label_style, uint16_t field_scheme,
                     uint16_t field_style, uint16_t list_scheme_id, uint16_t list_style_word,
                     uint16_t bar_scheme_id, uint16_t bar_style_word, uint16_t bar_button_scheme_id,
                     uint16_t item_scheme_id, int16_t font_number, int16_t row_height)
    : list_scheme(list_scheme_id),
      bar_scheme(bar_scheme_id),
      bar_button_scheme(bar_button_scheme_id),
      item_scheme(item_scheme_id),
      list_style(list_style_word),
      bar_style(bar_style_word),
      item_height(row_height),
      font(font_number) {
  scheme = the_kernel->GetScheme(scheme_id);
  flags = style;
  if (item_height <= 0) item_height = the_kernel->control_height;

  // The path names the directory and, after its last backslash, the pattern; an empty name
  // stands for "*" and an empty extension for ".*".
  if (start_path) CopyIfFits(path, sizeof path, start_path);
  DOS_PATH_PARTS parts;
  DosSplitPath(path, &parts);
  char whole[2 * PICK_PATH_SIZE];
  snprintf(whole, sizeof whole, "%s%s", parts.name[0] ? parts.name : "*",
           parts.ext[0] ? parts.ext : ".*");
  // A name too long to be a pattern lists everything; the field still shows it when it fits.
  if (!CopyIfFits(pattern, PICK_PATTERN_MAX + 1, whole)) strcpy(pattern, "*.*");
  if (!CopyIfFits(file_name, sizeof file_name, whole)) strcpy(file_name, pattern);

  // Without a drive and a backslash the path is relative: the current directory takes its place.
  if (path[1] != ':' || !strchr(path, '\\')) {
    DosCurrentDirectory(0, path, sizeof path);
    const size_t length = strlen(path);
    if (length && path[length - 1] != '\\' && length + 1 < sizeof path) strcat(path, "\\");
    // The file part is only a reminder of the pattern; it goes when it does not fit.
    if (strlen(path) + strlen(pattern) < sizeof path) strcat(path, pattern);
  }

  if (path[1] == ':') {
    snprintf(drive_text, sizeof drive_text, "%c%c  ", path[0], path[1]);
  } else {
    snprintf(drive_text, sizeof drive_text, "%c:  ", char('A' + DosCurrentDrive() - 1));
  }
  VolumeLabel(drive_text[0], drive_text + 3);

  the_display->SetFont(font);
  const int16_t cw = the_display->char_width;
  const int16_t ch = the_display->char_height;
  const int16_t lh = int16_t(ch / 2 + ch + 2);

  Add(new LABEL(2, 2, label_scheme, "File:", font, 0, label_style));
  name_field = new FIELD(2, int16_t(lh + 2), field_scheme, file_name, font, PICK_NAME_MAX,
                         PICK_NAME_MAX + 1, nullptr, field_style);
  Add(name_field);

  const int16_t list_top = int16_t(2 * lh + 8);
  const gRECT list_rect{2, list_top, int16_t(24 * cw + 2), int16_t(list_top + 8 * item_height)};
  list = new VLIST(list_rect, list_scheme, uint16_t(list_style | SEL_TO_PARENT), -1, item_height);
  list->Add(new SCROLL_BAR(bar_scheme, bar_button_scheme, 0, 0, 0, PICK_BAR_OPTIONS, bar_style));
  Add(list);

  const int16_t row_top = int16_t(list_rect.bottom + 4);
  const gRECT label_rect{2, row_top, int16_t(list_rect.right - (the_kernel->control_height + 4)),
                         int16_t(row_top + the_kernel->control_width)};
  drive_label = new LABEL(label_rect, field_scheme, drive_text, font, field_style);
  Add(drive_label);

  const gRECT button_rect{int16_t(label_rect.right + 4), label_rect.top,
                          int16_t(label_rect.right + 4 + the_kernel->control_width),
                          label_rect.bottom};
  Add(new COMBO_BUTTON(button_rect, bar_button_scheme, ScrollArrowIcon(ARROW_DOWN),
                       DRIVE_BUTTON_STYLE, EV_DRIVE_BUTTON, 0));

  area.right = int16_t(area.left + button_rect.right + 4);
  area.bottom = int16_t(area.top + button_rect.bottom + 4);
  rect = area;
}

void PICK_FILE::AddEntry(int16_t indent, int16_t kind, const char* text) {
  const int16_t before = list->items.Count();
  if (before >= PICK_MAX_ENTRIES) return;
  auto* item = new DIR_ITEM(item_scheme, indent, kind, text, font);
  list->AddItem(item);
  // A list that could not take the entry leaves it to us.
  if (list->items.Count() == before) delete item;
}

void PICK_FILE::ReadDirectory() {
  // Ancestors: the text before each backslash, the first one kept (C:\, C:\WORK, C:\WORK\SRC).
  int16_t indent = 0;
  char text[PICK_PATH_SIZE];
  bool first = true;
  for (const char* p = path; *p; ++p) {
    if (*p != '\\') continue;
    const size_t length = size_t(p - path) + (first ? 1 : 0);
    memcpy(text, path, length);
    text[length] = '\0';
    first = false;
    AddEntry(indent, DIR_KIND_DIRECTORY, text);
    indent = int16_t(indent + 4);
  }

  DOS_SEARCH search;
  DOS_ENTRY entry;
  char search_path[SEARCH_PATH_SIZE];
  // Subdirectories, each with its closing backslash; one whose text would not fit is left out.
  if (JoinPath(path, "*.*", search_path, sizeof search_path)) {
    for (int16_t more = search.FindFirst(search_path, DOS_ATTR_DIRECTORY, &entry); more;
         more = search.FindNext(&entry)) {
      if (entry.attribute != DOS_ATTR_DIRECTORY || entry.name[0] == '.') continue;
      if (!JoinPath(path, entry.name, text, sizeof text - 1)) continue;
      strcat(text, "\\");
      AddEntry(indent, DIR_KIND_DIRECTORY, text);
    }
  }
  // Files matching the pattern.
  if (JoinPath(path, pattern, search_path, sizeof search_path)) {
    for (int16_t more = search.FindFirst(search_path, DOS_ATTR_ARCHIVE, &entry); more;
         more = search.FindNext(&entry)) {
      if (!JoinPath(path, entry.name, text, sizeof text)) continue;
      AddEntry(indent, entry.attribute, text);
    }
  }
}

void PICK_FILE::Refresh() {
  list->Clear();
  const size_t length = strlen(path);
  if ((length == 0 || path[length - 1] != '\\') && length + 1 < sizeof path) strcat(path, "\\");
  if (HasWildcard(file_name)) {
    const char* component = file_name;
    if (const char* slash = strrchr(file_name, '\\')) {
      component = slash + 1;
    } else if (const char* colon = strrchr(file_name, ':')) {
      component = colon + 1;
    }
    if (!CopyIfFits(pattern, PICK_PATTERN_MAX + 1, component)) strcpy(pattern, "*.*");
  }
  ReadDirectory();
}

int16_t PICK_FILE::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_ATTACH:
      // The list is read once, when the picker is first attached.
      if (!list->items.Count()) ReadDirectory();
      return GROUP::HandleEvent(event);

    case EV_ITEM_SELECTED: {
      if (event.source != list) return 1;
      auto* entry = dynamic_cast<DIR_ITEM*>(list->selected_item);
      if (!entry) return 1;
      if (entry->kind == DIR_KIND_DIRECTORY) {
        const bool open = event.value >= 2;
        event.code = open ? EV_DIR_OPENED : EV_DIR_PICKED;
        event.window = TextRef(entry->text);
        if (parent) parent->HandleEvent(event);
        if (!open) return 1;
        // Refresh deletes the entry: its text is copied first, and the event now refers to
        // the picker's own copy.
        CopyIfFits(path, sizeof path, entry->text);
        event.window = TextRef(path);
        Refresh();
        return GROUP::HandleEvent(event);
      }
      if (event.value == 1) {
        // A name the field cannot hold leaves the field empty rather than showing part of it.
        if (!CopyIfFits(file_name, sizeof file_name, entry->name)) file_name[0] = '\0';
        name_field->SetValue(file_name, nullptr);
      }
      event.code = EV_FILE_PICKED;
      event.window = TextRef(entry->text);
      if (parent) parent->HandleEvent(event);
      return 1;
    }

    case EV_DRIVE_CHOSEN: {
      if (parent) parent->HandleEvent(event);
      if (event.value < 1 || event.value > DOS_DRIVE_COUNT) return 1;
      // A drive that cannot be read gives its root, which lists nothing.
      DosCurrentDirectory(event.value, path, sizeof path);
      if (const char* chosen = RefText(event.window)) {
        CopyIfFits(drive_text, sizeof drive_text, chosen);
      }
      drive_label->SetText(drive_text, nullptr);
      Refresh();
      return GROUP::HandleEvent(event);
    }

    case EV_DRIVE_BUTTON:
      if (event.aux == 0) {
        auto* drives = new PICK_DRIVE(this, scheme ? scheme->id : 0, flags, list_scheme, list_style,
                                      bar_scheme, bar_style, bar_button_scheme, item_scheme, font,
                                      item_height);
        the_kernel->OpenWindowFrom(drives, &event.rect);
      }
      return 1;

    default:
      return GROUP::HandleEvent(event);
  }
}

// PICK_DRIVE --------------------------------------------------------------------------------

PICK_DRIVE::PICK_DRIVE(PICK_FILE* picker, uint16_t scheme_id, uint16_t window_flags,
                       uint16_t list_scheme, uint16_t list_style, uint16_t bar_scheme,
                       uint16_t bar_style, uint16_t bar_button_scheme, uint16_t item_scheme,
                       int16_t font, int16_t item_height)
    : picker(picker) {
  scheme = the_kernel->GetScheme(scheme_id);
  flags = uint16_t(window_flags | WF_MODAL);
  if (item_height <= 0) item_height = the_kernel->control_height;

  // Below the picker, or directly above it when that would leave the screen.
  const gRECT p = picker ? picker->rect : gRECT{0, 0, 0, 0};
  rect = {p.left, p.bottom, p.right, int16_t(p.bottom + 6 * item_height)};
  if (rect.bottom > the_display->screen.bottom) {
    const int16_t up = int16_t(rect.Height() + p.Height());
    rect = {rect.left, int16_t(rect.top - up), rect.right, int16_t(rect.bottom - up)};
  }

  list = new VLIST(gRECT{2, 2, int16_t(rect.Width() - 4), int16_t(rect.Height() - 4)}, list_scheme,
                   uint16_t(list_style | SEL_TO_PARENT), -1, item_height);
  list->Add(new SCROLL_BAR(bar_scheme, bar_button_scheme, 0, 0, 0, PICK_BAR_OPTIONS, bar_style));
  Add(list);

  // Floppy drives are listed without asking: asking would wait for a disk. The current drive's
  // entry is the selection, a floppy's too: the list would otherwise select its first entry
  // when it is attached, whichever drive is current.
  const int16_t current = DosCurrentDrive();
  for (int16_t drive = 1; drive <= 2; ++drive) {
    auto* item = new DIR_ITEM(item_scheme, 0, DIR_KIND_DRIVE,
                              drive == 1 ? "A: (floppy)" : "B: (floppy)", font);
    list->AddItem(item);
    if (drive == current) list->SelectItem(item);
  }
  for (int16_t drive = 3; drive <= DOS_DRIVE_COUNT; ++drive) {
    if (!DosFreeSpace(drive, nullptr)) continue;
    char text[PICK_DRIVE_TEXT_SIZE];
    DriveText(drive, text);
    auto* item = new DIR_ITEM(item_scheme, 0, DIR_KIND_DRIVE, text, font);
    list->AddItem(item);
    if (drive == current) list->SelectItem(item);
  }
}

int16_t PICK_DRIVE::HandleEvent(EVENT& event) {
  switch (event.code) {
    case EV_POINTER_BUTTON:
      if (!HitTest(event.x, event.y) && event.aux != 0) {
        // Closed first, the window lets the press go on to whatever lies under it.
        the_kernel->PostCloseWindow(this);
        the_kernel->PostEvent(event);
        return 1;
      }
      return WINDOW::HandleEvent(event);

    case EV_ITEM_SELECTED: {
      auto* entry = dynamic_cast<DIR_ITEM*>(list->selected_item);
      if (event.value == 2 && entry) {
        the_kernel->PostCloseWindow(this);
        event.code = EV_DRIVE_CHOSEN;
        event.window = TextRef(entry->text);
        event.value = int16_t(entry->text[0] - 64);
        if (picker) picker->HandleEvent(event);
      }
      return 1;
    }

    default:
      return WINDOW::HandleEvent(event);
  }
}

}  // namespace qor
