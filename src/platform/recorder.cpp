// BRASK_RECORD: the run written as a key script as it goes. Every change of the kit's key table with the step
// it came in, every time of day the game read, the seed, whether the sound device opened, and checkpoints of
// the state (every BRASK_CHECK frames) and of the screen (every BRASK_CHECK_SCREEN frames), so that the same
// run replays headless frame for frame and a replay that goes its own way is caught where it does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "platform/program.h"
#include "platform/recorder.h"
#include "platform/run_steps.h"

namespace {

constexpr int64_t kFlushFrames = 30;  // what a crash can lose: about a second

struct Recorder {
  std::string path;
  std::FILE* out = nullptr;
  int64_t checkEvery = 1;
  int64_t screenEvery = 30;
  std::vector<StateValue> values;
  std::unordered_map<const char*, StateValue> written;  // each name as the last check line gave it
};

Recorder recorder;
char buffer[1 << 16];

std::string Point(const RunPoint& p) {
  std::string s = "f" + std::to_string(p.frame);
  if (p.step > 0 || p.frame == 0) s += "." + std::to_string(p.step);
  return s;
}

void Line(const RunPoint& p, const std::string& text) {
  if (recorder.out == nullptr) return;
  const std::string line = Point(p) + " " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), recorder.out);
}

void Close() {
  if (recorder.out == nullptr) return;
  if (std::fclose(recorder.out) != 0) {
    std::fprintf(stderr, "BRASK_RECORD=%s: could not finish the recording (%s)\n", recorder.path.c_str(),
                 std::strerror(errno));
  }
  recorder.out = nullptr;
}

void CloseAtExit() { Close(); }

// The state's values that changed since the last check line (all of them in the first).
void WriteCheck(const RunPoint& p) {
  CollectCheckValues(recorder.values);
  std::string text = "check";
  for (const StateValue& v : recorder.values) {
    auto it = recorder.written.find(v.name);
    if (it != recorder.written.end() && it->second.value == v.value && it->second.hashed == v.hashed) continue;
    recorder.written[v.name] = v;
    text += ' ';
    text += CheckText(v);
  }
  Line(p, text);  // a check with no values says that nothing changed
}

void WriteScreen(const RunPoint& p) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(ScreenHash()));
  Line(p, std::string("screen ") + hex);
}

// A text inside a comment line: nothing that could end the line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return text;
}

}  // namespace

void RecorderStart(const std::string& scriptFile) {
  const std::string path = Environment("BRASK_RECORD");
  if (path.empty() || recorder.out != nullptr) return;
  recorder.path = path;
  recorder.checkEvery = HarnessEnvNumber("BRASK_CHECK", 1, 0, std::numeric_limits<int32_t>::max());
  recorder.screenEvery = HarnessEnvNumber("BRASK_CHECK_SCREEN", 30, 0, std::numeric_limits<int32_t>::max());
  std::error_code ec;
  if (!scriptFile.empty() && std::filesystem::equivalent(scriptFile, path, ec)) {
    HarnessStop("BRASK_RECORD=" + path + ": the recording would overwrite the script it plays (BRASK_SCRIPT)");
  }
  // The game started in the launcher's place goes on with the launcher's recording.
  const bool append = Environment("BRASK_RECORD_APPEND") == "1";
  recorder.out = std::fopen(path.c_str(), append ? "a" : "w");
  if (recorder.out == nullptr) {
    HarnessStop("BRASK_RECORD=" + path + ": cannot write the recording (" + std::strerror(errno) + ")");
  }
  std::setvbuf(recorder.out, buffer, _IOFBF, sizeof buffer);
  static bool exitHook = false;
  if (!exitHook) {
    exitHook = true;
    std::atexit(CloseAtExit);
  }
  // What else a replay must be given to start as this run did, one comment line each (replay_recording.sh
  // reads them back).
  std::string setup = std::string("# ") + (append ? "the program started in the launcher's place" : "brask recording") +
                      (Headless() ? ", headless" : ", in the window") + "\n# command line: " +
                      OneLine(CommandLineTail()) + "\n";
  for (const char* name : {"BLASTER", "BRASK_WARP", "BRASK_SET"}) {
    if (const std::string v = Environment(name); !v.empty()) setup += std::string("# ") + name + "=" + OneLine(v) + "\n";
  }
  if (!append) {
    std::fputs("# Replay: BRASK_VIDEO=headless BRASK_SCRIPT=<this file>, with the command line and settings below.\n",
               recorder.out);
  }
  std::fputs(setup.c_str(), recorder.out);
}

bool Recording() { return recorder.out != nullptr; }

void RecordKeyChange(int scancode, bool down) {
  if (recorder.out == nullptr) return;
  Line(CurrentRunPoint(), std::string(down ? "down " : "up ") + ScriptKeyName(scancode));
}

void RecordQuit() { Line(CurrentRunPoint(), "quit"); }

void RecordClock(float seconds) {
  if (recorder.out == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, "clock %.9g", static_cast<double>(seconds));
  // %.9g gives back the same single-precision number, but never in the exponent form here (below 86400).
  Line(CurrentRunPoint(), text);
}

void RecordSeed(uint32_t seed) { Line(CurrentRunPoint(), "seed " + std::to_string(seed)); }

void RecordAudio(bool opened) { Line(CurrentRunPoint(), std::string("audio ") + (opened ? "1" : "0")); }

void RecordFrameBegins(int64_t frame) {
  if (recorder.out == nullptr) return;
  const RunPoint p{frame, 0};
  if (recorder.checkEvery > 0 && (frame == 1 || frame % recorder.checkEvery == 0)) WriteCheck(p);
  if (recorder.screenEvery > 0 && frame % recorder.screenEvery == 0) WriteScreen(p);
  if (frame % kFlushFrames == 0) std::fflush(recorder.out);
}

void RecordFinish() {
  if (recorder.out == nullptr) return;
  const RunPoint p = CurrentRunPoint();
  WriteCheck(p);
  WriteScreen(p);
  Line(p, "end");
  std::fflush(recorder.out);
}

void RecordExec(const std::string& command) {
  if (recorder.out == nullptr) return;
  Line(CurrentRunPoint(), "exec " + command);
  Close();
  ::setenv("BRASK_RECORD_APPEND", "1", 1);
}

void RecorderReset() {
  Close();
  recorder = Recorder{};
}
