// The weapons and items in play on the shipped levels, in process: whole frames (the scene drawn, the keys
// read, the gameplay step) with the real draw records. Every item kind is taken, an enemy of each kind is
// killed with each weapon, a barrel goes off through its frames and stops blocking. Skipped without the
// game directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "game/collision_map.h"
#include "game/gameplay_step.h"
#include "game/input.h"
#include "game_test_support.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "render/scene.h"
#include "state/game_state.h"
#include "weapons_test_support.h"
#include "world/level_loader.h"

namespace gameplay_test {
namespace {

namespace fs = std::filesystem;

void PlayFrame() {
  RenderScene();
  ReadPlayerInput();
  GameplayStep();
}

std::vector<std::pair<int16_t, int16_t>> ShippedParts(const std::string& dataDir) {
  std::vector<std::pair<int16_t, int16_t>> parts;
  const std::regex verName("ver([0-9]+)_([0-9]+)\\.dat", std::regex::icase);
  for (const auto& level : fs::directory_iterator(dataDir + "/LEVELS")) {
    for (const auto& file : fs::directory_iterator(level.path())) {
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

// A sandbox with the shipped DATA as the working directory, the kit started.
class ShippedWeaponsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
    sandbox_ = std::make_unique<e2e::Sandbox>();
    home_ = fs::current_path();
    fs::current_path(sandbox_->Dir());
    StartKitOnce();
    FreshState(1, 1);
    parts_ = ShippedParts("DATA");
    ASSERT_FALSE(parts_.empty());
  }
  void TearDown() override {
    LetGoAll();
    if (!home_.empty()) fs::current_path(home_);
  }
  // The part as on first entry, its sprites as shipped.
  void Enter(int16_t level, int16_t part) {
    game.currentLevel = 0;
    game.currentPart = 0;
    LoadLevelPart(level, part);
    game.weaponAnim = {};
  }

  std::unique_ptr<e2e::Sandbox> sandbox_;
  fs::path home_;
  std::vector<std::pair<int16_t, int16_t>> parts_;
};

struct Vertex {
  int16_t x, y, z;
};

Vertex ReadSpriteVertex(int16_t v) {
  Vertex p{};
  EXPECT_EQ(XmsToHost(&p, game.xmsSpriteVertices, 8u * static_cast<uint16_t>(v), 6), 1);
  return p;
}

TEST_F(ShippedWeaponsTest, EveryItemKindIsTakenByWalkingOntoIt) {
  std::set<int16_t> taken;
  for (const auto& [level, part] : parts_) {
    Enter(level, part);
    for (int16_t s = 1; s <= game.spriteCount; ++s) {
      const SpriteWords r = ReadSpriteRecord(s);
      const int16_t kind = r.w[6];
      if (kind < 301 || kind > 311) continue;  // another sprite, or an item already gone with its kind
      SCOPED_TRACE("level " + std::to_string(level) + " part " + std::to_string(part) + " sprite " +
                   std::to_string(s) + " kind " + std::to_string(kind));
      // Low on everything, so that every item is wanted; on the middle of its mark, walking north.
      game.health = 50;
      game.ammo = {0, 0, 0, 0};
      game.currentWeapon = 1;
      const int16_t row = r.w[3], col = r.w[4];
      game.cameraX = static_cast<int16_t>(100 * (col - 1));
      game.cameraZ = static_cast<int16_t>(100 * (game.mapRows - row) + 50);
      game.cameraYaw = 0;
      ASSERT_EQ(GetPixel(2, MapX(game.cameraX), MapY(game.cameraZ)), kind - 290);
      PlayFrame();
      EXPECT_EQ(ReadSpriteRecord(s).w[6], -2);
      EXPECT_NE(GetPixel(2, MapX(game.cameraX), MapY(game.cameraZ)), kind - 290);
      EXPECT_EQ(game.health > 50, kind <= 303);
      EXPECT_EQ(game.currentWeapon, kind == 307 ? 2 : kind == 308 ? 3 : 1);
      if (kind >= 309) {
        EXPECT_EQ(game.keyHeld[kind - 308], 1);
      }
      taken.insert(kind);
    }
  }
  for (int16_t kind = 301; kind <= 311; ++kind) EXPECT_EQ(taken.count(kind), 1u) << "no item of kind " << kind;
}

// Where record n of this frame is and what it is.
struct Drawn {
  int16_t x1, y1, x2, y3, sprite, kind;
};

std::vector<Drawn> FrameRecords() {
  std::vector<Drawn> out;
  for (int16_t e = 1; e <= game.faceCount; ++e) {
    int16_t d[10];
    EXPECT_EQ(XmsToHost(d, game.xmsDrawList, 32u * static_cast<uint32_t>(e), 20), 1);
    out.push_back({d[0], d[1], d[2], d[5], d[6], d[9]});
  }
  return out;
}

bool Aimed(const Drawn& d) {
  const int centre = (d.x1 + d.x2) / 2;
  return std::abs(centre - 164) < 15;
}

// Stands the player `distance` units from the sprite's foot, looking at it from the south, west, north or
// east, whichever first sees it over the crosshair with no barrel taking the shot before it; false if none.
bool FaceSprite(int16_t sprite, int distance) {
  const Vertex foot = ReadSpriteVertex(ReadSpriteRecord(sprite).w[0]);
  struct Side {
    int dx, dz;
    int16_t yaw;
  };
  constexpr Side kSides[] = {{0, -1, 0}, {-1, 0, 90}, {0, 1, 180}, {1, 0, 270}};
  for (const Side& side : kSides) {
    game.cameraX = static_cast<int16_t>(foot.x + side.dx * distance);
    game.cameraZ = static_cast<int16_t>(foot.z + side.dz * distance);
    game.cameraYaw = side.yaw;
    RenderScene();
    bool shielded = false;
    for (const Drawn& d : FrameRecords()) {
      if (!Aimed(d)) continue;
      if (d.sprite == sprite && d.kind == ReadSpriteRecord(sprite).w[6]) {
        if (!shielded) return true;
        break;
      }
      if (d.kind == 300) shielded = true;
    }
  }
  return false;
}

// The height on screen of the sprite's record this frame (0 when it is not drawn).
int16_t HeightOnScreen(int16_t sprite) {
  for (const Drawn& d : FrameRecords()) {
    if (d.sprite == sprite && d.kind >= 300) return static_cast<int16_t>(d.y1 - d.y3);
  }
  return 0;
}

TEST_F(ShippedWeaponsTest, AnEnemyOfEachKindIsKilledWithEachWeapon) {
  // The first enemy of each kind in the shipped parts.
  std::map<int16_t, std::pair<std::pair<int16_t, int16_t>, int16_t>> first;
  for (const auto& lp : parts_) {
    Enter(lp.first, lp.second);
    for (int16_t s = 1; s <= game.spriteCount; ++s) {
      const int16_t kind = ReadSpriteRecord(s).w[6];
      if (kind >= 321 && kind <= 323 && first.count(kind) == 0) first[kind] = {lp, s};
    }
  }
  ASSERT_EQ(first.size(), 3u);
  constexpr int16_t kFactor[4] = {0, 40, 50, 20};
  for (const auto& [kind, where] : first) {
    for (int16_t weapon = 1; weapon <= 3; ++weapon) {
      const auto [level, part] = where.first;
      const int16_t s = where.second;
      SCOPED_TRACE("kind " + std::to_string(kind) + " weapon " + std::to_string(weapon) + " (level " +
                   std::to_string(level) + " part " + std::to_string(part) + " sprite " + std::to_string(s) + ")");
      Enter(level, part);
      game.weaponOwned[weapon] = 1;
      Hold({static_cast<int16_t>(weapon + 1)});
      ReadPlayerInput();
      LetGoAll();
      ASSERT_EQ(game.currentWeapon, weapon);
      game.ammo[weapon] = 50;
      ASSERT_TRUE(FaceSprite(s, 125));
      const int16_t health0 = ReadSpriteRecord(s).w[4];

      // The first hit takes round(h * F / 56) less the kind's armour, h as drawn in that frame.
      Hold({kCtrl});
      int frames = 0;
      int16_t h = 0;
      while (ReadSpriteRecord(s).w[4] == health0 && frames < 20) {
        game.health = 100;
        PlayFrame();
        h = HeightOnScreen(s);
        ++frames;
      }
      ASSERT_LT(frames, 20) << "never hit";
      const double expected = health0 - h * kFactor[weapon] / 56.0 + (2 * kind - 642);
      EXPECT_EQ(ReadSpriteRecord(s).w[4], static_cast<int16_t>(std::nearbyint(expected))) << "h " << h;
      EXPECT_EQ(ReadSpriteRecord(s).w[5], 14) << "hurt";

      while (ReadSpriteRecord(s).w[4] >= 1 && frames < 400) {
        game.health = 100;
        PlayFrame();
        ++frames;
      }
      LetGoAll();
      ASSERT_LT(ReadSpriteRecord(s).w[4], 1) << "never killed";
      EXPECT_EQ(ReadSpriteRecord(s).w[5], 16) << "dying";
      // Falling one step each frame it is drawn, then a body that no longer blocks.
      const Vertex top = ReadSpriteVertex(ReadSpriteRecord(s).w[2]);
      for (int f = 0; f < 12; ++f) PlayFrame();
      EXPECT_EQ(ReadSpriteRecord(s).w[5], 24) << "dead";
      EXPECT_EQ(GetPixel(2, MapX(top.x), MapY(top.z)), 0) << "no mark on the map";
    }
  }
}

TEST_F(ShippedWeaponsTest, ABarrelGoesOffThroughItsFramesAndStopsBlocking) {
  int16_t barrel = 0;
  for (const auto& [level, part] : parts_) {
    Enter(level, part);
    for (int16_t s = 1; s <= game.spriteCount && barrel == 0; ++s) {
      if (ReadSpriteRecord(s).w[6] == 300) barrel = s;
    }
    if (barrel != 0) break;
  }
  ASSERT_NE(barrel, 0);
  SoundCalls sound;
  const SpriteWords r = ReadSpriteRecord(barrel);
  const int16_t row = r.w[3], col = r.w[4];
  const int16_t markX = static_cast<int16_t>(6 * col + 2), markY = static_cast<int16_t>(6 * row + 4);
  ASSERT_EQ(GetPixel(2, markX, markY), 201);
  // In the barrel's cell just south of its mark on the map, facing north: walking on is stopped by it.
  const auto standBeforeTheMark = [&] {
    game.cameraX = static_cast<int16_t>(100 * (col - 1));
    game.cameraZ = static_cast<int16_t>(100 * (game.mapRows - row) + 17);
    game.cameraYaw = 0;
  };
  standBeforeTheMark();
  ASSERT_EQ(MapY(game.cameraZ), markY + 2);
  const int16_t z0 = game.cameraZ;
  Hold({kUp});
  for (int f = 0; f < 5; ++f) PlayFrame();
  LetGoAll();
  EXPECT_EQ(game.cameraZ, z0) << "the barrel blocks";
  EXPECT_EQ(ReadSpriteRecord(barrel).w[5], 10) << "a standing barrel stays as it is";

  // One pistol shot from close by, straight at its foot: the blast starts, and it hurts.
  const Vertex foot = ReadSpriteVertex(r.w[0]);
  game.cameraX = foot.x;
  game.cameraZ = static_cast<int16_t>(foot.z - 40);
  RenderScene();
  ASSERT_GT(HeightOnScreen(barrel), 35);
  sound.Next();
  game.health = 100;
  Hold({kCtrl});
  PlayFrame();
  LetGoAll();
  EXPECT_EQ(ReadSpriteRecord(barrel).w[5], 9);
  EXPECT_EQ(game.health, 80);
  EXPECT_EQ(sound.Next(), (std::vector<std::string>{"1/1", "12/5", "13/6"}));
  // Drawn in states 9..2, one a frame, then gone at 1 with the map redrawn.
  for (int16_t state = 9; state >= 2; --state) {
    PlayFrame();
    EXPECT_EQ(ReadSpriteRecord(barrel).w[5], state - 1);
    EXPECT_EQ(GetPixel(2, markX, markY), 201) << "still in the way at " << state;
  }
  PlayFrame();
  EXPECT_EQ(ReadSpriteRecord(barrel).w[6], -2);
  EXPECT_EQ(GetPixel(2, markX, markY), 0);
  EXPECT_EQ(game.health, 80) << "hurt only when it went off";
  standBeforeTheMark();
  Hold({kUp});
  for (int f = 0; f < 5; ++f) PlayFrame();
  LetGoAll();
  EXPECT_LE(MapY(game.cameraZ), markY) << "the way is free: the player stands where the barrel stood";
}

}  // namespace
}  // namespace gameplay_test
