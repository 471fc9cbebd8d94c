// The harness at run time: the script's events as the clock and the frames reach them, the frame count,
// scripted quits, and the shots and states written into the dump folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "platform/harness.h"
#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

namespace {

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

void LoadScript() {
  std::ifstream in(harness.scriptFile, std::ios::binary);
  if (!in) HarnessStop(harness.scriptFile + ": cannot read the script");
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(text.str(), harness.scriptFile, events, error)) HarnessStop(error);
  for (const ScriptEvent& e : events) (e.atFrame ? harness.framed : harness.timed).emplace(e.when, e);
}

// The dump folder (the current directory when BRASK_DUMP is not set), created when missing.
std::string DumpPath(const std::string& fileName) {
  const std::filesystem::path dir = harness.dumpDir.empty() ? std::string(".") : harness.dumpDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) std::fprintf(stderr, "harness: cannot create the folder %s\n", dir.string().c_str());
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

void Apply(const ScriptEvent& e) {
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
      if (KitStarted()) KitQuitRequested();  // the same way out as the window's close button
      break;
  }
}

}  // namespace

void HarnessStart() {
  if (harness.started) return;
  harness.started = true;
  harness.headless = Variable("BRASK_VIDEO") == "headless";
  harness.framesWanted = HarnessEnvNumber("BRASK_FRAMES", 0, 1, std::numeric_limits<int32_t>::max());
  harness.dumpDir = Variable("BRASK_DUMP");
  harness.scriptFile = Variable("BRASK_SCRIPT");
  if (!harness.scriptFile.empty()) LoadScript();
}

int64_t HarnessNextTimedEvent() {
  return harness.timed.empty() ? std::numeric_limits<int64_t>::max() : harness.timed.begin()->first;
}

void HarnessRunDueEvents(int64_t now) {
  HarnessStart();
  while (!harness.timed.empty() && harness.timed.begin()->first <= now) {
    const ScriptEvent e = harness.timed.begin()->second;
    harness.timed.erase(harness.timed.begin());
    Apply(e);
  }
}

void HarnessCheckWaitCanEnd() {
  // Only timed events can happen inside a wait: the frame events wait for a frame that cannot begin.
  if (!harness.timed.empty()) return;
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
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || v < low || v > high) {
    HarnessStop(std::string(name) + "=" + text + ": expected a whole number from " + std::to_string(low) +
                " to " + std::to_string(high));
  }
  return v;
}

void SetHarnessKeySink(HarnessKeySink sink) { harness.keySink = sink == nullptr ? KitKeyEvent : sink; }

void HarnessReset() {
  harness = Harness{};
  MachineResetClock();
}

bool Headless() {
  HarnessStart();
  return harness.headless;
}

void HarnessFrameStart() {
  HarnessStart();
  ++harness.frame;
  HarnessRunDueEvents(MachineNow());
  while (!harness.framed.empty() && harness.framed.begin()->first <= harness.frame) {
    const ScriptEvent e = harness.framed.begin()->second;
    harness.framed.erase(harness.framed.begin());
    Apply(e);
  }
}

bool HarnessShouldQuit() {
  HarnessStart();
  if (harness.framesWanted > 0 && harness.frame >= harness.framesWanted) return true;
  return harness.quit || (KitStarted() && KitQuitPending());
}

void SetHarnessStateWriter(StateWriter writer) { harness.stateWriter = writer; }
void SetHarnessScreenWriter(ScreenWriter writer) { harness.screenWriter = writer; }

void HarnessFinish() {
  HarnessStart();
  if (harness.finished || harness.dumpDir.empty()) return;
  harness.finished = true;
  WriteShot("final.bmp");
  WriteState("state.json");
}
