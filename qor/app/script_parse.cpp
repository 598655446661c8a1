#include "qor/app/script_parse.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "qor/kit/utf8.h"
#include "qor/platform/host_files.h"
#include "qor/platform/key_buffer.h"
#include "qor/platform/quote.h"

namespace qor {

namespace {

// The script's words are read in any case: the first `n` characters of two texts (all of them by
// default) compared without case, stopping where both end.
bool SameLetters(const char* a, const char* b, size_t n = SIZE_MAX) {
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    if (ca != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    if (ca == 0) return true;
  }
  return true;
}

struct KEY_NAME {
  const char* name;
  uint16_t key;
};
constexpr KEY_NAME KEY_NAMES[] = {
    {"Esc", KEY_ESC},        {"Enter", KEY_ENTER},   {"Backspace", KEY_BACKSPACE},
    {"Tab", KEY_TAB},        {"Left", KEY_LEFT},     {"Right", KEY_RIGHT},
    {"Up", KEY_UP},          {"Down", KEY_DOWN},     {"Home", KEY_HOME},
    {"End", KEY_END},        {"Insert", KEY_INSERT}, {"Delete", KEY_DELETE},
    {"PageUp", 0x4900},      {"PageDown", 0x5100},   {"Space", 0x3920},
    {"F1", KEY_F1},          {"F2", KEY_F1 + 0x100}, {"F3", KEY_F1 + 0x200},
    {"F4", KEY_F1 + 0x300},  {"F5", KEY_F1 + 0x400}, {"F6", KEY_F1 + 0x500},
    {"F7", KEY_F1 + 0x600},  {"F8", KEY_F1 + 0x700}, {"F9", KEY_F1 + 0x800},
    {"F10", KEY_F1 + 0x900},
};

constexpr const char* KEY_HELP =
    "a key is a character, Esc, Enter, Backspace, Tab, Left, Right, Up, Down, Home, End, Insert, "
    "Delete, PageUp, PageDown, Space, F1 to F10, or a key word such as 0x011B";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// A whole decimal number within [min, max].
bool ReadInteger(const std::string& word, int64_t min, int64_t max, int64_t& out) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = value;
  return true;
}

// The words after the command, with a trailing comment left out. `key #` names the key.
std::vector<std::string> Arguments(const std::vector<std::string>& words, bool first_literal) {
  std::vector<std::string> args;
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i][0] == '#' && !(first_literal && i == 1)) break;
    args.push_back(words[i]);
  }
  return args;
}

// The text between the quotes of `"TEXT"` at the start of `args`, left as written (escaped as
// the dump escapes it); only blanks or a comment may follow. False with the message.
bool ReadQuoted(const std::string& args, std::string& text, std::string& message) {
  size_t i = 1;
  while (i < args.size() && args[i] != '"') i += args[i] == '\\' ? 2 : 1;
  if (i >= args.size()) {
    message = "the text " + Quote(args) + " has no closing quote";
    return false;
  }
  text = args.substr(1, i - 1);
  const std::string after = Trim(args.substr(i + 1));
  if (!after.empty() && after[0] != '#') {
    message = "unexpected " + Quote(after) + " after the quoted text";
    return false;
  }
  if (text.empty()) {
    message = "the quoted text is empty";
    return false;
  }
  return true;
}

// A line as a command's parse function sees it.
struct SCRIPT_LINE {
  const std::string& text;        // the whole line, as written
  const std::string& name;        // the command word, as written
  std::vector<std::string> args;  // the words after it, a trailing comment left out
  const char* usage;              // the row's usage

  // The rest of the line after the command word and one blank, as written.
  std::string Rest() const {
    const size_t at = text.find_first_not_of(" \t");
    const size_t after = at + name.size();
    return after < text.size() ? text.substr(after + 1) : std::string();
  }

  // Exactly `count` arguments; false with the usage otherwise.
  bool Want(size_t count, const std::string& usage_text, std::string& message) const {
    if (args.size() < count) {
      message = "usage: " + usage_text;
      return false;
    }
    if (args.size() > count) {
      message = "unexpected " + Quote(args[count]) + " after " + name + "; usage: " + usage_text;
      return false;
    }
    return true;
  }
};

// Reads the arguments of `line` into `command`, whose op is the row's already; false with the
// message.
using PARSE_ARGUMENTS = bool (*)(const SCRIPT_LINE& line, SCRIPT_COMMAND& command,
                                 std::string& message);

