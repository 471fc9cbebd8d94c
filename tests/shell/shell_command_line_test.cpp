// The two texts start-up reads: the command-line tail and the level warp of the harness.
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace {

TEST(ShellCommandLine, TrimsAndUpperCases) {
  const struct {
    const char* tail;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"nosfx", "NOSFX"},
      {" nosfx ", "NOSFX"},
      {"   NoSfX", "NOSFX"},
      {"nosfx x", "NOSFX X"},
      {"nosfx  x  ", "NOSFX  X"},    // blanks inside stay as they are
      {"\tnosfx", "\tNOSFX"},        // only blanks are skipped
      {"a-z{}`~0", "A-Z{}`~0"},      // only a to z change
      {"\xe4nosfx", "\xe4NOSFX"},    // letters outside ASCII are left alone
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseCommandLine(c.tail), c.expected) << '"' << c.tail << '"';
}

TEST(ShellWarp, AcceptsLevelAndPart) {
  const struct {
    const char* text;
    int level;
    int part;
  } cases[] = {{"1,1", 1, 1}, {"2,3", 2, 3}, {"10,20", 10, 20}, {"32767,1", 32767, 1}, {"007,02", 7, 2}};
  for (const auto& c : cases) {
    std::string reason;
    const auto target = ParseWarp(c.text, reason);
    ASSERT_TRUE(target.has_value()) << c.text << ": " << reason;
    EXPECT_EQ(target->level, c.level) << c.text;
    EXPECT_EQ(target->part, c.part) << c.text;
  }
}

TEST(ShellWarp, RefusesAnythingElseWithAReason) {
  const char* cases[] = {"",     "1",    "1,",   ",1",   "a,b",    "1,2,3",  "0,1",    "1,0",
                         "1,21", "-1,1", "1,-1", " 1,1", "1,1 ",   "32768,1", "99999999,1", "1;1"};
  for (const char* text : cases) {
    std::string reason;
    EXPECT_FALSE(ParseWarp(text, reason).has_value()) << '"' << text << '"';
    EXPECT_FALSE(reason.empty()) << '"' << text << '"';
  }
}

}  // namespace
