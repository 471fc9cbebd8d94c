// The headless machine: no window, no audio device, a virtual clock that moves only when the program
// waits, so the same script, seed and data give the same frames byte for byte.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/riff_wav.h"

namespace {

struct Headless {
  int64_t now = 0;                // virtual nanoseconds since the start
  int64_t limit = -1;             // nanoseconds; read at open
  bool audioOpen = false;
  int audioRate = 0;
  int64_t samplesMixed = 0;
  std::string audioFile;          // BRASK_AUDIO: where the mixer's output goes as it is produced
  std::FILE* audioOut = nullptr;
  uint32_t audioBytes = 0;        // samples written after the header
};

Headless headless;

constexpr int kRecordingRate = 22050;
constexpr int kMixChunk = 4096;   // samples mixed and written at a time
constexpr uint32_t kMostWavBytes = 0xFFFFFFFFu - 36;  // the RIFF length counts 36 header bytes besides

int64_t Limit() {
  if (headless.limit < 0) headless.limit = HarnessLimitSeconds() * kNsPerSecond;
  return headless.limit;
}

// Samples of the mixing rate from the start to a moment, without overflowing on long runs.
int64_t SamplesAt(int64_t moment) {
  return moment / kNsPerSecond * headless.audioRate + moment % kNsPerSecond * headless.audioRate / kNsPerSecond;
}

[[noreturn]] void RecordingFailed(const std::string& why) {
  if (headless.audioOut != nullptr) std::fclose(headless.audioOut);
  headless.audioOut = nullptr;
  HarnessStop("BRASK_AUDIO=" + headless.audioFile + ": " + why);
}

[[noreturn]] void CannotWrite() {
  RecordingFailed(std::string("cannot write the sound (") + std::strerror(errno) + ")");
}

// The header with the length of what has been written so far, then back to the end.
bool PatchHeader() {
  const std::vector<uint8_t> header =
      WavFileHeader(headless.audioBytes, static_cast<uint32_t>(headless.audioRate > 0 ? headless.audioRate
                                                                                      : kRecordingRate));
  return std::fseek(headless.audioOut, 0, SEEK_SET) == 0 &&
         std::fwrite(header.data(), 1, header.size(), headless.audioOut) == header.size() &&
         std::fseek(headless.audioOut, 0, SEEK_END) == 0 && std::fflush(headless.audioOut) == 0;
}

// The recording is done: its header completed and the file closed. false when the file could not take it.
bool FinishRecording() {
  if (headless.audioOut == nullptr) return true;
  const bool patched = PatchHeader();
  const bool closed = std::fclose(headless.audioOut) == 0;
  headless.audioOut = nullptr;
  return patched && closed;
}

// A run that ends without closing the machine (a harness stop, an exit from deep inside) still leaves a
// file whose header tells the length of its samples.
void FinishRecordingAtExit() { FinishRecording(); }

// The recording starts afresh: an empty sound, its header counting no samples.
void StartRecording() {
  if (headless.audioOut != nullptr) std::fclose(headless.audioOut);
  headless.audioOut = std::fopen(headless.audioFile.c_str(), "wb");
  if (headless.audioOut == nullptr) CannotWrite();
  static bool exitHook = false;
  if (!exitHook) {
    exitHook = true;
    std::atexit(FinishRecordingAtExit);
  }
  headless.audioBytes = 0;
  if (!PatchHeader()) CannotWrite();
}

// The mixer's output for the time gone by, written as it is made.
void RecordUpTo(int64_t moment) {
  if (!headless.audioOpen || headless.audioOut == nullptr) return;
  const int64_t due = SamplesAt(moment);
  uint8_t chunk[kMixChunk];
  while (headless.samplesMixed < due) {
    const int n = static_cast<int>(std::min<int64_t>(due - headless.samplesMixed, kMixChunk));
    if (headless.audioBytes > kMostWavBytes - static_cast<uint32_t>(n)) {
      RecordingFailed("the sound has grown past what a WAV file can hold");
    }
    MixSound(chunk, n);
    if (std::fwrite(chunk, 1, static_cast<size_t>(n), headless.audioOut) != static_cast<size_t>(n)) {
      CannotWrite();
    }
    headless.samplesMixed += n;
    headless.audioBytes += static_cast<uint32_t>(n);
  }
}

// Time passes: the mixer is pulled for the samples of the time gone by, and the run's bound is kept (the
// sound is recorded up to the bound before the run stops there).
void AdvanceTo(int64_t moment) {
  if (moment <= headless.now) return;
  headless.now = std::min(moment, Limit());
  RecordUpTo(headless.now);
  if (moment > Limit()) {
    HarnessStop("harness: the run passed its limit of " + std::to_string(Limit() / kNsPerSecond) +
                " s of virtual time (BRASK_LIMIT_S)");
  }
}

bool Open() {
  headless.limit = -1;
  Limit();
  // BRASK_AUDIO is opened at start, so that a file that cannot be written stops the run at once.
  const char* file = std::getenv("BRASK_AUDIO");
  headless.audioFile = file == nullptr ? "" : file;
  if (!headless.audioFile.empty()) StartRecording();
  return true;
}

void CloseAudio() {
  if (!headless.audioOpen) return;
  headless.audioOpen = false;
  if (headless.audioOut != nullptr && !PatchHeader()) CannotWrite();
}

void Close() {
  CloseAudio();
  if (!FinishRecording()) CannotWrite();
}

int EmsPages() { return HarnessEmsPages(); }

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
  headless.audioRate = rate > 0 ? rate : kRecordingRate;
  // The recording begins at the moment the sound opens (the last opening of a run is the one kept).
  headless.samplesMixed = SamplesAt(headless.now);
  if (!headless.audioFile.empty()) StartRecording();
  return true;
}

void Nothing() {}

}  // namespace

void HeadlessResetClock() {
  FinishRecording();
  headless = Headless{};
}

const MachineBackend kHeadlessMachine = {
    Open, Close, EmsPages, SetGraphics, Now, WaitUntil, IdleTurn, OpenAudio, CloseAudio, Nothing, Nothing,
};