bool ParseTouch(const SCRIPT_LINE& line, SCRIPT_COMMAND& command, std::string& message) {
  const std::string quoted = Trim(line.Rest());
  if (!quoted.empty() && quoted[0] == '"') {
    command.op = SCRIPT_OP::TOUCH_TEXT;
    return ReadQuoted(quoted, command.text, message);
  }
  // The usage names the command as it was written: touch or tap.
  const std::string usage = line.name + " X Y, or " + line.name + " \"TEXT\"";
  if (!line.Want(2, usage, message)) return false;
  int64_t v[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (!ReadInteger(line.args[i], INT16_MIN, INT16_MAX, v[i])) {
      message = Quote(line.args[i]) + " is not a coordinate (a whole number from -32768 to 32767)";
      return false;
    }
  }
  command.x = static_cast<int16_t>(v[0]);
  command.y = static_cast<int16_t>(v[1]);
  return true;
}

bool ParseRaw(const SCRIPT_LINE& line, SCRIPT_COMMAND& command, std::string& message) {
  if (!line.Want(2, line.usage, message)) return false;
  double v[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const std::string& arg = line.args[i];
    char* end = nullptr;
    v[i] = std::strtod(arg.c_str(), &end);
    if (end == arg.c_str() || *end != '\0' || !(v[i] >= -1.0 && v[i] <= 2.0)) {
      message = Quote(arg) + " is not a panel position (a number from 0 to 1)";
      return false;
    }
  }
  command.panel_x = v[0];
  command.panel_y = v[1];
  return true;
}

// lift, check and quit: the command alone.
bool ParseBare(const SCRIPT_LINE& line, SCRIPT_COMMAND&, std::string& message) {
  return line.Want(0, line.usage, message);
}

bool ParseKey(const SCRIPT_LINE& line, SCRIPT_COMMAND& command, std::string& message) {
  if (!line.Want(1, line.usage, message)) return false;
  if (!ParseKeyName(line.args[0], command.key, command.shift)) {
    message = Quote(line.args[0]) + " is not a key: " + KEY_HELP;
    return false;
  }
  return true;
}

// Any UTF-8 text: ASCII characters as the keys that type them, all others as characters.
bool CheckTypable(const std::string& t, std::string& message) {
  for (size_t at = 0; at < t.size();) {
    char32_t code;
    const size_t n = Utf8Decode(t.data() + at, t.size() - at, code);
    if (!Utf8IsValidAt(t.data() + at, t.size() - at)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(t[at]));
      message = std::string("the text is not UTF-8 at the byte ") + hex;
      return false;
    }
    if (code < 0x80 ? !KeyWordForChar(char(code)) : (code < 0xA0 || code == 0xFEFF)) {
      char hex[12];
      std::snprintf(hex, sizeof hex, "0x%02X", unsigned(code));
      message = std::string("no key types the character ") + hex;
      return false;
    }
    at += n;
  }
  return true;
}

bool ParseType(const SCRIPT_LINE& line, SCRIPT_COMMAND& command, std::string& message) {
  command.text = line.Rest();
  if (command.text.empty()) {
    message = std::string("usage: ") + line.usage;
    return false;
  }
  return CheckTypable(command.text, message);
}

bool ParseWait(const SCRIPT_LINE& line, SCRIPT_COMMAND& command, std::string& message) {
  if (!line.Want(1, line.usage, message)) return false;
  int64_t ticks = 0;
  if (!ReadInteger(line.args[0], 0, INT32_MAX, ticks)) {
    message = Quote(line.args[0]) + " is not a number of ticks (a whole number from 0 to " +
              std::to_string(INT32_MAX) + ")";
    return false;
  }
  command.ticks = static_cast<int32_t>(ticks);
  return true;
}

// shot and dump: the rest of the line, blanks around it left out, is the file.
bool ParseFile(const SCRIPT_LINE& line, SCRIPT_COMMAND& command, std::string& message) {
  command.text = Trim(line.Rest());
  if (command.text.empty()) {
    message = std::string("usage: ") + line.usage;
    return false;
  }
  return true;
}

struct COMMAND_ROW {
  const char* name;
  SCRIPT_OP op;
  const char* usage;   // touch and tap write theirs with the name as the line has it
  bool literal_first;  // its first argument is never a comment: `key #` names the key
  PARSE_ARGUMENTS parse;
};

