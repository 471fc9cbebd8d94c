// The doors and exits of every shipped part, played in process on a copy of the game's DATA tree: each
// door opened from both sides, walked through and closed again; each exit used and walked on from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "game/collision_map.h"
#include "game/doors.h"
#include "game_test_support.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "state/game_state.h"
#include "world/level_loader.h"

namespace gameplay_test {
namespace {

namespace fs = std::filesystem;

constexpr int16_t kSpace = 57;

std::vector<std::pair<int16_t, int16_t>> ShippedParts(const std::string& dataDir) {
  std::vector<std::pair<int16_t, int16_t>> parts;
  const std::regex verName("ver([0-9]+)_([0-9]+)\\.dat", std::regex::icase);
  std::error_code ec;
  for (const auto& level : fs::directory_iterator(dataDir + "/LEVELS", ec)) {
    for (const auto& file : fs::directory_iterator(level.path(), ec)) {
      std::smatch m;
      const std::string f = file.path().filename().string();
      if (std::regex_match(f, m, verName)) {
        parts.emplace_back(static_cast<int16_t>(std::stoi(m[1])), static_cast<int16_t>(std::stoi(m[2])));
      }
    }
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

// The two sides of door d: where the middle of each zone lies from the line A, and the heading that
// faces the door from there. The slab lies on the line at A - 100 (20), A + 100 (21, 22), A - 100 (23).
struct DoorSides {
  bool alongX;
  int16_t slabFromA;
  std::array<int16_t, 2> zoneFromA;
  std::array<int16_t, 2> yaw;
};
constexpr std::array<DoorSides, 4> kDoorSides = {{
    {false, -100, {-50, -150}, {180, 0}},
    {true, 100, {50, 150}, {90, 270}},
    {false, 100, {50, 150}, {0, 180}},
    {true, -100, {-50, -150}, {270, 90}},
}};

bool Blocked() { return GetPixel(2, MapX(game.cameraX), MapY(game.cameraZ)) == 201; }

std::vector<std::array<int16_t, 3>> DoorVertices() {
  std::vector<std::array<int16_t, 3>> v;
  for (int k = 1; k <= game.doorVertexCount; ++k) {
    std::array<int16_t, 3> w{};
    EXPECT_EQ(XmsToHost(w.data(), game.xmsDoorVertices, 8u * static_cast<uint32_t>(k), 6), 1);
    v.push_back(w);
  }
  return v;
}

// Up held for `frames` frames, then the glide to a stop; false when the player ever stood on a blocked pixel.
bool Walk(int frames) {
  bool clear = true;
  Hold({kUp});
  for (int f = 0; f < frames; ++f) {
    Frame();
    clear = clear && !Blocked();
  }
  LetGo({kUp});
  for (int f = 0; f < 24; ++f) {
    Frame();
    clear = clear && !Blocked();
  }
  return clear;
}

void UseFrame() {
  Hold({kSpace});
  Frame();
  LetGo({kSpace});
}

class ShippedDoorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
    sandbox_ = std::make_unique<e2e::Sandbox>();
    parts_ = ShippedParts(sandbox_->Path("DATA"));
    ASSERT_FALSE(parts_.empty());
    home_ = fs::current_path();
    fs::current_path(sandbox_->Dir());
    StartKitOnce();
    FreshState(1, 1);
  }
  void TearDown() override {
    LetGoAll();
    if (!home_.empty()) fs::current_path(home_);
  }
  void Enter(int16_t level, int16_t part) {
    game.currentLevel = 0;
    game.currentPart = 0;
    LoadLevelPart(level, part);
    for (int16_t d = 20; d <= 23; ++d) game.doorCounter[d] = game.doorOpen[d] = 0;
  }

  std::unique_ptr<e2e::Sandbox> sandbox_;
  std::vector<std::pair<int16_t, int16_t>> parts_;
  fs::path home_;
};

TEST_F(ShippedDoorsTest, EveryDoorOpensFromBothSidesIsWalkedThroughAndClosesAgain) {
  int doors = 0;
  for (const auto& [level, part] : parts_) {
    for (int16_t d = 20; d <= 23; ++d) {
      for (int side = 0; side < 2; ++side) {
        Enter(level, part);
        if (game.doorCell[d][0] == 0) continue;
        SCOPED_TRACE("level " + std::to_string(level) + " part " + std::to_string(part) + " door " +
                     std::to_string(d) + (side == 0 ? " zone 1" : " zone 2"));
        const DoorSides& s = kDoorSides[static_cast<size_t>(d - 20)];
        const auto& t = game.doorTrigger[d];
        const int16_t across = static_cast<int16_t>((t[0] + t[1]) / 2);
        const int16_t along = static_cast<int16_t>(t[2] + s.zoneFromA[static_cast<size_t>(side)]);
        const int slab = t[2] + s.slabFromA;
        game.cameraYaw = s.yaw[static_cast<size_t>(side)];
        // The middle of the zone, or the free floor in it nearest the middle (the door's strip, or a wall
        // behind the door's own cell, can reach past the middle).
        for (int step = 0; step <= 18; ++step) {
          const int offset = (step % 2 == 0 ? 1 : -1) * 5 * ((step + 1) / 2);
          const auto at = static_cast<int16_t>(along + offset);
          game.cameraX = s.alongX ? at : across;
          game.cameraZ = s.alongX ? across : at;
          if (!Blocked()) break;
        }
        ASSERT_FALSE(Blocked()) << "no free floor in the zone";
        ASSERT_EQ(TriggerTest(d), 22) << "standing in the zone at X " << game.cameraX << " Z " << game.cameraZ;
        const std::vector<std::array<int16_t, 3>> closed = DoorVertices();

        // Up to the door: it stops the player inside the zone.
        EXPECT_TRUE(Walk(12));
        ASSERT_EQ(TriggerTest(d), 22) << "pressed against the door, the player is out of its zone at X "
                                      << game.cameraX << " Z " << game.cameraZ;
        UseFrame();
        for (int f = 0; f < 21; ++f) Frame();
        ASSERT_EQ(game.doorOpen[d], 1);
        EXPECT_EQ(game.levelMap[game.doorCell[d][0]][game.doorCell[d][1]], 0);

        // Through it: the player crosses the slab's line without touching anything blocked.
        const int before = (s.alongX ? game.cameraX : game.cameraZ) - slab;
        EXPECT_TRUE(Walk(20));
        const int after = (s.alongX ? game.cameraX : game.cameraZ) - slab;
        EXPECT_LT(static_cast<long>(before) * after, 0) << "did not get through (" << before << " -> " << after
                                                         << " from the slab)";
        EXPECT_GT(std::abs(after), 10) << "left standing in the doorway";

        // About eight seconds later it closes by itself, back where it was.
        WaitRetrace(70 * 9);
        Frame();
        EXPECT_EQ(game.doorOpen[d], 0);
        EXPECT_EQ(game.levelMap[game.doorCell[d][0]][game.doorCell[d][1]], d);
        for (int f = 0; f < 21; ++f) Frame();
        EXPECT_EQ(game.doorCounter[d], 0);
        EXPECT_EQ(DoorVertices(), closed);
        EXPECT_FALSE(Blocked()) << "the door closed on the player";
        ++doors;
      }
    }
  }
  std::printf("%d door sides opened, walked through and closed\n", doors);
  EXPECT_GT(doors, 0);
}

// Exit n: the heading onward and the door it opens in the next part, the step onward.
struct ExitWay {
  bool alongX;
  int sign;
  int16_t yaw;
  int16_t door;
  int16_t shiftX, shiftZ;
};
constexpr std::array<ExitWay, 4> kExitWays = {{
    {false, -1, 180, 22, 0, -90},
    {true, +1, 90, 23, 90, 0},
    {false, +1, 0, 20, 0, 90},
    {true, -1, 270, 21, -90, 0},
}};

TEST_F(ShippedDoorsTest, EveryExitLandsThePlayerBeforeTheOpeningDoorOfItsTarget) {
  int exits = 0;
  for (const auto& [level, part] : parts_) {
    for (int16_t n = 24; n <= 27; ++n) {
      Enter(level, part);
      if (game.exitTrigger[n][4] == 0) continue;
      SCOPED_TRACE("level " + std::to_string(level) + " part " + std::to_string(part) + " exit " + std::to_string(n));
      const ExitWay& w = kExitWays[static_cast<size_t>(n - 24)];
      const auto e = game.exitTrigger[n];
      const int16_t across = static_cast<int16_t>((e[0] + e[1]) / 2);
      const int16_t along = static_cast<int16_t>(e[2] + 5 * w.sign);
      game.cameraX = w.alongX ? along : across;
      game.cameraZ = w.alongX ? across : along;
      game.cameraYaw = w.yaw;
      ASSERT_FALSE(Blocked()) << "just past the exit's line is not free floor";
      EXPECT_TRUE(Walk(6));
      ASSERT_EQ(TriggerTest(n), 22);

      const int16_t x = game.cameraX, z = game.cameraZ;
      UseFrame();
      EXPECT_EQ(game.currentLevel, e[3]);
      EXPECT_EQ(game.currentPart, e[4]);
      EXPECT_EQ(game.cameraX, x + w.shiftX);
      EXPECT_EQ(game.cameraZ, z + w.shiftZ);
      for (int16_t d = 20; d <= 23; ++d) {
        EXPECT_EQ(game.doorCounter[d], d == w.door ? 21 : 0) << "door " << d << " in the same frame's step";
        EXPECT_EQ(game.doorOpen[d], 0);
      }
      // Free floor, or the strip of the door that is opening in front of the player.
      if (Blocked()) {
        const int r = game.doorCell[w.door][0], c = game.doorCell[w.door][1];
        const int px = MapX(game.cameraX), py = MapY(game.cameraZ);
        EXPECT_TRUE(px >= 6 * c - 2 && px <= 6 * c + 7 && py >= 6 * r && py <= 6 * r + 8)
            << "landed in a wall at X " << game.cameraX << " Z " << game.cameraZ;
      }
      // The opening door is the one in front: once open, walking on takes the player through it.
      for (int f = 0; f < 21; ++f) Frame();
      ASSERT_EQ(game.doorOpen[w.door], 1);
      const DoorSides& s = kDoorSides[static_cast<size_t>(w.door - 20)];
      const int slab = game.doorTrigger[w.door][2] + s.slabFromA;
      const int before = (s.alongX ? game.cameraX : game.cameraZ) - slab;
      EXPECT_TRUE(Walk(20));
      const int after = (s.alongX ? game.cameraX : game.cameraZ) - slab;
      EXPECT_LT(static_cast<long>(before) * after, 0) << "did not get through the door it opened";
      ++exits;
    }
  }
  std::printf("%d exits used and walked on from\n", exits);
  EXPECT_GT(exits, 0);
}

}  // namespace
}  // namespace gameplay_test
