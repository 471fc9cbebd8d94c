// Enemies: the walk toward the player on the collision map, the stop short of him, the attack rolls and
// strikes, the freeze out of view, the four rules of the choice of a way and the damage of each kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/collision_map.h"
#include "game/enemies.h"
#include "game/enemy_states.h"
#include "game_test_support.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/sound_log.h"
#include "platform/xms.h"
#include "render/scene.h"
#include "state/game_state.h"

namespace gameplay_test {
namespace {

constexpr int16_t kEnemyHeight = 70;  // as the level compiler makes them

struct Sprite {
  int16_t w[7];
};

Sprite ReadSprite(int s) {
  Sprite r{};
  XmsToHost(r.w, game.xmsSprites, 16u * static_cast<uint32_t>(s), 14);
  return r;
}

struct Vertex {
  int16_t x, y, z;
};

Vertex ReadVertex(int v) {
  int16_t w[3] = {};
  XmsToHost(w, game.xmsSpriteVertices, 8u * static_cast<uint32_t>(v), 6);
  return {w[0], w[1], w[2]};
}

// The sound log of a test, read back as (slot, voice) pairs.
class SoundCapture {
 public:
  // One file per test program run: ctest runs the tests side by side.
  SoundCapture() : path_(testing::TempDir() + "enemy_sounds_" + std::to_string(getpid()) + ".log") {
    setenv("BRASK_SOUNDLOG", path_.c_str(), 1);
    SoundLogReset();
  }
  ~SoundCapture() {
    unsetenv("BRASK_SOUNDLOG");
    SoundLogReset();
    std::remove(path_.c_str());
  }
  std::vector<std::pair<int, int>> Played() {
    SoundLogReset();  // closes the file; the next sound opens it again, empty
    std::vector<std::pair<int, int>> played;
    std::ifstream in(path_);
    long long frame = 0, ms = 0;
    std::string what;
    while (in >> frame >> ms >> what) {
      int slot = 0, voice = 0;
      if (what == "PLAY") {
        in >> slot >> voice;
        played.emplace_back(slot, voice);
      } else {
        in >> voice;
      }
    }
    return played;
  }

 private:
  std::string path_;
};

class Enemies : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    FreshState(12, 50);
    WallTheEdge();
    game.cameraY = 50;
    game.health = 100;
    game.soundOn = 1;  // no card: the sounds only reach the log
    SeedRandom(12345);
  }

  // Enemy s of this kind standing at (x, z), its corners at vertices 3s-2, 3s-1, 3s (feet, feet, top).
  void PlaceEnemy(int s, int16_t kind, int16_t x, int16_t z, int16_t state, int16_t direction = -1) {
    const auto v = static_cast<int16_t>(3 * s - 2);
    const int16_t record[7] = {v, static_cast<int16_t>(v + 1), static_cast<int16_t>(v + 2), direction, 60, state,
                               kind};
    ASSERT_EQ(XmsFromHost(game.xmsSprites, 16u * static_cast<uint32_t>(s), record, 14), 1);
    PutSpriteVertex(v, x, 0, z);
    PutSpriteVertex(v + 1, x, 0, z);
    PutSpriteVertex(v + 2, x, kEnemyHeight, z);
    game.spriteCount = std::max<int16_t>(game.spriteCount, static_cast<int16_t>(s));
    game.spriteVertexCount = std::max<int16_t>(game.spriteVertexCount, static_cast<int16_t>(3 * s));
    DrawCollisionMap(0, 0, 2);
  }

  int16_t State(int s = 1) { return ReadSprite(s).w[5]; }
  int16_t Direction(int s = 1) { return ReadSprite(s).w[3]; }
  Vertex Feet(int s = 1) { return ReadVertex(3 * s); }
};

