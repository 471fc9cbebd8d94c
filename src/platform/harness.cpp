// The harness at run time: the script's events as the clock and the frames reach them, the frame count,
// scripted quits, and the shots and states written into the dump folder.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/harness.h"
#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/recorder.h"
#include "platform/run_steps.h"

namespace {

constexpr int64_t kDefaultLimitSeconds = 600;  // ten minutes of virtual time, then the run is stopped
constexpr int kPlentyOfEmsPages = 2048;
constexpr double kDefaultClock = 36000.0;      // ten in the morning
constexpr int64_t kDaySeconds = 86400;

struct Harness {
  bool started = false;
  bool headless = false;
  std::string scriptFile;
  std::multimap<int64_t, ScriptEvent> timed;   // pending, by virtual nanosecond (file order among equals)
  std::multimap<int64_t, ScriptEvent> framed;  // pending, by frame number
  int64_t framesWanted = 0;                    // BRASK_FRAMES, 0 when not set
  int64_t frame = 0;                           // passes of the frame loop begun
  bool quit = false;
  bool finished = false;
  bool dumped = false;
  std::string dumpDir;
  StateWriter stateWriter = nullptr;
  ScreenWriter screenWriter = nullptr;
  HarnessKeySink keySink = KitKeyEvent;
};

Harness harness;

std::string Variable(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

// The one form of every BRASK_ number: decimal digits, with blanks (spaces, tabs) allowed around them and
// nothing else, no sign; where `fraction`, a point and more digits may follow the whole part. The digits
// (and point) without the blanks; empty when the text is not of that form.
std::string_view NumberDigits(std::string_view text, bool fraction) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  while (i < text.size() && digit(text[i])) ++i;
  if (i == 0) return {};
  if (fraction && i < text.size() && text[i] == '.') {
    const size_t point = ++i;
    while (i < text.size() && digit(text[i])) ++i;
    if (i == point) return {};
  }
  return i == text.size() ? text : std::string_view();
}

void LoadScript() {
  // A folder, a pipe or a device is no script (a pipe could also keep the start waiting for ever).
  std::error_code ec;
  const auto status = std::filesystem::status(harness.scriptFile, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    HarnessStop("BRASK_SCRIPT=" + harness.scriptFile + ": the script is not a regular file");
  }
  std::ifstream in(harness.scriptFile, std::ios::binary);
  if (!in) HarnessStop("BRASK_SCRIPT=" + harness.scriptFile + ": cannot read the script");
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(text.str(), harness.scriptFile, events, error)) HarnessStop(error);
  // A script may hold the parts of a chain of programs (the launcher's, then the game's): this one plays its own.
  const int part = HarnessScriptPart();
  if (part > 1 && (events.empty() || events.back().part < part)) {
    HarnessStop("BRASK_SCRIPT=" + harness.scriptFile + ": the script has no part " + std::to_string(part) +
                " for the program started (BRASK_SCRIPT_PART)");
  }
  for (const ScriptEvent& e : events) {
    if (e.part != part) continue;
    if (RecordLine(e.action)) {
      ReplayTake(e);
    } else if (e.atFrame && (e.step > 0 || e.when == 0)) {
      StepsAddEvent(e);
    } else {
      (e.atFrame ? harness.framed : harness.timed).emplace(e.when, e);
    }
  }
}

