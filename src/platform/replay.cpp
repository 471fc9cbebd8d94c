// Playing a recording back: the seed, the times of day and the sound device's answer it kept are given to the
// game again, and at each of its checkpoints the state (and the screen) must be what it was. The first that
// differs stops the run (exit code 3) with one line naming the frame and every value that differs.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/recorder.h"
#include "platform/run_steps.h"

namespace {

constexpr size_t kMostNamed = 16;  // values named in a report; the rest are counted

struct Recorded {
  bool hashed = false;
  int64_t value = 0;
};

struct Replay {
  bool recording = false;  // the part has an end: clocks and seeds come only from it
  std::deque<ScriptEvent> clocks;
  std::deque<ScriptEvent> audio;
  bool haveSeed = false;
  uint32_t seed = 0;
  std::deque<ScriptEvent> checks;  // check and screen lines in file order
  std::unordered_map<std::string, Recorded> table;  // every value as the recording's checks left it
  int64_t screen = 0;
  bool haveScreen = false;
  bool haveEnd = false;
  RunPoint end;
  bool haveExec = false;
  std::string exec;
  int64_t lastAgreed = -1;
  std::vector<StateValue> values;
};

Replay replay;

RunPoint PointOf(const ScriptEvent& e) { return {e.when, e.step}; }

std::string Where(const RunPoint& p) {
  return "frame " + std::to_string(p.frame) + (p.step > 0 ? " wait " + std::to_string(p.step) : "");
}

[[noreturn]] void Differs(const std::string& message) {
  // The dumps show the state the replay reached when it parted from the recording.
  HarnessWriteDumps();
  std::fprintf(stderr, "replay: %s\n", message.c_str());
  std::fflush(stderr);
  std::exit(kReplayDiffers);
}

std::string Hex(int64_t v, int digits) {
  char text[20];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(v));
  return text;
}

std::string Shown(bool hashed, int64_t v) { return hashed ? "~" + Hex(v & 0xffffffffLL, 8) : std::to_string(v); }

// A check line's values into the table.
void TakeCheck(const ScriptEvent& e) {
  size_t i = 0;
  const std::string& text = e.name;
  while (i < text.size()) {
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    const std::string word = text.substr(i, j - i);
    const size_t at = word.find_first_of("=~");
    Recorded r;
    r.hashed = word[at] == '~';
    r.value = r.hashed ? static_cast<int64_t>(std::strtoull(word.c_str() + at + 1, nullptr, 16))
                       : std::strtoll(word.c_str() + at + 1, nullptr, 10);
    replay.table[word.substr(0, at)] = r;
    i = j + 1;
  }
}

// The differences between the table (and the screen, when `screen`) and the run as it is now.
std::string Differences(bool screen) {
  CollectCheckValues(replay.values);
  std::string list;
  size_t named = 0;
  size_t more = 0;
  std::unordered_map<std::string, bool> seen;
  const auto add = [&](const std::string& item) {
    if (named == kMostNamed) {
      ++more;
      return;
    }
    list += (named > 0 ? ", " : "") + item;
    ++named;
  };
  for (const StateValue& v : replay.values) {
    auto it = replay.table.find(v.name);
    if (it == replay.table.end()) continue;  // a value the recording does not know is not checked
    seen[v.name] = true;
    if (it->second.hashed == v.hashed && it->second.value == v.value) continue;
    add(std::string(v.name) + " " + Shown(v.hashed, v.value) + " (recorded " +
        Shown(it->second.hashed, it->second.value) + ")");
  }
  for (const auto& [name, r] : replay.table) {
    if (!seen.count(name)) add(name + " (recorded " + Shown(r.hashed, r.value) + ", not in this program)");
  }
  if (screen && replay.haveScreen) {
    const auto now = static_cast<int64_t>(ScreenHash());
    if (now != replay.screen) add("the screen " + Hex(now, 16) + " (recorded " + Hex(replay.screen, 16) + ")");
  }
  if (more > 0) list += " and " + std::to_string(more) + " more";
  return list;
}

