// The sound log: opened on the first sound once BRASK_SOUNDLOG names a file, a line a call, flushed as it
// goes so that a run that ends abruptly still leaves every line it played.
#include "platform/sound_log.h"

#include <cstdio>
#include <string>

#include "platform/harness.h"
#include "platform/machine.h"
#include "platform/program.h"

namespace {

struct SoundLog {
  bool opened = false;
  std::FILE* file = nullptr;
};
SoundLog soundLog;

std::FILE* LogFile() {
  if (!soundLog.opened) {
    soundLog.opened = true;
    const std::string path = Environment("BRASK_SOUNDLOG");
    if (!path.empty()) {
      soundLog.file = std::fopen(path.c_str(), "w");
      if (soundLog.file == nullptr) std::fprintf(stderr, "BRASK_SOUNDLOG=%s: cannot write the file\n", path.c_str());
    }
  }
  return soundLog.file;
}

long long Milliseconds() { return static_cast<long long>(MachineNow() / 1000000); }

}  // namespace

void SoundLogPlay(int16_t slot, int16_t voice) {
  std::FILE* f = LogFile();
  if (f == nullptr) return;
  std::fprintf(f, "%lld %lld PLAY %d %d\n", static_cast<long long>(HarnessFrame()), Milliseconds(), slot, voice);
  std::fflush(f);
}

void SoundLogStop(int16_t voice) {
  std::FILE* f = LogFile();
  if (f == nullptr) return;
  std::fprintf(f, "%lld %lld STOP %d\n", static_cast<long long>(HarnessFrame()), Milliseconds(), voice);
  std::fflush(f);
}

void SoundLogReset() {
  if (soundLog.file != nullptr) std::fclose(soundLog.file);
  soundLog = SoundLog{};
}
