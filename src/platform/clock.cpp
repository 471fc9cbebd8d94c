// The time of day (the host's, or the harness's virtual one) and the program's one random generator.
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/harness_internal.h"
#include "platform/machine.h"
#include "platform/recorder.h"

namespace {

constexpr double kDaySeconds = 86400.0;

uint64_t randomState = 0x853c49e6748fea9bULL;

double HostTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto sinceEpoch = now.time_since_epoch();
  const double fraction =
      static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() % 1000000) /
      1e6;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

float LiveClockSeconds() {
  if (!MachineHeadless()) {
    // The time the game was paused (its window without focus) is left out: an open door's eight seconds
    // count only the time played.
    const double t = HostTimeOfDay() - static_cast<double>(MachinePausedTime()) / 1e9;
    return static_cast<float>(std::fmod(std::fmod(t, kDaySeconds) + kDaySeconds, kDaySeconds));
  }
  const double t = HarnessClockStart() + static_cast<double>(MachineNow()) / 1e9;
  return static_cast<float>(std::fmod(std::fmod(t, kDaySeconds) + kDaySeconds, kDaySeconds));
}

}  // namespace

// A replay gives the times its recording read; a recording keeps every time the game reads.
float ClockSeconds() {
  float t = 0.0f;
  if (!ReplayClock(t)) t = LiveClockSeconds();
  RecordClock(t);
  return t;
}

uint32_t ClockSeed() {
  uint32_t seed = 0;
  if (const int64_t fixed = HarnessSeed(); fixed >= 0) {
    seed = static_cast<uint32_t>(fixed);
  } else if (!ReplaySeed(seed)) {
    seed = static_cast<uint32_t>(static_cast<double>(LiveClockSeconds()) * 1000.0);
  }
  RecordSeed(seed);
  return seed;
}

uint64_t RandomState() { return randomState; }

void SeedRandom(uint32_t seed) { randomState = 0x9e3779b97f4a7c15ULL * (static_cast<uint64_t>(seed) + 1); }

double RandomUniform() {
  // splitmix64: one addition and a mix; the top 53 bits make the fraction.
  randomState += 0x9e3779b97f4a7c15ULL;
  uint64_t z = randomState;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}
