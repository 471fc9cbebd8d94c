// Reading key scripts: times, actions, key names and numbers, comments, and the one-line refusals.
#include <gtest/gtest.h>

#include "platform/harness_internal.h"

namespace {

// What a line should parse to. when is a frame number if atFrame is set and nanoseconds otherwise:
// f120 gives 120, 2500ms gives 2500 * kNsPerMs. key is 0 for actions that take no key.
struct GoodLine {
  const char* line;
  bool atFrame;
  int64_t when;
  ScriptAction action;
  int key;
  const char* name;
};

TEST(MachineScript, ReadsEachKindOfLine) {
  const GoodLine cases[] = {
      {"f1 down Up", true, 1, ScriptAction::kDown, 72, ""},
      {"f120 up Down", true, 120, ScriptAction::kUp, 80, ""},
      {"0ms tap Esc", false, 0, ScriptAction::kTap, 1, ""},
      {"2500ms down RShift", false, 2500 * kNsPerMs, ScriptAction::kDown, 54, ""},
      {"  f7   tap   Space  ", true, 7, ScriptAction::kTap, 57, ""},
      {"f3 down 29", true, 3, ScriptAction::kDown, 29, ""},   // scan code by number
      {"f3 down 05", true, 3, ScriptAction::kDown, 5, ""},    // two digits: a scan code
      {"f3 down 1", true, 3, ScriptAction::kDown, 2, ""},     // one digit: that digit's key
      {"f3 down 0", true, 3, ScriptAction::kDown, 11, ""},
      {"f9 shot hall-1", true, 9, ScriptAction::kShot, 0, "hall-1"},
      {"40ms state after_door", false, 40 * kNsPerMs, ScriptAction::kState, 0, "after_door"},
      {"f30 quit", true, 30, ScriptAction::kQuit, 0, ""},
      {"f2 DOWN pgup # case does not matter", true, 2, ScriptAction::kDown, 73, ""},
  };
  for (const GoodLine& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    // Each line is passed without a newline at its end, so the last line of a script does not need
    // one.
    ASSERT_TRUE(ParseScript(c.line, "s.txt", events, error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    const ScriptEvent& e = events[0];
    EXPECT_EQ(e.atFrame, c.atFrame) << c.line;
    EXPECT_EQ(e.when, c.when) << c.line;
    EXPECT_EQ(e.action, c.action) << c.line;
    EXPECT_EQ(e.key, c.key) << c.line;
    EXPECT_EQ(e.name, c.name) << c.line;
  }
}

TEST(MachineScript, KeyNamesGiveTheirScanCodes) {
  const std::pair<const char*, int> names[] = {
      {"Esc", 1},     {"Enter", 28},  {"Space", 57},  {"Tab", 15},    {"Up", 72},     {"Down", 80},
      {"Left", 75},   {"Right", 77},  {"Home", 71},   {"End", 79},    {"PgUp", 73},   {"PgDn", 81},
      {"Insert", 82}, {"Delete", 83}, {"RShift", 54}, {"LShift", 42}, {"Ctrl", 29},   {"Alt", 56},
      {"F1", 59},     {"F5", 63},     {"F10", 68},    {"A", 30},      {"F", 33},      {"H", 35},
      {"R", 19},      {"W", 17},      {"Z", 44},      {"Q", 16},      {"M", 50},      {"1", 2},
      {"3", 4},       {"9", 10},      {"0", 11},      {"Comma", 51},  {"Period", 52}, {"Slash", 53},
      {"127", 127},   {"01", 1},
  };
  // A single digit names the key with that digit, while longer numbers are scan codes: "1" gives
  // 2, but "01" gives 1.
  for (const auto& [name, code] : names) EXPECT_EQ(ScriptKeyCode(name), code) << name;
  // Scan codes by number run from 1 to 127, so "00" and "128" are refused. F11 has no name here,
  // although PcScanCode maps that key to 87. -1 is the answer for an unknown key.
  for (const char* bad : {"F11", "Shift", "", "0x1C", "128", "00", "-3", "AA"}) {
    EXPECT_EQ(ScriptKeyCode(bad), -1) << bad;
  }
}

TEST(MachineScript, SkipsCommentsAndBlankLinesAndKeepsFileOrder) {
  const std::string text =
      "# a walk to the door\n"
      "\n"
      "f1 down Up   # forward\n"
      "   # nothing here\n"
      "f1 tap Space\n"
      "500ms up Up\n";
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript(text, "walk.txt", events, error)) << error;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].line, 3);
  EXPECT_EQ(events[0].action, ScriptAction::kDown);
  EXPECT_EQ(events[1].line, 5);
  EXPECT_EQ(events[1].action, ScriptAction::kTap);
  EXPECT_EQ(events[2].line, 6);
  EXPECT_EQ(events[2].when, 500 * kNsPerMs);
}

TEST(MachineScript, RefusesABadLineNamingFileAndLine) {
  // The number in "9999999999999ms" fits an int64_t, but times 1000000 it is about 1.0e19 ns,
  // above the limit of about 9.2e18, so it must be refused and not wrap round.
  const std::pair<const char*, const char*> cases[] = {
      {"f0 down Up", "s.txt:2: bad time 'f0' (f<N> from 1, f<N>.<W>, or <N>ms)"},
      {"10 down Up", "s.txt:2: bad time '10' (f<N> from 1, f<N>.<W>, or <N>ms)"},
      {"-5ms down Up", "s.txt:2: bad time '-5ms' (f<N> from 1, f<N>.<W>, or <N>ms)"},
      {"fx down Up", "s.txt:2: bad time 'fx' (f<N> from 1, f<N>.<W>, or <N>ms)"},
      {"f1", "s.txt:2: an action must follow the time"},
      {"f1 jump Up", "s.txt:2: unknown action 'jump'"},
      {"f1 down", "s.txt:2: 'down' needs a key"},
      {"f1 tap Shift", "s.txt:2: unknown key 'Shift'"},
      {"f1 up 200", "s.txt:2: unknown key '200'"},
      {"f1 down Up Down", "s.txt:2: unexpected 'Down' after 'down'"},
      {"f1 quit now", "s.txt:2: unexpected 'now' after 'quit'"},
      {"f1 shot", "s.txt:2: 'shot' needs a name"},
      {"f1 shot ../escape", "s.txt:2: bad name '../escape' (letters, digits, _ - .)"},
      {"f1 state a/b", "s.txt:2: bad name 'a/b' (letters, digits, _ - .)"},
      {"9999999999999ms down Up", "s.txt:2: bad time '9999999999999ms' (f<N> from 1, f<N>.<W>, or <N>ms)"},
  };
  for (const auto& [line, message] : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("f1 down Up\n") + line + "\nf3 up Up\n", "s.txt", events, error))
        << line;
    // The whole text is compared, so a change of wording in the parser has to be made in this
    // table too.
    EXPECT_EQ(error, message) << line;
    EXPECT_TRUE(events.empty()) << line;
  }
}

}  // namespace
