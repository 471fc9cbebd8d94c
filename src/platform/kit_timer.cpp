// The frame tick (interval timer or real-time clock) and the 70 Hz vertical retrace, on the machine's clock.
#include "platform/kit_internal.h"
#include "platform/machine.h"
#include "platform/run_steps.h"

namespace {

__extension__ typedef __int128 Wide;

constexpr int64_t kNanosecond = 1000000000;
constexpr int64_t kPitClock = 1193182;   // the interval timer's input clock, Hz
constexpr int64_t kRtcClock = 1024;      // the real-time clock's periodic interrupt, Hz
constexpr int64_t kRetraceRate = 70;

}  // namespace

void UseRealTimeClock() { kitState.useRtc = true; }

void SetFrameRate(int16_t fps) {
  // The timer divisor must fit its 16 bits and give at least one tick of the clock.
  const int64_t clock = kitState.useRtc ? kRtcClock : kPitClock;
  if (fps < 1 || fps > clock || (!kitState.useRtc && kPitClock / fps > 65535)) {
    kitState.error = kErrFrameRate;
    return;
  }
  kitState.frameRate = fps;
  kitState.tickNumerator = clock / fps;
  kitState.tickDenominator = clock;
  kitState.timerStart = MachineNow();
  kitState.ticksTaken = 0;
}

int64_t KitTickAt(int64_t now) {
  const int64_t elapsed = now - kitState.timerStart;
  if (elapsed <= 0) return 0;
  return static_cast<int64_t>(static_cast<Wide>(elapsed) * kitState.tickDenominator /
                              (static_cast<Wide>(kitState.tickNumerator) * kNanosecond));
}

int64_t KitTickMoment(int64_t tick) {
  // The first nanosecond at which the tick has come (rounded up, so KitTickAt of it gives the tick).
  const Wide scaled = static_cast<Wide>(tick) * kitState.tickNumerator * kNanosecond;
  const Wide offset = (scaled + kitState.tickDenominator - 1) / kitState.tickDenominator;
  return kitState.timerStart + static_cast<int64_t>(offset);
}

int16_t FrameReady() {
  if (kitState.frameRate == 0) {  // no frame timer set: every call may go on
    StepsTickTaken();
    KitKeysFrameTick();
    return -1;
  }
  const int64_t tick = KitTickAt(MachineNow());
  if (tick > kitState.ticksTaken) {
    // Ticks missed meanwhile are gone: the next -1 comes with the next tick, not at once.
    kitState.ticksTaken = tick;
    StepsTickTaken();
    KitKeysFrameTick();
    return -1;
  }
  // A slow frame in the window has no wait here where a replay may have one: the tick is the step, not the wait.
  StepsTickWait(true);
  MachineWaitUntil(KitTickMoment(kitState.ticksTaken + 1));
  StepsTickWait(false);
  return 0;
}

int64_t KitRetraceMoment(int64_t now, int16_t n) {
  if (n < 1) return now;
  const int64_t next = static_cast<int64_t>(static_cast<Wide>(now) * kRetraceRate / kNanosecond) + 1;
  const Wide target = static_cast<Wide>(next + n - 1) * kNanosecond;
  return static_cast<int64_t>((target + kRetraceRate - 1) / kRetraceRate);
}

void WaitRetrace(int16_t n) {
  if (n < 1) return;
  if (MachineHeadless()) {
    // Exactly n seventieths of a second, the fractions carried on so that many short waits never drift.
    const int64_t total = static_cast<int64_t>(n) * kNanosecond + kitState.retraceRemainder;
    kitState.retraceRemainder = total % kRetraceRate;
    MachineWaitUntil(MachineNow() + total / kRetraceRate);
  } else {
    MachineWaitUntil(KitRetraceMoment(MachineNow(), n));
  }
  // A program without the frame timer (the launcher) paces its frames with retrace waits: each one ends a
  // frame for the key latch, so a press one frame has read is not seen again by the next.
  if (kitState.frameRate == 0) KitKeysFrameTick();
}