// The player stands at x 300 facing +X along row 6; the enemy comes at him from x 1500 on the same row.
TEST_F(Enemies, WalksLeftThirtyUnitsACycleStopsShortThenRollsAndAttacks) {
  game.cameraX = 300;
  game.cameraZ = 650;
  game.cameraYaw = 90;
  PlaceEnemy(1, 321, 1500, 650, 1);

  // Each cycle: 1 (choose: left), 3, 4, 5, 6, 7, 8 — seven frames, three steps of ten units to the left.
  constexpr int16_t kCycle[] = {1, 3, 4, 5, 6, 7, 8};
  int16_t x = 1500;
  int cycles = 0;
  while (x > 420) {
    for (int16_t state : kCycle) {
      ASSERT_EQ(State(), state) << "cycle " << cycles << " at x " << x;
      RenderScene();
      if (state == 1) {
        ASSERT_EQ(Direction(), 3) << "cycle " << cycles;
      }
    }
    EXPECT_EQ(Direction(), -1);
    const Vertex feet = Feet();
    ASSERT_EQ(feet.x, x - 30) << "cycle " << cycles;
    ASSERT_EQ(feet.z, 650);
    x = feet.x;
    ++cycles;
  }
  // Map x 33 at 420: the player's box (24..28) lies 5 pixels ahead; at 450 (map x 35) the nearest was 7.
  EXPECT_EQ(cycles, 36);

  // Stopped: 1 (no way) -> 2 (the roll) -> 1, or 2 -> 9 10 11 12 -> 1 on about half the tries.
  SoundCapture sounds;
  int tries = 0, attacks = 0, strikes = 0;
  for (int f = 0; f < 1200; ++f) {
    const int16_t before = State();
    game.health = 100;
    RenderScene();
    const int16_t after = State();
    ASSERT_EQ(Feet().x, 420) << "frame " << f;
    switch (before) {
      case 1: ASSERT_EQ(after, 2); break;
      case 2:
        ++tries;
        ASSERT_TRUE(after == 1 || after == 9) << after;
        if (after == 9) ++attacks;
        break;
      case 11:
        ++strikes;
        ASSERT_GE(100 - game.health, 4);
        ASSERT_LE(100 - game.health, 7);
        ASSERT_EQ(after, 12);
        break;
      default:
        ASSERT_TRUE(before >= 9 && before <= 12) << before;
        ASSERT_EQ(after, before == 12 ? 1 : before + 1);
    }
  }
  EXPECT_GT(tries, 100);
  EXPECT_NEAR(static_cast<double>(attacks) / tries, 0.5, 0.1) << attacks << " of " << tries;
  EXPECT_NEAR(strikes, attacks, 1);
  // Each attack: the aim sound, then the strike heard on the player's voice and the gun on voice 5.
  int aims = 0, hits = 0, guns = 0;
  for (const auto& [slot, voice] : sounds.Played()) {
    if (slot == 28 && voice == 5) ++aims;
    if (slot == 31 && voice == 6) ++hits;
    if (slot == 29 && voice == 5) ++guns;
  }
  EXPECT_EQ(aims, attacks);
  EXPECT_EQ(hits, strikes);
  EXPECT_EQ(guns, strikes);
}

// Small on screen (30 pixels or less) an enemy never attacks, however often it rolls.
TEST_F(Enemies, OnlyACloseEnemyAttacks) {
  struct Case {
    int16_t h;
    bool attacks;
  };
  for (const Case c : {Case{30, false}, Case{31, true}, Case{-5, false}}) {
    int attacks = 0;
    for (int i = 0; i < 200; ++i) {
      PlaceEnemy(1, 322, 1000, 650, 2);
      EnemyDecide(1, c.h);
      if (State() == 9) {
        ++attacks;
      } else {
        ASSERT_EQ(State(), 1);
      }
    }
    if (c.attacks) {
      EXPECT_NEAR(attacks, 100, 25) << "h " << c.h;
    } else {
      EXPECT_EQ(attacks, 0) << "h " << c.h;
    }
  }
}

TEST_F(Enemies, OutOfViewAnEnemyKeepsItsStateAndResumesWhereItStopped) {
  game.cameraX = 300;
  game.cameraZ = 650;
  game.cameraYaw = 270;  // looking away, along -X
  PlaceEnemy(1, 323, 1500, 650, 5, 3);
  for (int f = 0; f < 50; ++f) RenderScene();
  EXPECT_EQ(State(), 5);
  EXPECT_EQ(Feet().x, 1500);
  game.cameraYaw = 90;
  RenderScene();
  EXPECT_EQ(State(), 6);
  EXPECT_EQ(Feet().x, 1490);
  game.cameraYaw = 270;
  for (int f = 0; f < 50; ++f) RenderScene();
  EXPECT_EQ(State(), 6);
  game.cameraYaw = 90;
  RenderScene();
  RenderScene();
  EXPECT_EQ(State(), 8);
  EXPECT_EQ(Feet().x, 1480);
}

