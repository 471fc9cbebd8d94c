// The lines a recording adds to the key script: `seed N`, `clock SECONDS`, `audio 0|1`, `check NAME=N
// NAME~HASH ...`, `screen HASH`, `end` and `exec PROGRAM [TAIL]`, each after its time like any other line.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/harness_internal.h"

namespace {

// One table serves both directions: RecordLine looks an action up in it, ParseRecordAction a word.
// A new action needs an entry here and a case in the switch below, or its line is turned away as
// unknown.
struct RecordActionName {
  std::string_view word;
  ScriptAction action;
};

constexpr RecordActionName kRecordActions[] = {
    {"seed", ScriptAction::kSeed},   {"clock", ScriptAction::kClock},   {"audio", ScriptAction::kAudio},
    {"check", ScriptAction::kCheck}, {"screen", ScriptAction::kScreen}, {"end", ScriptAction::kEnd},
    {"exec", ScriptAction::kExec},
};

// Stricter than strtoull, which would take a sign or leading blanks; the length limit bounds the
// number before it is converted.
bool AllDigits(std::string_view s, size_t most) {
  if (s.empty() || s.size() > most) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Lower-case digits only, at most 16 because they fill 64 bits: "1f" gives 1, then 1 * 16 + 15 =
// 31. A hash with its top bit set comes out negative with the same bits. On failure value is left
// alone.
bool HexNumber(std::string_view s, int64_t& value) {
  if (s.empty() || s.size() > 16) return false;
  uint64_t v = 0;
  for (char c : s) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<uint64_t>(d);
  }
  value = static_cast<int64_t>(v);
  return true;
}

// A checkpoint's word: NAME=NUMBER (a number, as it is) or NAME~HEX (the hash of something larger).
bool CheckWord(std::string_view w) {
  // The first separator ends the name, which may not be empty; TakeCheck splits the word at the
  // same place and relies on one being there.
  const size_t at = w.find_first_of("=~");
  if (at == 0 || at == std::string_view::npos) return false;
  const std::string_view value = w.substr(at + 1);
  if (w[at] == '~') {
    int64_t h = 0;
    return HexNumber(value, h);
  }
  // One minus is allowed; alone it leaves no digits and is refused.
  const std::string_view digits = !value.empty() && value[0] == '-' ? value.substr(1) : value;
  return AllDigits(digits, 19);
}

}  // namespace

bool RecordLine(ScriptAction action) {
  for (const RecordActionName& a : kRecordActions) {
    if (a.action == action) return true;
  }
  return false;
}

// False means the word is no recording action; a known action with bad values returns true with
// the reason in problem. The caller must pass at least the time and the action in w, and an empty
// problem, since count tests it.
bool ParseRecordAction(const std::vector<std::string>& w, ScriptEvent& event, std::string& problem) {
  const RecordActionName* found = nullptr;
  for (const RecordActionName& a : kRecordActions) {
    if (w[1] == a.word) found = &a;
  }
  if (found == nullptr) return false;
  event.action = found->action;
  const std::string& action = w[1];
  // wanted includes the time and the action word, so 3 means one value.
  const auto count = [&](size_t wanted) {
    if (w.size() < wanted) problem = "'" + action + "' needs a value";
    if (w.size() > wanted) problem = "unexpected '" + w[wanted] + "' after '" + action + "'";
    return problem.empty();
  };
  switch (event.action) {
    case ScriptAction::kSeed:
      if (!count(3)) return true;
      // Ten digits can still be too large: 4294967296 passes the first test and fails the second.
      if (!AllDigits(w[2], 10) || std::strtoull(w[2].c_str(), nullptr, 10) > 4294967295ULL) {
        problem = "bad seed '" + w[2] + "' (0 to 4294967295)";
      } else {
        event.number = static_cast<int64_t>(std::strtoull(w[2].c_str(), nullptr, 10));
      }
      return true;
    case ScriptAction::kClock: {
      if (!count(3)) return true;
      // Seconds since midnight as the game read them: digits, a point and more digits.
      const std::string& t = w[2];
      // Without a point substr takes the whole text. "12.5" is checked as "12" and "5"; "12."
      // fails for want of digits after the point.
      const size_t point = t.find('.');
      const bool shaped = AllDigits(t.substr(0, point), 5) &&
                          (point == std::string::npos || AllDigits(std::string_view(t).substr(point + 1), 12));
      const float v = shaped ? std::strtof(t.c_str(), nullptr) : -1.0f;
      // The range is tested after rounding to float, so 86399.999 becomes 86400 and is refused.
      if (!shaped || !(v >= 0.0f && v < 86400.0f)) {
        problem = "bad clock '" + t + "' (seconds from 0 to below 86400)";
      } else {
        event.seconds = v;
      }
      return true;
    }
    case ScriptAction::kAudio:
      if (!count(3)) return true;
      if (w[2] != "0" && w[2] != "1") problem = "bad audio '" + w[2] + "' (0 or 1)";
      event.number = w[2] == "1" ? 1 : 0;
      return true;
    case ScriptAction::kScreen:
      if (!count(3)) return true;
      if (!HexNumber(w[2], event.number)) problem = "bad screen hash '" + w[2] + "'";
      return true;
    case ScriptAction::kEnd:
      count(2);
      return true;
    case ScriptAction::kCheck:
    case ScriptAction::kExec:
      // A check without values says that nothing changed since the one before.
      if (w.size() < 3 && event.action == ScriptAction::kExec) {
        problem = "'exec' needs a program";
        return true;
      }
      for (size_t i = 2; i < w.size(); ++i) {
        if (event.action == ScriptAction::kCheck && !CheckWord(w[i])) {
          problem = "bad value '" + w[i] + "' (NAME=NUMBER or NAME~HASH)";
          return true;
        }
        // Single blanks, as TakeCheck splits a check's values and ReplayExec compares the command:
        // "brask.exe" and "NOSFX" become "brask.exe NOSFX".
        if (i > 2) event.name += ' ';
        event.name += w[i];
      }
      return true;
    default:
      return false;
  }
}
