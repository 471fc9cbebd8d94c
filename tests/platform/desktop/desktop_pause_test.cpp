// Pausing when the window loses its focus: the time of day the game reads (an open door's eight seconds
// are counted on it) and the frame timer stand still while paused, and go on from where they stopped.
// The doors themselves count on exactly these two clocks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/clock.h"
#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

namespace {

// Host time passing while nothing of the game runs (as the window's event loop sleeps through a pause).
void HostTimePasses(int64_t ns) { kHeadlessMachine.waitUntil(kHeadlessMachine.now() + ns); }

TEST(FocusPause, TheGameClocksStandStillWhilePaused) {
  setenv("BRASK_VIDEO", "headless", 1);
  unsetenv("BRASK_SCRIPT");
  unsetenv("BRASK_CLOCK");
  HarnessReset();
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  SetFrameRate(30);
  // Two seconds of play: 60 frames.
  int frames = 0;
  while (frames < 60) {
    if (FrameReady() != 0) ++frames;
  }
  EXPECT_FLOAT_EQ(ClockSeconds(), 36002.0f);
  const float before = ClockSeconds();
  const int64_t now = MachineNow();

  // Focus lost for five seconds in the middle of it.
  MachineSetPaused(true);
  HostTimePasses(5 * kNsPerSecond);
  EXPECT_EQ(MachineNow(), now);
  EXPECT_EQ(ClockSeconds(), before);
  EXPECT_EQ(MachinePausedTime(), 5 * kNsPerSecond);
  MachineSetPaused(false);

  // 180 frames more take six seconds more: eight played seconds on the clock, not thirteen; the frame
  // timer owed nothing for the pause.
  while (frames < 240) {
    if (FrameReady() != 0) ++frames;
  }
  EXPECT_FLOAT_EQ(ClockSeconds(), 36008.0f);
  EXPECT_EQ(kHeadlessMachine.now() - MachineNow(), 5 * kNsPerSecond);
  CloseKit();
  MachineResetClock();
  HarnessReset();
}

TEST(FocusPause, AWaitDuringAPauseWaitsItOutThenItsOwnLength) {
  // The focus comes back at 3 s of host time (a script's key stands in for the window's focus event).
  const std::string script = testing::TempDir() + "focus_back.txt";
  { std::ofstream(script) << "3000ms down Esc\n"; }
  setenv("BRASK_VIDEO", "headless", 1);
  setenv("BRASK_SCRIPT", script.c_str(), 1);
  HarnessReset();
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  SetHarnessKeySink([](int, bool) { MachineSetPaused(false); });
  MachineSetPaused(true);
  MachineWaitUntil(MachineNow() + kNsPerSecond);
  EXPECT_FALSE(MachinePaused());
  EXPECT_EQ(MachineNow(), kNsPerSecond);
  EXPECT_EQ(kHeadlessMachine.now(), 4 * kNsPerSecond);
  CloseKit();
  unsetenv("BRASK_SCRIPT");
  MachineResetClock();
  HarnessReset();
}

}  // namespace