// The commands, in the order the unknown-command message lists them. A new command is a row here
// and its parse function above.
// clang-format off
constexpr COMMAND_ROW COMMANDS[] = {
    {"touch", SCRIPT_OP::TOUCH, "",           false, ParseTouch},
    {"tap",   SCRIPT_OP::TOUCH, "",           false, ParseTouch},
    {"raw",   SCRIPT_OP::RAW,   "raw X Y",    false, ParseRaw},
    {"lift",  SCRIPT_OP::LIFT,  "lift",       false, ParseBare},
    {"key",   SCRIPT_OP::KEY,   "key NAME",   true,  ParseKey},
    {"type",  SCRIPT_OP::TYPE,  "type TEXT",  false, ParseType},
    {"wait",  SCRIPT_OP::WAIT,  "wait TICKS", false, ParseWait},
    {"shot",  SCRIPT_OP::SHOT,  "shot FILE",  false, ParseFile},
    {"dump",  SCRIPT_OP::DUMP,  "dump FILE",  false, ParseFile},
    {"check", SCRIPT_OP::CHECK, "check",      false, ParseBare},
    {"quit",  SCRIPT_OP::QUIT,  "quit",       false, ParseBare},
};
// clang-format on

const COMMAND_ROW* FindCommand(const std::string& name) {
  for (const COMMAND_ROW& row : COMMANDS)
    if (SameLetters(name.c_str(), row.name)) return &row;
  return nullptr;
}

// "touch, tap, ... and quit".
std::string CommandList() {
  std::string list;
  const size_t count = std::size(COMMANDS);
  for (size_t i = 0; i < count; ++i)
    list += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + std::string(COMMANDS[i].name);
  return list;
}

// One line into a command; false with the message (without its "script:LINE: ").
bool ParseLine(const std::string& text, SCRIPT_COMMAND& command, std::string& message) {
  const std::vector<std::string> words = Words(text);
  const std::string& name = words[0];
  const COMMAND_ROW* row = FindCommand(name);
  if (!row) {
    message = "unknown command " + Quote(name) + "; the commands are " + CommandList();
    return false;
  }
  command.op = row->op;
  const SCRIPT_LINE line{text, name, Arguments(words, row->literal_first), row->usage};
  return row->parse(line, command, message);
}

}  // namespace

uint16_t ShiftForChar(char ch) {
  static constexpr char SHIFTED[] = "~!@#$%^&*()_+{}|:\"<>?";
  if (ch >= 'A' && ch <= 'Z') return SHIFT_LEFT;
  if (ch != '\0' && std::strchr(SHIFTED, ch)) return SHIFT_LEFT;
  return 0;
}

bool ParseKeyName(const std::string& name, uint16_t& key, uint16_t& shift) {
  shift = 0;
  if (name.size() == 1) {
    key = KeyWordForChar(name[0]);
    shift = ShiftForChar(name[0]);
    return key != 0;
  }
  for (const KEY_NAME& k : KEY_NAMES) {
    if (SameLetters(name.c_str(), k.name)) {
      key = k.key;
      return true;
    }
  }
  if (name.size() > 2 && name.size() <= 6 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    unsigned value = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data() + 2, end, value, 16);
    if (ec == std::errc() && ptr == end && value != 0 && value <= 0xFFFF) {
      key = static_cast<uint16_t>(value);
      return true;
    }
  }
  return false;
}

std::string KeyName(uint16_t key) {
  for (const KEY_NAME& k : KEY_NAMES)
    if (k.key == key) return k.name;
  const char ch = static_cast<char>(key & 0xFF);
  if (ch > ' ' && ch < 0x7F && KeyWordForChar(ch) == key) return std::string(1, ch);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", key);
  return hex;
}

bool ParseScript(const std::string& text, std::vector<SCRIPT_COMMAND>& commands,
                 std::string& error) {
  commands.clear();
  size_t start = 0;
  for (int32_t line_number = 1; start <= text.size(); ++line_number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;

    SCRIPT_COMMAND command;
    command.line = line_number;
    std::string message;
    if (!ParseLine(line, command, message)) {
      error = "script:" + std::to_string(line_number) + ": " + message;
      commands.clear();
      return false;
    }
    // A tap is a touch and its lift.
    const bool tap = SameLetters(line.c_str() + first, "tap", 3);
    commands.push_back(std::move(command));
    if (tap) {
      SCRIPT_COMMAND lift;
      lift.op = SCRIPT_OP::LIFT;
      lift.line = line_number;
      commands.push_back(std::move(lift));
    }
  }
  return true;
}

bool LoadScript(const std::string& path, std::vector<SCRIPT_COMMAND>& commands,
                std::string& error) {
  std::string text;
  const int failure = HostReadFile(path, SCRIPT_MAX_BYTES, text);
  if (failure == EFBIG) {
    error = "script: " + Quote(path) + " is larger than " +
            std::to_string(SCRIPT_MAX_BYTES / (1024 * 1024)) + " MiB, the most a script may hold";
    return false;
  }
  if (failure != 0) {
    error = "script: cannot read " + Quote(path) + ": " + std::strerror(failure);
    return false;
  }
  return ParseScript(text, commands, error);
}

}  // namespace qor
