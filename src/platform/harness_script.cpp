// The key script of the headless harness: one event a line, `TIME ACTION [ARG]`, `#` starts a comment.
// A key is a name of the table below or a scan code; a lone digit is that digit's key ("1" is scan code 2),
// so scan codes are written with two digits or more ("01" is Esc).
#include <array>
#include <cctype>
#include <sstream>
#include <string_view>

#include "platform/harness_internal.h"

namespace {

// Turns the text of a key script into a list of events and translates between key names and scan
// codes. ParseScript takes the text a line at a time: the first word goes through ParseTime, the
// second picks the action, and the argument is checked as a key or a file name. Actions it doesn't
// know itself are offered to ParseRecordAction. The first bad line ends the parse with an empty
// list and a message. Nothing is kept between calls; the functions share only the constant key
// table.
struct KeyName {
  std::string_view name;
  int code;
};

// The names a script may give to keys, with their PC set-1 scan codes.
constexpr std::array<KeyName, 67> kKeyNames = {{
    {"Esc", 1},     {"Enter", 28},  {"Space", 57},  {"Tab", 15},     {"Up", 72},      {"Down", 80},
    {"Left", 75},   {"Right", 77},  {"Home", 71},   {"End", 79},     {"PgUp", 73},    {"PgDn", 81},
    {"Insert", 82}, {"Delete", 83}, {"RShift", 54}, {"LShift", 42},  {"Ctrl", 29},    {"Alt", 56},
    {"F1", 59},     {"F2", 60},     {"F3", 61},     {"F4", 62},      {"F5", 63},      {"F6", 64},
    {"F7", 65},     {"F8", 66},     {"F9", 67},     {"F10", 68},     {"Comma", 51},   {"Period", 52},
    {"Slash", 53},  {"A", 30},      {"B", 48},      {"C", 46},       {"D", 32},       {"E", 18},
    {"F", 33},      {"G", 34},      {"H", 35},      {"I", 23},       {"J", 36},       {"K", 37},
    {"L", 38},      {"M", 50},      {"N", 49},      {"O", 24},       {"P", 25},       {"Q", 16},
    {"R", 19},      {"S", 31},      {"T", 20},      {"U", 22},       {"V", 47},       {"W", 17},
    {"X", 45},      {"Y", 21},      {"Z", 44},      {"1", 2},        {"2", 3},        {"3", 4},
    {"4", 5},       {"5", 6},       {"6", 7},       {"7", 8},        {"8", 9},        {"9", 10},
    {"0", 11},
}};

constexpr int kLowestScanCode = 1;
constexpr int kHighestScanCode = 127;
constexpr int64_t kMostDigits = 12;  // keeps every time well inside 64 bits once in nanoseconds

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A run of decimal digits, at most kMostDigits of them; -1 otherwise.
int64_t Digits(std::string_view s) {
  // An empty run is refused too, so "f", "f3." and "ms" don't pass as zero.
  if (s.empty() || static_cast<int64_t>(s.size()) > kMostDigits) return -1;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Writes to `event` only when the whole word is good. "f12.3" gives frame 12, step 3; "250ms"
// gives 250000000 ns.
bool ParseTime(std::string_view word, ScriptEvent& event) {
  if (word.size() >= 2 && (word[0] == 'f' || word[0] == 'F')) {
    // f<N>, or f<N>.<W>: the W-th wait of frame N (frame 0 is the time before the first frame).
    const size_t point = word.find('.');
    const int64_t frame = Digits(word.substr(1, point == std::string_view::npos ? std::string_view::npos
                                                                                 : point - 1));
    const int64_t step = point == std::string_view::npos ? 0 : Digits(word.substr(point + 1));
    // Frame 0 is accepted only with a wait: "f0.2" passes, "f0" does not.
    if (frame < 0 || step < 0 || (frame == 0 && point == std::string_view::npos)) return false;
    event.atFrame = true;
    event.when = frame;
    event.step = step;
    return true;
  }
  if (word.size() >= 3 && SameWord(word.substr(word.size() - 2), "ms")) {
    const int64_t ms = Digits(word.substr(0, word.size() - 2));
    if (ms < 0) return false;
    event.atFrame = false;
    event.when = ms * kNsPerMs;
    return true;
  }
  return false;
}

// shot and state names become file names inside the dump folder: nothing that could leave it.
bool PlainFileName(std::string_view name) {
  // Refusing a leading dot rules out "." and ".."; the loop below refuses slashes, so "a..b" stays
  // a plain name.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

std::string ScriptKeyName(int scancode) {
  for (const KeyName& k : kKeyNames) {
    if (k.code == scancode) return std::string(k.name);
  }
  return scancode < 10 ? "0" + std::to_string(scancode) : std::to_string(scancode);
}

// Names are tried before numbers, ignoring case. So "1" gives 2 from the table, while "10" matches
// no name and gives scan code 10, the key named "9".
int ScriptKeyCode(const std::string& word) {
  for (const KeyName& k : kKeyNames) {
    if (SameWord(word, k.name)) return k.code;
  }
  if (word.size() < 2) return -1;
  const int64_t code = Digits(word);
  // The -1 of Digits also falls below the lowest code, so this one test refuses "x7", "00" and
  // "128" alike.
  if (code < kLowestScanCode || code > kHighestScanCode) return -1;
  return static_cast<int>(code);
}

bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& events,
                 std::string& error) {
  events.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  int part = 1;
  // Captures `number` by reference, so the message names the line being read. It empties `events`,
  // so a caller never gets half a script.
  auto fail = [&](const std::string& problem) {
    error = fileName + ":" + std::to_string(number) + ": " + problem;
    events.clear();
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    // Cutting the line here lets a comment follow an event. Blank and comment lines are skipped
    // below but still counted, so line numbers match the file.
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;

    // A fresh event for each line, so fields the action doesn't use keep their defaults.
    ScriptEvent event;
    event.line = number;
    if (!ParseTime(w[0], event)) return fail("bad time '" + w[0] + "' (f<N> from 1, f<N>.<W>, or <N>ms)");
    if (w.size() < 2) return fail("an action must follow the time");
    const std::string& action = w[1];
    // Counts the time and the action as well as the argument; quit lowers it to 2.
    size_t wanted = 3;
    if (SameWord(action, "down")) {
      event.action = ScriptAction::kDown;
    } else if (SameWord(action, "up")) {
      event.action = ScriptAction::kUp;
    } else if (SameWord(action, "tap")) {
      event.action = ScriptAction::kTap;
    } else if (SameWord(action, "shot")) {
      event.action = ScriptAction::kShot;
    } else if (SameWord(action, "state")) {
      event.action = ScriptAction::kState;
    } else if (SameWord(action, "quit")) {
      event.action = ScriptAction::kQuit;
      wanted = 2;
    } else {
      std::string problem;
      // False means the action is unknown there too; true with `problem` set means a known action
      // badly written. The words go over whole because the count checks below are skipped for
      // these lines.
      if (!ParseRecordAction(w, event, problem)) return fail("unknown action '" + action + "'");
      if (!problem.empty()) return fail(problem);
      event.part = part;
      // Raised after the event took its part: an exec line belongs to the part it ends, and the
      // lines after it to the next.
      if (event.action == ScriptAction::kExec) ++part;
      events.push_back(event);
      continue;
    }
    event.part = part;
    const bool keyAction = event.action == ScriptAction::kDown || event.action == ScriptAction::kUp ||
                           event.action == ScriptAction::kTap;
    if (w.size() < wanted) return fail("'" + action + "' needs " + (keyAction ? "a key" : "a name"));
    // w[wanted] is the first word too many: "f3 quit now" reports 'now'.
    if (w.size() > wanted) return fail("unexpected '" + w[wanted] + "' after '" + action + "'");
    if (keyAction) {
      event.key = ScriptKeyCode(w[2]);
      if (event.key < 0) return fail("unknown key '" + w[2] + "'");
    } else if (wanted == 3) {
      if (!PlainFileName(w[2])) return fail("bad name '" + w[2] + "' (letters, digits, _ - .)");
      event.name = w[2];
    }
    // Events stay in file order; they are not sorted by time here.
    events.push_back(event);
  }
  return true;
}
