/*
 * Wraps bytes in double quotes, escapes the quote and the backslash, and writes any other
 * unprintable byte as hex.
 */
#include "qor/platform/quote.h"

#include <cstdio>

namespace qor {

std::string Quote(std::string_view bytes) {
  std::string quoted = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (u >= 0x20 && u < 0x7F) {
      quoted += c;
    } else {
      // Four characters plus the terminator: for example, byte 0x0A becomes \x0A.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      quoted += hex;
    }
  }
  return quoted + "\"";
}

}  // namespace qor
