// The DAC: palettes unchanged, the nearest colour's tie rule and the fades.
#include "kit_fixture.h"

using KitPaletteTest = KitTest;

TEST_F(KitPaletteTest, SetPaletteSendsTheBytesUnchanged) {
  uint8_t pal[768];
  for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i % 64);
  SetPalette(pal);
  EXPECT_EQ(0, std::memcmp(KitDac(), pal, 768));
  SetDacEntry(2, 10, 20, 30);
  EXPECT_EQ(KitDac()[6], 10);
  EXPECT_EQ(KitDac()[8], 30);
}

TEST_F(KitPaletteTest, NearestColourTakesEntriesNoWorseInAllThreeLaterWins) {
  struct Case {
    const char* what;
    std::vector<std::array<uint8_t, 4>> entries;  // index, r, g, b (all others stay 63,63,63)
    int16_t r, g, b;
    int16_t expected;
  };
  const Case cases[] = {
      {"exact match", {{5, 10, 20, 30}}, 10, 20, 30, 5},
      {"later equal entry wins the tie", {{5, 10, 20, 30}, {9, 10, 20, 30}}, 10, 20, 30, 9},
      {"better in two, worse in one is not taken", {{5, 10, 20, 30}, {6, 10, 20, 33}}, 10, 20, 31, 5},
      {"no worse in every component is taken", {{5, 12, 20, 30}, {6, 11, 20, 30}}, 10, 20, 30, 6},
      // The scan never goes back: entry 6 is closer in sum but worse in red than the answer of the moment.
      {"order decides", {{4, 10, 40, 40}, {6, 11, 20, 20}}, 10, 20, 20, 4},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 256; ++i) SetDacEntry(i, 63, 63, 63);
    for (const auto& e : c.entries) SetDacEntry(e[0], e[1], e[2], e[3]);
    EXPECT_EQ(NearestColour(c.r, c.g, c.b), c.expected) << c.what;
  }
  // All entries equal: the last one.
  for (int i = 0; i < 256; ++i) SetDacEntry(i, 1, 1, 1);
  EXPECT_EQ(NearestColour(40, 40, 40), 255);
}

TEST_F(KitPaletteTest, FadeStepMovesEveryComponentOneUnit) {
  SetDacEntry(0, 0, 32, 63);
  SetDacEntry(1, 10, 10, 10);
  FadeStepToColour(10, 10, 10);
  const uint8_t* d = KitDac();
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[1], 31);
  EXPECT_EQ(d[2], 62);
  EXPECT_EQ(d[3], 10);
  EXPECT_EQ(d[6], 1);  // entry 2 was 0,0,0
}

TEST_F(KitPaletteTest, FadeToColourTakesOneRetracePerStepUntilNothingChanges) {
  for (int i = 0; i < 256; ++i) SetDacEntry(i, 0, 0, 0);
  SetDacEntry(7, 63, 5, 0);
  const int64_t start = MachineNow();
  FadeToColour(0, 0, 0);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(KitDac()[i], 0);
  // 63 steps that change something and the one that finds nothing left, each after one retrace.
  EXPECT_EQ(MachineNow() - start, 64LL * 1000000000 / 70);
  // A target past the DAC's 6 bits cannot wrap a component round: it stops at 63.
  FadeToColour(200, 0, 0);
  EXPECT_EQ(KitDac()[0], 63);
}
