// The headless machine: no window, no audio device, a virtual clock that moves only when the program
// waits, so the same script, seed and data give the same frames byte for byte.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/riff_wav.h"

namespace {

constexpr int kPlentyOfEmsPages = 2048;
constexpr int64_t kDefaultLimitSeconds = 600;  // ten minutes of virtual time, then the run is stopped

struct Headless {
  int64_t now = 0;                // virtual nanoseconds since the start
  int64_t limit = -1;             // nanoseconds; read at open
  bool audioOpen = false;
  int audioRate = 0;
  std::string audioFile;          // BRASK_AUDIO: where the mixer's output goes at close
  int64_t samplesMixed = 0;
  std::vector<uint8_t> recording;
};

Headless headless;

int64_t Limit() {
  if (headless.limit < 0) {
    headless.limit =
        HarnessEnvNumber("BRASK_LIMIT_S", kDefaultLimitSeconds, 1, std::numeric_limits<int32_t>::max()) *
        kNsPerSecond;
  }
  return headless.limit;
}

// Samples of the mixing rate from the start to a moment, without overflowing on long runs.
int64_t SamplesAt(int64_t moment) {
  return moment / kNsPerSecond * headless.audioRate + moment % kNsPerSecond * headless.audioRate / kNsPerSecond;
}

// Time passes: the mixer is pulled for the samples of the time gone by, and the run's bound is kept.
void AdvanceTo(int64_t moment) {
  if (moment <= headless.now) return;
  if (moment > Limit()) {
    headless.now = Limit();
    HarnessStop("harness: the run passed its limit of " + std::to_string(Limit() / kNsPerSecond) +
                " s of virtual time (BRASK_LIMIT_S)");
  }
  headless.now = moment;
  if (!headless.audioOpen || headless.audioFile.empty()) return;
  const int64_t due = SamplesAt(headless.now);
  if (due <= headless.samplesMixed) return;
  const size_t start = headless.recording.size();
  headless.recording.resize(start + static_cast<size_t>(due - headless.samplesMixed));
  MixSound(headless.recording.data() + start, static_cast<int>(due - headless.samplesMixed));
  headless.samplesMixed = due;
}

void WriteRecording() {
  if (headless.audioFile.empty()) return;
  std::vector<uint8_t> file = WavFileHeader(static_cast<uint32_t>(headless.recording.size()),
                                            static_cast<uint32_t>(headless.audioRate));
  file.insert(file.end(), headless.recording.begin(), headless.recording.end());
  std::ofstream out(headless.audioFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out.flush()) std::fprintf(stderr, "%s: could not write the sound\n", headless.audioFile.c_str());
}

bool Open() {
  headless.limit = -1;
  Limit();
  return true;
}

void CloseAudio() {
  if (!headless.audioOpen) return;
  WriteRecording();
  headless.audioOpen = false;
  headless.recording.clear();
}

void Close() { CloseAudio(); }

int EmsPages() {
  if (HarnessEnvNumber("BRASK_EMS", 1, 0, 1) == 0) return -1;  // no EMM driver
  return static_cast<int>(HarnessEnvNumber("BRASK_EMS_PAGES", kPlentyOfEmsPages, 0, 1 << 20));
}

void SetGraphics(bool) {}

int64_t Now() { return headless.now; }

void WaitUntil(int64_t moment) {
  for (;;) {
    const int64_t next = HarnessNextTimedEvent();
    if (next > moment) break;
    AdvanceTo(next);
    HarnessRunDueEvents(headless.now);
  }
  AdvanceTo(moment);
  HarnessRunDueEvents(headless.now);
}

void IdleTurn() {
  HarnessCheckWaitCanEnd();
  AdvanceTo(headless.now + kNsPerMs);
  HarnessRunDueEvents(headless.now);
}

bool OpenAudio(int rate) {
  CloseAudio();
  headless.audioOpen = true;
  headless.audioRate = rate > 0 ? rate : 22050;
  const char* file = std::getenv("BRASK_AUDIO");
  headless.audioFile = file == nullptr ? "" : file;
  // The recording begins at the moment the sound opens.
  headless.samplesMixed = SamplesAt(headless.now);
  headless.recording.clear();
  return true;
}

void Nothing() {}

}  // namespace

void HeadlessResetClock() { headless = Headless{}; }

const MachineBackend kHeadlessMachine = {
    Open, Close, EmsPages, SetGraphics, Now, WaitUntil, IdleTurn, OpenAudio, CloseAudio, Nothing, Nothing,
};