// BRASK_DUMP is made at start, so that a folder the run could not write into stops it before anything
// has begun rather than losing its shots at the end.
void PrepareDumpFolder() {
  if (harness.dumpDir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(harness.dumpDir, ec);
  if (ec || !std::filesystem::is_directory(harness.dumpDir, ec)) {
    HarnessStop("BRASK_DUMP=" + harness.dumpDir + ": cannot make the folder" +
                (ec ? " (" + ec.message() + ")" : std::string(" (a file of that name is there)")));
  }
  if (::access(harness.dumpDir.c_str(), W_OK | X_OK) != 0) {
    HarnessStop("BRASK_DUMP=" + harness.dumpDir + ": cannot write into the folder (" + std::strerror(errno) +
                ")");
  }
}

// A file in the dump folder (the current directory when BRASK_DUMP is not set).
std::string DumpPath(const std::string& fileName) {
  const std::filesystem::path dir = harness.dumpDir.empty() ? std::string(".") : harness.dumpDir;
  return (dir / fileName).string();
}

void WriteShot(const std::string& fileName) {
  const std::string path = DumpPath(fileName);
  if (harness.screenWriter == nullptr) {
    std::fprintf(stderr, "harness: this program writes no screens (%s)\n", path.c_str());
  } else if (!harness.screenWriter(path)) {
    std::fprintf(stderr, "harness: could not write %s\n", path.c_str());
  }
}

void WriteState(const std::string& fileName) {
  const std::string path = DumpPath(fileName);
  if (harness.stateWriter == nullptr) {
    std::fprintf(stderr, "harness: this program has no state to write (%s)\n", path.c_str());
    return;
  }
  const std::string json = harness.stateWriter();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << json;
  if (!out.flush()) std::fprintf(stderr, "harness: could not write %s\n", path.c_str());
}

}  // namespace

void HarnessApply(const ScriptEvent& e) {
  switch (e.action) {
    case ScriptAction::kDown:
      harness.keySink(e.key, true);
      break;
    case ScriptAction::kUp:
      harness.keySink(e.key, false);
      break;
    case ScriptAction::kTap:
      // Pressed and let go at once, as the quickest tap in the window: the kit's latch keeps the press
      // for the one frame that reads it next, and a wait for its release ends at once.
      harness.keySink(e.key, true);
      harness.keySink(e.key, false);
      break;
    case ScriptAction::kShot:
      WriteShot(e.name + ".bmp");
      break;
    case ScriptAction::kState:
      WriteState(e.name + ".json");
      break;
    case ScriptAction::kQuit:
      harness.quit = true;
      if (KitStarted()) {
        KitQuitRequested();  // the same way out as the window's close button
      } else {
        RecordQuit();
      }
      break;
    default:
      break;  // the lines of a recording are taken by the replay, not run
  }
}

int HarnessScriptPart() {
  return static_cast<int>(HarnessEnvNumber("BRASK_SCRIPT_PART", 1, 1, 1000));
}

std::string HarnessStateJson() { return harness.stateWriter == nullptr ? std::string() : harness.stateWriter(); }

void HarnessWriteDumps() {
  if (harness.dumped || harness.dumpDir.empty()) return;
  harness.dumped = true;
  WriteShot("final.bmp");
  WriteState("state.json");
}

void HarnessStart() {
  if (harness.started) return;
  harness.started = true;
  harness.headless = Variable("BRASK_VIDEO") == "headless";
  harness.framesWanted = HarnessEnvNumber("BRASK_FRAMES", 0, 1, std::numeric_limits<int32_t>::max());
  // Every other number is read where it is used; a bad one is refused here, before anything has begun.
  HarnessLimitSeconds();
  HarnessEmsPages();
  HarnessClockStart();
  HarnessSeed();
  harness.dumpDir = Variable("BRASK_DUMP");
  PrepareDumpFolder();
  harness.scriptFile = Variable("BRASK_SCRIPT");
  if (!harness.scriptFile.empty()) LoadScript();
  RecorderStart(harness.scriptFile);
}

int64_t HarnessNextTimedEvent() {
  return harness.timed.empty() ? std::numeric_limits<int64_t>::max() : harness.timed.begin()->first;
}

void HarnessRunDueEvents(int64_t now) {
  HarnessStart();
  while (!harness.timed.empty() && harness.timed.begin()->first <= now) {
    const ScriptEvent e = harness.timed.begin()->second;
    harness.timed.erase(harness.timed.begin());
    HarnessApply(e);
  }
}