TEST_F(Enemies, WhileADoorMovesNoOneChoosesAWay) {
  game.cameraX = 300;
  game.cameraZ = 650;
  game.cameraYaw = 90;
  for (int door = 20; door <= 23; ++door) {
    for (int16_t counter : {int16_t{22}, int16_t{-3}}) {
      game.doorCounter = {};
      game.doorCounter[static_cast<size_t>(door)] = counter;
      PlaceEnemy(1, 321, 1500, 650, 1);
      RenderScene();
      EXPECT_EQ(State(), 2) << "door " << door;
      EXPECT_EQ(Direction(), -1) << "door " << door;
    }
  }
  game.doorCounter = {};
  PlaceEnemy(1, 321, 1500, 650, 1);
  RenderScene();
  EXPECT_EQ(State(), 3);
}

// The four rules in order, on a map 50 columns wide (map x 14..307); the enemy at map (ex, ey), the
// player at (px, py), both by the map formulas. Blocks: another enemy's mark or a wall between them.
TEST_F(Enemies, ChoosesTheWayByTheFourRulesInOrder) {
  struct Case {
    const char* what;
    int16_t enemyX, enemyZ, playerX, playerZ;
    int16_t blockerX, blockerZ;  // another enemy; 0: none
    int16_t state, direction;
  };
  // Map x = 0.06 X + 8; map y = (12 - Z / 100) * 6 + 7 (y grows as Z falls).
  constexpr Case kCases[] = {
      {"player left", 2000, 650, 300, 650, 0, 0, 3, 3},
      {"player right", 300, 650, 2000, 650, 0, 0, 3, 1},
      {"player left and up: left first", 2000, 650, 300, 1050, 0, 0, 3, 3},
      {"player up, left blocked", 2000, 650, 300, 1050, 1920, 650, 3, 0},
      {"player down, right blocked", 300, 250, 2000, 50, 380, 250, 3, 2},
      {"straight above", 1000, 250, 1000, 1050, 0, 0, 3, 0},
      {"straight below", 1000, 1050, 1000, 250, 0, 0, 3, 2},
      {"up: another enemy's mark 5 pixels on", 1000, 250, 1000, 1050, 1000, 350, 2, -1},
      {"up: another enemy's mark 7 pixels on", 1000, 250, 1000, 1050, 1000, 383, 3, 0},
      {"on the player: nowhere", 1000, 650, 1000, 650, 0, 0, 2, -1},
      {"player 6 pixels left: his box 4 on", 1000, 650, 900, 650, 0, 0, 2, -1},
      {"player 8 pixels left: his box 6 on", 1000, 650, 867, 650, 0, 0, 2, -1},
      {"player 9 pixels left: his box 7 on", 1000, 650, 850, 650, 0, 0, 3, 3},
      // 200 map pixels across is 3334 units: from there no vertical way is chosen.
      {"199 pixels across, up blocked sideways", 4100, 250, 784, 1050, 4020, 250, 3, 0},
      {"200 pixels across: no way up", 4100, 250, 767, 1050, 4020, 250, 2, -1},
      {"200 pixels across: no way down", 4100, 1050, 767, 250, 4020, 1050, 2, -1},
  };
  for (const Case& c : kCases) {
    game.spriteCount = 0;
    game.spriteVertexCount = 0;
    game.cameraX = c.playerX;
    game.cameraZ = c.playerZ;
    PlaceEnemy(1, 322, c.enemyX, c.enemyZ, 2);
    if (c.blockerX != 0) PlaceEnemy(2, 321, c.blockerX, c.blockerZ, 2);
    EnemyChooseDirection(1);
    EXPECT_EQ(State(), c.state) << c.what;
    EXPECT_EQ(Direction(), c.direction) << c.what;
    // The map is drawn again afterwards: no trace of the player's box.
    const std::vector<uint8_t> after(LayerPixels(2), LayerPixels(2) + kLayerBytes);
    DrawCollisionMap(0, 0, 2);
    EXPECT_EQ(after, std::vector<uint8_t>(LayerPixels(2), LayerPixels(2) + kLayerBytes)) << c.what;
  }
}

TEST_F(Enemies, AWallAheadStopsTheWalk) {
  game.levelMap[6][10] = 1;  // a wall cell between them: map x 58..67
  game.cameraX = 300;
  game.cameraZ = 650;
  PlaceEnemy(1, 321, 1150, 650, 2);  // map x 77: the wall lies 10 pixels left, out of reach
  EnemyChooseDirection(1);
  EXPECT_EQ(Direction(), 3);
  PlaceEnemy(1, 321, 1050, 650, 2);  // map x 71: 4 pixels from the wall's box
  EnemyChooseDirection(1);
  EXPECT_EQ(State(), 2);
  EXPECT_EQ(Direction(), -1);
}

