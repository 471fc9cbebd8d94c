// The frame tick and the retrace on the headless machine's virtual clock.
#include "kit_fixture.h"
#include "platform/kit_internal.h"

namespace {

constexpr int64_t kSecond = 1000000000;

// The moment of tick k with the tick lasting num / den seconds, rounded up to a nanosecond.
int64_t TickMoment(int64_t k, int64_t num, int64_t den) { return (k * num * kSecond + den - 1) / den; }

}  // namespace

using KitTimerTest = KitTest;

TEST_F(KitTimerTest, IntervalTimerTickIsTheDivisorOverThePitClock) {
  SetFrameRate(30);  // divisor 39772
  for (int k = 1; k <= 5; ++k) {
    while (FrameReady() == 0) {
    }
    EXPECT_EQ(MachineNow(), TickMoment(k, 39772, 1193182)) << k;
  }
}

TEST_F(KitTimerTest, RealTimeClockTickIsThirtyFourOf1024AtThirtyFps) {
  UseRealTimeClock();
  SetFrameRate(30);
  while (FrameReady() == 0) {
  }
  EXPECT_EQ(MachineNow(), TickMoment(1, 34, 1024));
  while (FrameReady() == 0) {
  }
  EXPECT_EQ(MachineNow(), TickMoment(2, 34, 1024));
  kitState.useRtc = false;  // the rest of the run uses the interval timer
}

TEST_F(KitTimerTest, FrameReadyNeverBurstsAfterMissedTicks) {
  SetFrameRate(30);
  EXPECT_EQ(FrameReady(), 0);  // not due: waits up to the first tick, then says no
  EXPECT_EQ(MachineNow(), TickMoment(1, 39772, 1193182));
  EXPECT_EQ(FrameReady(), -1);
  EXPECT_EQ(FrameReady(), 0);  // the same tick is not given twice
  // A long frame: five ticks pass. One -1, then the next only with the next tick.
  MachineWaitUntil(TickMoment(6, 39772, 1193182) + 1000);
  EXPECT_EQ(FrameReady(), -1);
  const int64_t before = MachineNow();
  EXPECT_EQ(FrameReady(), 0);
  EXPECT_EQ(MachineNow(), TickMoment(7, 39772, 1193182));
  EXPECT_GT(MachineNow(), before);
  EXPECT_EQ(FrameReady(), -1);
}

TEST_F(KitTimerTest, FrameRatesOutOfRangeAreRefused) {
  for (const int16_t fps : {int16_t{0}, int16_t{-5}, int16_t{18}}) {
    SetKitError(kErrNone);
    SetFrameRate(fps);
    EXPECT_EQ(KitLastError(), kErrFrameRate) << fps;
  }
  SetKitError(kErrNone);
  SetFrameRate(19);
  EXPECT_EQ(KitLastError(), kErrNone);
}

TEST_F(KitTimerTest, RetracesOnTheHeadlessClockNeverDrift) {
  const int64_t start = MachineNow();
  WaitRetrace(1);
  EXPECT_EQ(MachineNow() - start, kSecond / 70);
  for (int i = 0; i < 699; ++i) WaitRetrace(1);
  EXPECT_EQ(MachineNow() - start, 10 * kSecond);  // 700 retraces are ten seconds exactly
  WaitRetrace(0);
  WaitRetrace(-3);
  EXPECT_EQ(MachineNow() - start, 10 * kSecond);
  WaitRetrace(7);
  EXPECT_EQ(MachineNow() - start, 10 * kSecond + kSecond / 10);
}

TEST(KitRetraceGridTest, NthNextStartOfTheSeventyHertzGrid) {
  struct Case {
    int64_t now;
    int16_t n;
    int64_t expected;
  };
  const Case cases[] = {
      {0, 1, 14285715},             // 1/70 s rounded up
      {14285715, 1, 28571429},      // from exactly a start: the next one
      {14285714, 1, 14285715},
      {100, 3, 42857143},
      {kSecond, 70, 2 * kSecond},
  };
  for (const Case& c : cases) EXPECT_EQ(KitRetraceMoment(c.now, c.n), c.expected) << c.now << " " << c.n;
}
