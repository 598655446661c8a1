#pragma once
// Quoting for messages: a name or a word that came from outside the program (a script line, a
// file name, a switch) is shown between double quotes with every byte that is not printable
// ASCII written as \xNN, so that a NUL cannot cut a message short and no escape sequence
// reaches the terminal. A double quote or backslash inside is written \" or \\.

#include <string>
#include <string_view>

namespace qor {

std::string Quote(std::string_view bytes);

}  // namespace qor
