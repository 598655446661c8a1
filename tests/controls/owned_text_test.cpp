#include "qor/controls/owned_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace qor;

namespace {

// An edit buffer keeps whole characters only, is zeroed past the text (room for typing), and
// always has its terminator, even when asked for no room at all.
TEST(OwnedTextTest, SizedCopyKeepsWholeCharactersAndItsTerminator) {
  struct Case {
    const char* source;
    size_t capacity;
    const char* want;
  };
  // clang-format off
  const Case cases[] = {
      {"abc",           8, "abc"},
      {"abc",           3, "ab"},
      {"\xC3\xA9t\xC3\xA9", 6, "\xC3\xA9t\xC3\xA9"},  // "été", 5 bytes
      {"\xC3\xA9t\xC3\xA9", 5, "\xC3\xA9t"},          // the last é would be split
      {"\xE2\x82\xAC", 3, ""},                        // "€" needs 3 bytes and the terminator
      {nullptr,         4, ""},
      {"abc",           0, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    char* copy = CopyText(c.source, c.capacity);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, c.want) << (c.source ? c.source : "(null)") << " in " << c.capacity;
    for (size_t i = std::strlen(copy); i < c.capacity; ++i) EXPECT_EQ(copy[i], 0) << i;
    delete[] copy;
  }
}

// A text kept by pointer stays the caller's; an owned one is a separate copy that a replacement
// frees, even when the replacement is the text itself.
TEST(OwnedTextTest, ReplaceCopiesBeforeItFrees) {
  std::string caller = "caller";
  const char* kept = KeepText(caller.c_str(), false);
  EXPECT_EQ(kept, caller.c_str());
  ReplaceText(kept, "other", false);
  EXPECT_STREQ(kept, "other");

  const char* owned = KeepText(caller.c_str(), true);
  ASSERT_NE(owned, caller.c_str());
  caller[0] = 'X';
  EXPECT_STREQ(owned, "caller");
  ReplaceText(owned, owned, true);
  EXPECT_STREQ(owned, "caller");
  ReplaceText(owned, nullptr, true);
  EXPECT_EQ(owned, nullptr);
  ReleaseText(owned, true);
  EXPECT_EQ(CopyText(nullptr), nullptr);
}

}  // namespace
