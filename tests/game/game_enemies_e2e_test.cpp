// Enemies end to end: brask run headless on level 3, the player standing in the corridor facing west while
// the soldier at its far end comes at him; the sound log and the state read back. Skipped until the game
// directory holds the programs and their DATA.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

struct Sound {
  int frame, slot, voice;
};

struct Play {
  e2e::Result result;
  std::vector<Sound> sounds;
  int health = 0;
};

// Into the corridor (as the corridor golden view walks) and a little further south, onto the soldier's row,
// then turned west to face him; nothing pressed after that.
constexpr const char* kIntoTheCorridor =
    "f2 down Right\nf32 up Right\nf33 down Up\nf40 up Up\nf52 down Right\nf82 up Right\nf83 down Up\n"
    "f113 up Up\nf123 down Right\nf153 up Right\n";

Play RunCorridor(const e2e::Sandbox& sandbox, const std::string& seed) {
  e2e::Run run;
  run.frames = 520;
  run.script = kIntoTheCorridor;
  // Health enough to live through every strike: a death would start the level again.
  run.env = {{"BRASK_WARP", "3,1"}, {"BRASK_SEED", seed}, {"BLASTER", "A220 I5 D1"},
             {"BRASK_SOUNDLOG", sandbox.Path("sounds.log")}, {"BRASK_SET", "health=1000"}};
  Play p;
  p.result = e2e::RunProgram(sandbox, run);
  std::ifstream in(sandbox.Path("sounds.log"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long long frame = 0, ms = 0;
    std::string what;
    Sound s{};
    if (fields >> frame >> ms >> what >> s.slot >> s.voice && what == "PLAY") {
      s.frame = static_cast<int>(frame);
      p.sounds.push_back(s);
    }
  }
  const auto state = e2e::ReadStateJson(p.result.Dump("state.json"));
  if (state.is_object()) p.health = state.at("health").get<int>();
  return p;
}

bool Same(const std::vector<Sound>& a, const std::vector<Sound>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].frame != b[i].frame || a[i].slot != b[i].slot || a[i].voice != b[i].voice) return false;
  }
  return true;
}

TEST(EnemiesE2e, TheSoldierIsHeardComingThenEveryAttackLandsWithItsSounds) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
  e2e::Sandbox sandbox;
  const Play p = RunCorridor(sandbox, "1");
  ASSERT_EQ(p.result.exitCode, 0) << p.result.output;

  int firstAim = -1, firstShot = -1, strikes = 0;
  for (size_t i = 0; i < p.sounds.size(); ++i) {
    const Sound& s = p.sounds[i];
    if (s.slot == 28 && firstAim < 0) firstAim = s.frame;
    if (s.slot == 31) {
      // The strike is heard on the player's voice and the soldier's gun on voice 5, in the same frame.
      EXPECT_EQ(s.voice, 6);
      ASSERT_LT(i + 1, p.sounds.size());
      EXPECT_EQ(p.sounds[i + 1].frame, s.frame);
      EXPECT_EQ(p.sounds[i + 1].slot, 29);
      EXPECT_EQ(p.sounds[i + 1].voice, 5);
      if (firstShot < 0) firstShot = s.frame;
      ++strikes;
    }
  }
  ASSERT_GT(strikes, 0) << "the soldier never fired";
  ASSERT_GE(firstAim, 0);
  EXPECT_LT(firstAim, firstShot) << "the approaching soldier is heard before he fires";
  // 4 to 7 a strike for a soldier (the health does not come back in between).
  EXPECT_LE(p.health, 1000 - 4 * strikes);
  EXPECT_GE(p.health, 1000 - 7 * strikes);
}

// One generator, seeded once at start-up from BRASK_SEED: the same seed plays the same attacks again.
TEST(EnemiesE2e, TheSeedDecidesTheAttacks) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
  e2e::Sandbox first, again, other;
  const Play a = RunCorridor(first, "7");
  const Play b = RunCorridor(again, "7");
  const Play c = RunCorridor(other, "8");
  ASSERT_EQ(a.result.exitCode, 0) << a.result.output;
  EXPECT_TRUE(Same(a.sounds, b.sounds));
  EXPECT_EQ(a.health, b.health);
  EXPECT_FALSE(Same(a.sounds, c.sounds));
}

}  // namespace