TEST_F(Enemies, MoveSpriteStepsTenUnitsAlongItsDirection) {
  struct Case {
    int16_t direction, dx, dz;
  };
  constexpr Case kCases[] = {{0, 0, 10}, {1, 10, 0}, {2, 0, -10}, {3, -10, 0}, {-1, 0, 0}, {4, 0, 0}};
  for (const Case& c : kCases) {
    PlaceEnemy(1, 321, 500, 500, 3);
    MoveSprite(1, c.direction);
    for (int v = 1; v <= 3; ++v) {
      const Vertex p = ReadVertex(v);
      EXPECT_EQ(p.x, 500 + c.dx) << "direction " << c.direction << " vertex " << v;
      EXPECT_EQ(p.z, 500 + c.dz) << "direction " << c.direction << " vertex " << v;
      EXPECT_EQ(p.y, v == 3 ? kEnemyHeight : 0);
    }
  }
}

// Every strike lands with the hit sound on voice 6; over many strikes each kind covers its whole range.
TEST_F(Enemies, EachKindDealsItsDamage) {
  struct Case {
    int16_t kind, least, most;
  };
  constexpr Case kCases[] = {{321, 4, 7}, {322, 8, 12}, {323, 12, 17}};
  for (const Case& c : kCases) {
    SoundCapture sounds;
    int least = 1000, most = 0;
    for (int i = 0; i < 400; ++i) {
      game.health = 100;
      EnemyStrikesPlayer(c.kind);
      least = std::min(least, 100 - game.health);
      most = std::max(most, 100 - game.health);
    }
    EXPECT_EQ(least, c.least) << c.kind;
    EXPECT_EQ(most, c.most) << c.kind;
    const auto played = sounds.Played();
    EXPECT_EQ(played.size(), 400u);
    for (const auto& p : played) EXPECT_EQ(p, (std::pair<int, int>{31, 6}));
  }
  // Another kind does nothing to the player.
  game.health = 50;
  EnemyStrikesPlayer(300);
  EXPECT_EQ(game.health, 50);
}

// A strike can take health below zero; it stays below (the frame loop ends the player at 0 or less).
TEST_F(Enemies, AStrikeTakesHealthBelowZero) {
  game.health = 3;
  EnemyStrikesPlayer(323);
  EXPECT_LE(game.health, -9);
  EXPECT_GE(game.health, -14);
}


// Walking frames 3, 5 and 7 roll as well: only the roll's sound comes of it, the walk goes on, and each
// roll takes one number from the generator.
TEST_F(Enemies, TheRollInAWalkingFrameOnlySoundsAndTheWalkGoesOn) {
  struct Case {
    int16_t state, h;
    bool mayAttack;
  };
  constexpr Case kCases[] = {{3, 31, true}, {5, 57, true}, {7, 31, true}, {3, 30, false}, {5, 12, false}};
  for (const Case& c : kCases) {
    SoundCapture sounds;
    int expectedAims = 0;
    for (int i = 0; i < 200; ++i) {
      PlaceEnemy(1, 321, 1000, 650, c.state, 1);
      // The same seed again: the first number decides, as EnemyDecide draws it.
      SeedRandom(static_cast<uint32_t>(i));
      const bool attackRoll = RandomUniform() * 2 < 1;
      const double next = RandomUniform();
      SeedRandom(static_cast<uint32_t>(i));
      StepEnemy(1, 321, c.state, c.h);
      ASSERT_EQ(State(), c.state + 1) << "state " << c.state;
      ASSERT_EQ(Direction(), 1);
      ASSERT_EQ(Feet().x, 1010);
      ASSERT_EQ(RandomUniform(), next) << "one number a walking step";
      if (attackRoll && c.mayAttack) ++expectedAims;
    }
    const auto played = sounds.Played();
    EXPECT_EQ(static_cast<int>(played.size()), expectedAims) << "state " << c.state << " h " << c.h;
    for (const auto& p : played) EXPECT_EQ(p, (std::pair<int, int>{28, 5}));
    if (c.mayAttack) {
      EXPECT_GT(expectedAims, 60);
    }
  }
}

// The generator is the game's one: a seed gives the same rolls again.
TEST_F(Enemies, TheSameSeedGivesTheSameAttacks) {
  auto run = [&] {
    SeedRandom(99);
    std::vector<int16_t> states;
    PlaceEnemy(1, 322, 1000, 650, 2);
    for (int i = 0; i < 40; ++i) {
      EnemyDecide(1, 40);
      states.push_back(State());
    }
    return states;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace gameplay_test