std::string LastAgreed() {
  return replay.lastAgreed < 0 ? "no check agreed before"
                               : "the last check that agreed was at frame " + std::to_string(replay.lastAgreed);
}

// The check and screen lines up to the point; when there were any, the run must agree with them.
void CheckUpTo(const RunPoint& p, bool final) {
  bool due = false;
  bool screen = false;
  while (!replay.checks.empty() && (final || PointOf(replay.checks.front()) <= p)) {
    const ScriptEvent& e = replay.checks.front();
    if (e.action == ScriptAction::kCheck) {
      TakeCheck(e);
    } else {
      replay.screen = e.number;
      replay.haveScreen = true;
      screen = true;
    }
    due = true;
    replay.checks.pop_front();
  }
  if (!due) return;
  const std::string list = Differences(screen);
  if (!list.empty()) {
    Differs((final ? "the end" : Where(p)) + " differs from the recording: " + list + "; " + LastAgreed());
  }
  replay.lastAgreed = p.frame;
}

}  // namespace

void ReplayTake(const ScriptEvent& e) {
  switch (e.action) {
    case ScriptAction::kSeed:
      replay.haveSeed = true;
      replay.seed = static_cast<uint32_t>(e.number);
      break;
    case ScriptAction::kClock: replay.clocks.push_back(e); break;
    case ScriptAction::kAudio: replay.audio.push_back(e); break;
    case ScriptAction::kCheck:
    case ScriptAction::kScreen: replay.checks.push_back(e); break;
    case ScriptAction::kEnd:
      replay.recording = true;
      replay.haveEnd = true;
      replay.end = PointOf(e);
      break;
    case ScriptAction::kExec:
      replay.haveExec = true;
      replay.exec = e.name;
      break;
    default: break;
  }
}

bool ReplayClock(float& seconds) {
  if (replay.clocks.empty()) {
    if (!replay.recording) return false;
    Differs(Where(CurrentRunPoint()) + " read the clock, and the recording has no more times of day");
  }
  const ScriptEvent e = replay.clocks.front();
  replay.clocks.pop_front();
  if (PointOf(e) != CurrentRunPoint()) {
    Differs(Where(CurrentRunPoint()) + " read the clock where the recording read it at " + Where(PointOf(e)) +
            "; " + LastAgreed());
  }
  seconds = e.seconds;
  return true;
}

bool ReplaySeed(uint32_t& seed) {
  if (!replay.haveSeed) return false;
  seed = replay.seed;
  return true;
}

bool ReplayAudio(bool& opened) {
  if (replay.audio.empty()) return false;
  opened = replay.audio.front().number != 0;
  replay.audio.pop_front();
  return true;
}

void ReplayFrameBegins(int64_t frame) { CheckUpTo({frame, 0}, false); }

void ReplayFinish() {
  if (!replay.recording) return;
  const RunPoint now = CurrentRunPoint();
  if (now != replay.end) {
    for (; !replay.checks.empty(); replay.checks.pop_front()) {
      const ScriptEvent& e = replay.checks.front();
      if (e.action == ScriptAction::kCheck) TakeCheck(e);
      if (e.action == ScriptAction::kScreen) {
        replay.screen = e.number;
        replay.haveScreen = true;
      }
    }
    const std::string list = Differences(true);
    Differs("the run ended at " + Where(now) + ", the recording at " + Where(replay.end) +
            (list.empty() ? "" : "; at the end " + list) + "; " + LastAgreed());
  }
  CheckUpTo(now, true);
}

void ReplayExec(const std::string& command) {
  if (!replay.recording && !replay.haveExec) return;
  if (!replay.haveExec) Differs(Where(CurrentRunPoint()) + " started " + command + ", the recording nothing");
  if (command != replay.exec) {
    Differs(Where(CurrentRunPoint()) + " started " + command + ", the recording " + replay.exec);
  }
}

bool ReplayExpectsExec() { return replay.haveExec; }

bool ReplayEndReached() { return replay.haveEnd && CurrentRunPoint() >= replay.end; }

void ReplayReset() { replay = Replay{}; }
