#pragma once
// The file picker: PICK_FILE lets the user choose a file by touch. From top to bottom it holds a
// "File:" caption, a one-line field with the file name or a wildcard pattern, a list of entries
// (the ancestors of the current directory, its subdirectories and its matching files) with a
// docked scroll bar, and a drive row: a label with the drive letter and volume label, and a
// button that opens PICK_DRIVE, a small modal window listing the drives. Every entry of both
// lists is a DIR_ITEM, one indented line of text.
//
// The picker reports each press on an entry to its parent before acting on it: EV_FILE_PICKED,
// EV_DIR_PICKED, EV_DIR_OPENED and EV_DRIVE_CHOSEN, with `window` referring to the entry's text.
// That text lives in the entry, so a parent that wants to keep it copies it at once.
//
// Every text the picker holds fits its buffers: entries whose full path would not fit are left
// out of the list, never cut into a different path.

#include <cstddef>
#include <cstdint>

#include "qor/controls/field.h"
#include "qor/controls/label.h"
#include "qor/controls/vlist.h"
#include "qor/window/window.h"

namespace qor {

constexpr int16_t DIR_KIND_DRIVE = 0;
constexpr int16_t DIR_KIND_DIRECTORY = 16;

// Buffer sizes, terminator included.
constexpr int16_t PICK_PATH_SIZE = 80;     // paths and entry texts: 79 characters
constexpr int16_t PICK_PATTERN_SIZE = 14;  // wildcard pattern: 12 characters are ever stored
constexpr int16_t PICK_PATTERN_MAX = 12;
constexpr int16_t PICK_NAME_SIZE = 23;  // the field's file name: 22 characters
constexpr int16_t PICK_NAME_MAX = 22;
constexpr int16_t PICK_DRIVE_TEXT_SIZE = 23;
// A list counts its items in 16 bits; a directory with more entries shows the first ones.
constexpr int16_t PICK_MAX_ENTRIES = 32767;

class DIR_ITEM : public WINDOW_OBJECT {
 public:
  // Copies at most 79 characters of the text.
  DIR_ITEM(uint16_t scheme_id, int16_t indent, int16_t kind, const char* text, int16_t font);
  // `name` points into the item's own text.
  DIR_ITEM(const DIR_ITEM&) = delete;
  DIR_ITEM& operator=(const DIR_ITEM&) = delete;

  int16_t HandleEvent(EVENT& event) override;
  void Draw() override;

  const char* ClassName() const override { return "DIR_ITEM"; }
  const char* DumpText() const override { return name; }

  int16_t indent;
  int16_t kind;  // DIR_KIND_DRIVE, DIR_KIND_DIRECTORY, or a file's attribute byte
  int16_t font;
  int16_t text_y = 0;
  int16_t highlight = 0;
  char text[PICK_PATH_SIZE];  // the full path, or the drive text: what the picker reports
  const char* name;           // the part of `text` that is shown
};

class PICK_FILE : public GROUP {
 public:
  // `rect` is in and out: its left and top place the picker in the parent's client area; the
  // constructor writes its right and bottom. A null or empty path means the current directory of
  // the current drive, all files; a path longer than 79 characters is taken as none.
  PICK_FILE(gRECT& rect, const char* path, uint16_t scheme_id, uint16_t style,
            uint16_t label_scheme, uint16_t label_style, uint16_t field_scheme,
            uint16_t field_style, uint16_t list_scheme, uint16_t list_style, uint16_t bar_scheme,
            uint16_t bar_style, uint16_t bar_button_scheme, uint16_t item_scheme, int16_t font,
            int16_t item_height);

  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "PICK_FILE"; }

  uint16_t list_scheme;
  uint16_t bar_scheme;
  uint16_t bar_button_scheme;
  uint16_t item_scheme;
  uint16_t list_style;
  uint16_t bar_style;
  int16_t item_height;
  int16_t font;
  FIELD* name_field = nullptr;
  LABEL* drive_label = nullptr;
  VLIST* list = nullptr;
  char path[PICK_PATH_SIZE] = "";
  char pattern[PICK_PATTERN_SIZE] = "";
  char file_name[PICK_NAME_SIZE] = "";
  char drive_text[PICK_DRIVE_TEXT_SIZE] = "";

 private:
  // Fills the list from `path` and `pattern`.
  void ReadDirectory();
  // After a change of directory or drive: a new list, with the field's wildcard as the pattern.
  void Refresh();
  // Appends an entry unless the list is full.
  void AddEntry(int16_t indent, int16_t kind, const char* text);
};

class PICK_DRIVE : public WINDOW {
 public:
  PICK_DRIVE(PICK_FILE* picker, uint16_t scheme_id, uint16_t flags, uint16_t list_scheme,
             uint16_t list_style, uint16_t bar_scheme, uint16_t bar_style,
             uint16_t bar_button_scheme, uint16_t item_scheme, int16_t font, int16_t item_height);

  int16_t HandleEvent(EVENT& event) override;

  const char* ClassName() const override { return "PICK_DRIVE"; }

  VLIST* list = nullptr;
  PICK_FILE* picker;
};

// Writes the volume label of a drive (a letter in either case, a number with 1 = A, or 0 for the
// current drive) into dest, which holds at least 12 characters. A drive without a label leaves
// dest untouched. Returns 1 when a label was written, else 0.
int16_t VolumeLabel(int16_t drive, char* dest);

// Writes `name` in place of whatever follows the last backslash of `path` (or its first ":", or
// else its start) into dest, which holds dest_size characters: "C:\WORK\" and "SRC" give
// "C:\WORK\SRC". Returns 1, or 0 with dest "" when the result would not fit.
int16_t JoinPath(const char* path, const char* name, char* dest, size_t dest_size = PICK_PATH_SIZE);

}  // namespace qor
