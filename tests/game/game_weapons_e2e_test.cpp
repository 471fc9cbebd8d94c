// The weapons and a pick-up end to end: brask run headless on level 3 with sound on, placed by a starting
// state, its sound log and state dumps read back frame by frame. Skipped until the game directory is ready.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

using nlohmann::json;

#define REQUIRE_GAME()                                                                       \
  do {                                                                                       \
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir(); \
  } while (0)

struct Play {
  e2e::Result result;
  std::vector<std::string> sounds;  // "frame slot/voice" of the weapon, item and hit sounds
  std::vector<json> states;         // states[f]: the state at the start of frame f, for the frames asked
};

// The sounds these tests are about: the weapons, the pick-ups, barrels, enemies hurt and killed.
const std::set<int> kWatched = {1, 2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 27};

Play RunLevel3(const std::string& set, const std::string& script, int frames, int lastState) {
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.frames = frames;
  const std::string log = sandbox.Path("sound.log");
  run.env = {{"BRASK_WARP", "3,1"}, {"BRASK_SET", set}, {"BLASTER", "A220 I5 D1"}, {"BRASK_SOUNDLOG", log}};
  run.script = script;
  for (int f = 2; f <= lastState; ++f) run.script += "f" + std::to_string(f) + " state s" + std::to_string(f) + "\n";
  Play p;
  p.result = e2e::RunProgram(sandbox, run);
  if (p.result.exitCode != 0) return p;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what;
    int frame = 0, ms = 0, slot = 0, voice = 0;
    words >> frame >> ms >> what >> slot >> voice;
    if (what == "PLAY" && kWatched.count(slot) != 0) {
      p.sounds.push_back(std::to_string(frame) + " " + std::to_string(slot) + "/" + std::to_string(voice));
    }
  }
  p.states.resize(static_cast<size_t>(lastState) + 1);
  for (int f = 2; f <= lastState; ++f) {
    p.states[static_cast<size_t>(f)] = e2e::ReadStateJson(p.result.Dump("s" + std::to_string(f) + ".json"));
  }
  return p;
}

// Attribute i (4..7) of sprite s as the state dump lists it.
int Attribute(const json& state, int s, int i) { return state.at("sprites").at(s - 1).at(i - 1).get<int>(); }

// Level 3, part 1: sprite 6 is a soldier of kind 322 (health 100) standing at (2808, 1950), sprite 5 the
// machine gun on the floor beside it, at map row 5, column 28.
TEST(WeaponsE2e, ThreePistolShotsKillASoldierOfTheSecondKind) {
  REQUIRE_GAME();
  // 125 units south of him, facing north: 56 pixels tall on screen, right over the crosshair.
  const Play p = RunLevel3("cameraX=2808 cameraZ=1825 cameraYaw=0", "f2 down Ctrl\nf19 up Ctrl\n", 30, 28);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
  ASSERT_EQ(Attribute(p.states[2], 6, 7), 322);
  EXPECT_EQ(p.sounds, (std::vector<std::string>{"2 1/1", "2 23/5", "8 1/1", "8 23/5", "14 1/1", "14 26/5"}));
  // Each shot takes 40 less his armour of 2; the third kills him, and he falls a step each frame.
  EXPECT_EQ(Attribute(p.states[3], 6, 5), 62);
  EXPECT_EQ(Attribute(p.states[3], 6, 6), 14);
  EXPECT_EQ(Attribute(p.states[9], 6, 5), 24);
  EXPECT_EQ(Attribute(p.states[15], 6, 5), -14);
  EXPECT_EQ(Attribute(p.states[15], 6, 6), 16);
  for (int f = 15; f <= 23; ++f) EXPECT_EQ(Attribute(p.states[f], 6, 6), f + 1) << "frame " << f;
  EXPECT_EQ(Attribute(p.states[28], 6, 6), 24);
  EXPECT_EQ(p.states[28].at("ammo").at("1").get<int>(), 67);
  // The pistol's six frames: 6 on the first, down to 0.
  for (int f = 3; f <= 8; ++f) EXPECT_EQ(p.states[f].at("weaponAnim").at("1").get<int>(), 8 - f) << "frame " << f;
}

TEST(WeaponsE2e, WalkingOntoTheMachineGunPutsItInHand) {
  REQUIRE_GAME();
  // Just south of its mark, facing north, a step on.
  const Play p = RunLevel3("cameraX=2700 cameraZ=1920 cameraYaw=0", "f2 down Up\nf3 up Up\nf8 down Ctrl\nf9 up Ctrl\n",
                           14, 12);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
  ASSERT_EQ(Attribute(p.states[2], 5, 7), 308);
  EXPECT_EQ(Attribute(p.states[3], 5, 7), 308) << "not yet on it";
  EXPECT_EQ(Attribute(p.states[4], 5, 7), -2);
  const json& s = p.states[4];
  EXPECT_EQ(s.at("currentWeapon").get<int>(), 3);
  EXPECT_EQ(s.at("weaponOwned").at("3").get<int>(), 1);
  EXPECT_EQ(s.at("ammo").at("3").get<int>(), 15);
  // Fired at once: the soldier beside it is not over the crosshair, so only the gun is heard.
  ASSERT_GE(p.sounds.size(), 1u);
  EXPECT_EQ(p.sounds[0], "3 4/4");
  EXPECT_EQ(std::vector<std::string>(p.sounds.begin() + 1, p.sounds.end()),
            (std::vector<std::string>{"8 14/1", "9 14/1"}));
  EXPECT_EQ(p.states[12].at("ammo").at("3").get<int>(), 14);
}

}  // namespace
