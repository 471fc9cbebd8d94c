// The clock under the harness and the random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kit_fixture.h"
#include "platform/clock.h"

TEST(ClockTest, HeadlessTimeOfDayStartsAtTheHarnessClock) {
  FreshHeadless();
  unsetenv("BRASK_CLOCK");
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  EXPECT_FLOAT_EQ(ClockSeconds(), 36000.0f);
  WaitRetrace(35);  // half a second
  EXPECT_FLOAT_EQ(ClockSeconds(), 36000.5f);
  CloseKit();
  FreshHeadless();
  setenv("BRASK_CLOCK", "86399.75", 1);
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  WaitRetrace(35);
  EXPECT_FLOAT_EQ(ClockSeconds(), 0.25f);  // past midnight the day begins again
  CloseKit();
  unsetenv("BRASK_CLOCK");
}

TEST(ClockTest, SeedFromTheHarnessAndARepeatableUniformGenerator) {
  setenv("BRASK_SEED", "4242", 1);
  EXPECT_EQ(ClockSeed(), 4242u);
  unsetenv("BRASK_SEED");
  SeedRandom(7);
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(RandomUniform());
  SeedRandom(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomUniform(), first[i]);
  SeedRandom(8);
  EXPECT_NE(RandomUniform(), first[0]);
  // Uniform in [0, 1): every tenth of the range is visited about equally.
  SeedRandom(1);
  int bins[10] = {};
  for (int i = 0; i < 100000; ++i) {
    const double r = RandomUniform();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ++bins[static_cast<int>(r * 10)];
  }
  for (int b : bins) EXPECT_NEAR(b, 10000, 400);
}