void HarnessCheckWaitCanEnd() {
  // Only timed and stepped events can happen inside a wait: the frame events wait for a frame that cannot
  // begin.
  if (!harness.timed.empty() || StepsEventsLeftInFrame()) return;
  HarnessStop("harness: a key is held at " + std::to_string(MachineNow() / kNsPerMs) +
              " ms and nothing left in the script can release it");
}

void HarnessStop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::exit(2);
}

int64_t HarnessEnvNumber(const char* name, int64_t fallback, int64_t low, int64_t high) {
  const std::string text = Variable(name);
  if (text.empty()) return fallback;
  const std::string_view digits = NumberDigits(text, false);
  int64_t v = 0;
  bool fits = !digits.empty();
  for (const char c : digits) {
    if (v > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) {
      fits = false;
      break;
    }
    v = v * 10 + (c - '0');
  }
  if (!fits || v < low || v > high) {
    HarnessStop(std::string(name) + "=" + text + ": expected a whole number from " + std::to_string(low) +
                " to " + std::to_string(high));
  }
  return v;
}

double HarnessEnvSeconds(const char* name, double fallback, int64_t below) {
  const std::string text = Variable(name);
  if (text.empty()) return fallback;
  const std::string_view digits = NumberDigits(text, true);
  // Only digits and one point are left, so the conversion cannot meet a sign, an exponent, nan or inf.
  const double v = digits.empty() ? -1.0 : std::strtod(std::string(digits).c_str(), nullptr);
  if (v < 0.0 || v >= static_cast<double>(below)) {
    HarnessStop(std::string(name) + "=" + text + ": expected seconds from 0 to below " +
                std::to_string(below) + " (a whole number, a decimal fraction allowed)");
  }
  return v;
}

int64_t HarnessLimitSeconds() {
  return HarnessEnvNumber("BRASK_LIMIT_S", kDefaultLimitSeconds, 1, std::numeric_limits<int32_t>::max());
}

int HarnessEmsPages() {
  const bool driver = HarnessEnvNumber("BRASK_EMS", 1, 0, 1) != 0;
  const auto pages = static_cast<int>(HarnessEnvNumber("BRASK_EMS_PAGES", kPlentyOfEmsPages, 0, 1 << 20));
  return driver ? pages : -1;
}

double HarnessClockStart() { return HarnessEnvSeconds("BRASK_CLOCK", kDefaultClock, kDaySeconds); }

int64_t HarnessSeed() { return HarnessEnvNumber("BRASK_SEED", -1, 0, std::numeric_limits<uint32_t>::max()); }

void SetHarnessKeySink(HarnessKeySink sink) { harness.keySink = sink == nullptr ? KitKeyEvent : sink; }

void HarnessReset() {
  harness = Harness{};
  StepsReset();
  RecorderReset();
  ReplayReset();
  MachineResetClock();
}

bool Headless() {
  HarnessStart();
  return harness.headless;
}

void HarnessFrameStart() {
  HarnessStart();
  ++harness.frame;
  StepsFrameBegins(harness.frame);
  // The checkpoints see the state the previous frame left, before this frame's keys.
  RecordFrameBegins(harness.frame);
  ReplayFrameBegins(harness.frame);
  HarnessRunDueEvents(MachineNow());
  while (!harness.framed.empty() && harness.framed.begin()->first <= harness.frame) {
    const ScriptEvent e = harness.framed.begin()->second;
    harness.framed.erase(harness.framed.begin());
    HarnessApply(e);
  }
}

bool HarnessShouldQuit() {
  HarnessStart();
  if (harness.framesWanted > 0 && harness.frame >= harness.framesWanted) return true;
  if (ReplayEndReached()) return true;
  return harness.quit || (KitStarted() && KitQuitPending());
}

int64_t HarnessFrame() { return harness.frame; }

void SetHarnessStateWriter(StateWriter writer) { harness.stateWriter = writer; }
void SetHarnessScreenWriter(ScreenWriter writer) { harness.screenWriter = writer; }

void HarnessFinish() {
  HarnessStart();
  if (harness.finished) return;
  harness.finished = true;
  HarnessWriteDumps();
  RecordFinish();
  ReplayFinish();
}
