// The sine table against its reference entries and against the rule worked at run time.
#include <gtest/gtest.h>

#include <cmath>

#include "render/trig.h"

namespace {

TEST(RenderTrig, ReferenceEntries) {
  struct Case {
    int16_t angle, entry;
  };
  // Entries are 256 times the sine rounded down, not towards zero: 179 gives 4 but 181 gives -5.
  // The peak is 255, not 256.
  constexpr Case kCases[] = {{0, 0},     {1, 4},       {30, 127},    {45, 181},    {60, 221},
                             {89, 255},  {90, 255},    {91, 255},    {150, 128},   {179, 4},
                             {180, 0},   {181, -5},    {210, -128},  {225, -182},  {269, -256},
                             {270, -256}, {271, -256}, {315, -182},  {330, -129},  {359, -5}};
  for (const Case& c : kCases) EXPECT_EQ(Sin256(c.angle), c.entry) << "angle " << c.angle;
}

TEST(RenderTrig, EveryEntryFollowsTheRule) {
  for (int a = 0; a < 360; ++a) {
    // The short value of pi is part of the rule: it puts 30 degrees just under 128, hence 127, and
    // 150 just over, hence 128.
    const double expected = std::floor(256.0 * std::sin(static_cast<double>(a) * 3.14159 / 180.0));
    EXPECT_EQ(sineTable[static_cast<size_t>(a)], static_cast<int16_t>(expected)) << "angle " << a;
  }
}

TEST(RenderTrig, CosineReadsNinetyDegreesOn) {
  struct Case {
    int16_t angle, cosine;
  };
  // Angles wrap past 359: 359 reads entry 449 - 360 = 89, which is 255.
  constexpr Case kCases[] = {{0, 255}, {90, 0}, {180, -256}, {270, 0}, {269, -5}, {359, 255}};
  for (const Case& c : kCases) EXPECT_EQ(Cos256(c.angle), c.cosine) << "angle " << c.angle;
}

}  // namespace
