// The walking soak: seeded random key play through every shipped level part, in process and headless,
// checking after every frame that the player is on the map and not inside a wall, door or exit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "game/collision_map.h"
#include "game/enemies.h"
#include "game/gameplay_step.h"
#include "game/input.h"
#include "game_test_support.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/xms.h"
#include "render/scene.h"
#include "state/game_state.h"
#include "world/level_loader.h"

namespace gameplay_test {
namespace {

namespace fs = std::filesystem;

// The level parts of a DATA tree, found by their vertex files.
std::vector<std::pair<int16_t, int16_t>> ShippedParts(const std::string& dataDir) {
  std::vector<std::pair<int16_t, int16_t>> parts;
  const std::regex levelName("level([0-9]+)", std::regex::icase);
  const std::regex verName("ver([0-9]+)_([0-9]+)\\.dat", std::regex::icase);
  std::error_code ec;
  for (const auto& level : fs::directory_iterator(dataDir + "/LEVELS", ec)) {
    std::smatch m;
    const std::string name = level.path().filename().string();
    if (!std::regex_match(name, m, levelName)) continue;
    for (const auto& file : fs::directory_iterator(level.path(), ec)) {
      const std::string f = file.path().filename().string();
      if (std::regex_match(f, m, verName)) {
        parts.emplace_back(static_cast<int16_t>(std::stoi(m[1])), static_cast<int16_t>(std::stoi(m[2])));
      }
    }
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

// Whether map pixel (px, py) lies in the box of a wall, exit or closed door of levelMap; depth is how many
// pixels it lies inside the box's nearest edge.
bool InCellBox(int px, int py, int* depth) {
  struct Box {
    int16_t code, x1, y1, x2, y2;
  };
  static constexpr Box kBoxes[] = {{1, -2, 0, 7, 8},  {24, -2, 0, 7, 8}, {25, -2, 0, 7, 8}, {26, -2, 0, 7, 8},
                                   {27, -2, 0, 7, 8}, {20, -2, 0, 7, 3}, {21, -2, 0, 1, 8}, {22, -2, 5, 7, 8},
                                   {23, 5, 0, 7, 8}};
  bool in = false;
  *depth = 0;
  // Only the cells whose boxes can reach the pixel: x 6c-2..6c+7, y 6r..6r+8.
  const int c1 = std::max(1, (px - 7) / 6), c2 = std::min<int>(game.mapCols, (px + 2) / 6 + 1);
  const int r1 = std::max(1, (py - 8) / 6), r2 = std::min<int>(game.mapRows, py / 6 + 1);
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      for (const Box& b : kBoxes) {
        if (b.code != game.levelMap[r][c]) continue;
        const int x1 = 6 * c + b.x1, x2 = 6 * c + b.x2, y1 = 6 * r + b.y1, y2 = 6 * r + b.y2;
        if (px < x1 || px > x2 || py < y1 || py > y2) continue;
        in = true;
        *depth = std::max(*depth, 1 + std::min({px - x1, x2 - px, py - y1, y2 - py}));
      }
    }
  }
  return in;
}

// The probes look one map pixel ahead along the motion rounded to one of eight directions, so walking
// almost along a wall, running (23 units, 1.4 pixels a frame) or walking and strafing at once can carry
// the player onto the outermost pixel of a box, never further: the next probe always sees the box.
constexpr int kGrazeDepth = 1;
// A pick-up's mark is drawn after the walls and overwrites the outermost pixels of the wall box beside it
// (cell boxes overlap their neighbours), so next to a pick-up the probes see one pixel of the wall less and
// the player can stand one pixel deeper, still well in front of the wall's face.
constexpr int kGrazeDepthBesideAPickUp = 2;

// True when a pick-up mark (colours 11..21) lies on the collision map within one pixel of (px, py).
bool BesideAPickUpMark(int px, int py) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int16_t c = GetPixel(2, static_cast<int16_t>(px + dx), static_cast<int16_t>(py + dy));
      if (c >= 11 && c <= 21) return true;
    }
  }
  return false;
}

struct SoakFigures {
  long frames = 0;
  long framesInWall = 0;
  long framesOffMap = 0;
  long entries = 0;       // times the player went from free floor into a box
  int deepest = 0;        // pixels inside a box's nearest edge, away from pick-ups
  int deepestBesideAPickUp = 0;  // the same where a pick-up's mark took the wall's outer pixel
  long longestStay = 0;   // consecutive frames inside a box
  long partChanges = 0;
  std::vector<std::string> examples;
};

// The keys the soak plays; the wait-until-released keys are played by setting what their press does.
constexpr int16_t kPlayedKeys[] = {kRightShift, kLeft, kRight, kComma, kPeriod, kUp,
                                   kDown,       kHome, kPageUp, kPageDown, 57 /* Space */, 28 /* Enter */,
                                   2,           3,     4,       35 /* H */, 29 /* Ctrl */};

// Plays the part loaded now.
void Soak(long frames, uint32_t seed, SoakFigures& fig) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<bool> held(std::size(kPlayedKeys), false);
  bool wasIn = false;
  long stay = 0;
  for (long f = 0; f < frames; ++f) {
    // Each frame a key changes with probability 0.3; movement keys are favoured by appearing early.
    if (uniform(random) < 0.3) {
      const auto k = static_cast<size_t>(std::min(uniform(random), uniform(random) + 0.2) *
                                         static_cast<double>(std::size(kPlayedKeys)));
      const size_t key = std::min(k, std::size(kPlayedKeys) - 1);
      held[key] = !held[key];
      KitKeyEvent(kPlayedKeys[key], held[key]);
    }
    if (uniform(random) < 0.004) game.quickTurnFrames = 18;                      // R, once let go
    if (uniform(random) < 0.002) game.mapOverlayOn = static_cast<int16_t>((game.mapOverlayOn + 1) % 2);  // Tab
    game.health = 100;
    const int16_t partBefore = game.currentPart;
    const int16_t levelBefore = game.currentLevel;
    ReadPlayerInput();
    GameplayStep();
    if (game.currentPart != partBefore || game.currentLevel != levelBefore) ++fig.partChanges;

    ++fig.frames;
    const int px = MapX(game.cameraX);
    const int py = MapY(game.cameraZ);
    if (px < 4 || px > 6 * game.mapCols + 7 || py < 6 || py > 6 * game.mapRows + 8) ++fig.framesOffMap;
    int depth = 0;
    const bool in = InCellBox(px, py, &depth);
    if (in) {
      ++fig.framesInWall;
      ++stay;
      fig.longestStay = std::max(fig.longestStay, stay);
      if (depth > kGrazeDepth && BesideAPickUpMark(px, py)) {
        fig.deepestBesideAPickUp = std::max(fig.deepestBesideAPickUp, depth);
      } else {
        fig.deepest = std::max(fig.deepest, depth);
      }
      if (!wasIn) {
        ++fig.entries;
        if (fig.examples.size() < 8) {
          char text[160];
          std::snprintf(text, sizeof text, "level %d part %d frame %ld: (%d, %d) heading %d speeds %d/%d depth %d",
                        game.currentLevel, game.currentPart, f, game.cameraX, game.cameraZ, game.cameraYaw,
                        game.forwardSpeed, game.strafeSpeed, depth);
          fig.examples.emplace_back(text);
        }
      }
    } else {
      stay = 0;
    }
    wasIn = in;
  }
  LetGoAll();
}

// Parts entered through an exit have no start of their own (their map gives 0, 0): the player is put at
// the middle of the first cell whose column on the collision map is free there.
void PlaceOnFreeFloor() {
  int depth = 0;
  if (!InCellBox(MapX(game.cameraX), MapY(game.cameraZ), &depth)) return;
  for (int r = 2; r < game.mapRows; ++r) {
    for (int c = 2; c < game.mapCols; ++c) {
      const auto x = static_cast<int16_t>(100 * c - 92);
      const auto z = static_cast<int16_t>(100 * (game.mapRows - r) + 50);
      bool free = !InCellBox(MapX(x), MapY(z), &depth);
      for (int dy = -1; dy <= 1; ++dy) {
        free = free && GetPixel(2, MapX(x), static_cast<int16_t>(MapY(z) + dy)) == 0;
      }
      if (free) {
        game.cameraX = x;
        game.cameraZ = z;
        return;
      }
    }
  }
}

void Print(const char* what, const SoakFigures& fig) {
  std::printf("soak %s: %ld frames, %ld inside a box (%ld entries, deepest %d px, %d px beside a pick-up, "
              "longest %ld frames), %ld off the map, %ld part changes\n",
              what, fig.frames, fig.framesInWall, fig.entries, fig.deepest, fig.deepestBesideAPickUp, fig.longestStay,
              fig.framesOffMap, fig.partChanges);
  for (const std::string& e : fig.examples) std::printf("  %s\n", e.c_str());
}

// A made-up part: rooms, a corridor, pillars and a door-less doorway, walls touching at corners.
constexpr const char* kRooms[] = {
    "111111111111111111111111111111",
    "100000000000100000000000000001",
    "100000000000100000000100000001",
    "100010001000100000000000000001",
    "100000000000000000000000100001",
    "100000000000100001000000000001",
    "100010001000100000000000000001",
    "111111101111111111111101111111",
    "100000000000000000000000000001",
    "101010101010101010101010101001",
    "100000000000000000000000000001",
    "100000110000000000011000000001",
    "100000110000000000011000000001",
    "100000000000100000000000000001",
    "111111111111111111111111111111",
};

TEST(GameplaySoak, RandomPlayInAMadeUpPart) {
  StartKitOnce();
  const char* framesText = std::getenv("BRASK_SOAK_FRAMES");
  const long frames = framesText != nullptr ? std::atol(framesText) : 50000;
  FreshState(static_cast<int16_t>(std::size(kRooms)), 30);
  for (int r = 1; r <= game.mapRows; ++r) {
    for (int c = 1; c <= game.mapCols; ++c) game.levelMap[r][c] = kRooms[r - 1][c - 1] == '1' ? 1 : 0;
  }
  DrawCollisionMap(0, 0, 2);
  game.cameraX = 300;  // row 3, column 4
  game.cameraZ = 1250;
  SoakFigures fig;
  Soak(frames, 7, fig);
  Print("made-up part", fig);
  EXPECT_EQ(fig.framesOffMap, 0);
  EXPECT_LE(fig.deepest, kGrazeDepth);
  EXPECT_LE(fig.deepestBesideAPickUp, kGrazeDepthBesideAPickUp);
}

TEST(GameplaySoak, RandomPlayNeverLeavesTheMapNorEntersAWall) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
  const char* framesText = std::getenv("BRASK_SOAK_FRAMES");
  const long frames = framesText != nullptr ? std::atol(framesText) : 20000;
  e2e::Sandbox sandbox;
  const auto parts = ShippedParts(sandbox.Path("DATA"));
  ASSERT_FALSE(parts.empty());
  const fs::path home = fs::current_path();
  fs::current_path(sandbox.Dir());
  StartKitOnce();
  FreshState(1, 1);

  SoakFigures total;
  for (const auto& [level, part] : parts) {
    SoakFigures fig;
    game.currentLevel = 0;  // entered as a new level: the part's own start position
    game.currentPart = 0;
    LoadLevelPart(level, part);
    PlaceOnFreeFloor();
    Soak(frames, static_cast<uint32_t>(1000 * level + part), fig);
    const std::string what = "level " + std::to_string(level) + " part " + std::to_string(part);
    Print(what.c_str(), fig);
    total.frames += fig.frames;
    total.framesInWall += fig.framesInWall;
    total.framesOffMap += fig.framesOffMap;
    total.entries += fig.entries;
    total.deepest = std::max(total.deepest, fig.deepest);
    total.deepestBesideAPickUp = std::max(total.deepestBesideAPickUp, fig.deepestBesideAPickUp);
  }
  fs::current_path(home);
  std::printf("soak: %zu parts, %ld frames, %ld inside a box, deepest %d px (%d beside a pick-up), %ld off the map\n",
              parts.size(), total.frames, total.framesInWall, total.deepest, total.deepestBesideAPickUp,
              total.framesOffMap);
  EXPECT_EQ(total.framesOffMap, 0);
  EXPECT_LE(total.deepest, kGrazeDepth);
  EXPECT_LE(total.deepestBesideAPickUp, kGrazeDepthBesideAPickUp);
}


// The enemy soak: the same random play with every frame drawn as the frame loop draws it, so that the enemies
// in view walk, roll and strike; now and then one is hurt or killed as a shot would. After every frame no live
// enemy may stand inside a wall, exit or closed door, nor off the map.
struct EnemySoakFigures {
  long frames = 0;
  long steps = 0;      // enemy draw records stepped (states 1..23)
  long choices = 0;    // state 1 met in view
  long walks = 0;      // choices that found a way
  long strikes = 0;
  long inBox = 0;      // enemy-frames inside a box
  long offMap = 0;
  std::vector<std::string> examples;
  std::vector<std::string> stuck;
};

struct EnemyTrack {
  long choices = 0, walks = 0, farChoices = 0;
};

void EnemySoak(long frames, uint32_t seed, EnemySoakFigures& fig) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<bool> held(std::size(kPlayedKeys), false);
  std::vector<EnemyTrack> track(static_cast<size_t>(game.spriteCount) + 1);
  const int16_t level = game.currentLevel, part = game.currentPart;
  auto record = [](int s, int16_t w[7]) { XmsToHost(w, game.xmsSprites, 16u * static_cast<uint32_t>(s), 14); };
  for (long f = 0; f < frames && game.currentLevel == level && game.currentPart == part; ++f) {
    if (uniform(random) < 0.3) {
      const auto k = static_cast<size_t>(std::min(uniform(random), uniform(random) + 0.2) *
                                         static_cast<double>(std::size(kPlayedKeys)));
      const size_t key = std::min(k, std::size(kPlayedKeys) - 1);
      held[key] = !held[key];
      KitKeyEvent(kPlayedKeys[key], held[key]);
    }
    // Now and then an enemy is hurt (14) or killed (16), as a shot would.
    if (game.spriteCount > 0 && uniform(random) < 0.003) {
      const int s = 1 + static_cast<int>(uniform(random) * game.spriteCount);
      int16_t w[7];
      record(s, w);
      if (w[6] >= 321 && w[6] <= 323 && w[5] < 16) {
        w[5] = uniform(random) < 0.3 ? int16_t{16} : int16_t{14};
        XmsFromHost(game.xmsSprites, 16u * static_cast<uint32_t>(s), w, 14);
      }
    }
    game.health = 100;
    std::vector<int16_t> before(static_cast<size_t>(game.spriteCount) + 1);
    for (int s = 1; s <= game.spriteCount; ++s) {
      int16_t w[7];
      record(s, w);
      before[static_cast<size_t>(s)] = w[6] >= 321 && w[6] <= 323 ? w[5] : int16_t{0};
    }
    RenderScene();
    ReadPlayerInput();
    GameplayStep();
    if (game.currentLevel != level || game.currentPart != part) break;  // through an exit: the part is done
    ++fig.frames;

    const int px = MapX(game.cameraX), py = MapY(game.cameraZ);
    for (int s = 1; s <= game.spriteCount; ++s) {
      int16_t w[7];
      record(s, w);
      if (w[6] < 321 || w[6] > 323) continue;
      const int16_t was = before[static_cast<size_t>(s)];
      if (was != w[5] && was >= 1 && was <= 23) ++fig.steps;
      if (was == 1 && w[5] != 1) {
        EnemyTrack& t = track[static_cast<size_t>(s)];
        ++fig.choices;
        ++t.choices;
        if (w[5] == 3) {
          ++fig.walks;
          ++t.walks;
        }
      }
      if (was == 11) ++fig.strikes;
      if (w[5] >= 24) continue;  // a body no longer counts
      int16_t v[3];
      XmsToHost(v, game.xmsSpriteVertices, 8u * static_cast<uint16_t>(w[2]), 6);
      const int ex = MapX(v[0]), ey = MapY(v[2]);
      if (was == 1 && w[5] == 2 && std::abs(ex - px) + std::abs(ey - py) > 12) ++track[static_cast<size_t>(s)].farChoices;
      const bool off = ex < 4 || ex > 6 * game.mapCols + 7 || ey < 6 || ey > 6 * game.mapRows + 8;
      int depth = 0;
      const bool in = InCellBox(ex, ey, &depth);
      if (off) ++fig.offMap;
      if (in) ++fig.inBox;
      if ((off || in) && fig.examples.size() < 8) {
        char text[200];
        std::snprintf(text, sizeof text, "level %d part %d frame %ld: enemy %d (kind %d, state %d) at (%d, %d), map (%d, %d)%s",
                      level, part, f, s, w[6], w[5], v[0], v[2], ex, ey, off ? " off the map" : " inside a box");
        fig.examples.emplace_back(text);
      }
    }
  }
  // Stuck: an enemy seen choosing many times, mostly with the player well away, that hardly ever walked.
  for (int s = 1; s < static_cast<int>(track.size()); ++s) {
    const EnemyTrack& t = track[static_cast<size_t>(s)];
    if (t.choices >= 40 && t.walks * 10 < t.choices && t.farChoices * 2 > t.choices) {
      int16_t w[7], v[3];
      record(s, w);
      XmsToHost(v, game.xmsSpriteVertices, 8u * static_cast<uint16_t>(w[2]), 6);
      char text[160];
      std::snprintf(text, sizeof text, "level %d part %d: enemy %d at (%d, %d) chose %ld times and walked %ld times",
                    level, part, s, v[0], v[2], t.choices, t.walks);
      fig.stuck.emplace_back(text);
    }
  }
  LetGoAll();
}

TEST(GameplaySoak, EnemiesStayOnTheFloorThroughRandomPlay) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
  const char* framesText = std::getenv("BRASK_ENEMY_SOAK_FRAMES");
  const long frames = framesText != nullptr ? std::atol(framesText) : 4000;
  e2e::Sandbox sandbox;
  const auto parts = ShippedParts(sandbox.Path("DATA"));
  ASSERT_FALSE(parts.empty());
  const fs::path home = fs::current_path();
  fs::current_path(sandbox.Dir());
  StartKitOnce();
  FreshState(1, 1);
  SeedRandom(4242);

  EnemySoakFigures total;
  for (const auto& [level, part] : parts) {
    // A part left through an exit is entered again for the rest of its frames.
    for (long done = 0; done < frames;) {
      game.currentLevel = 0;
      game.currentPart = 0;
      LoadLevelPart(level, part);
      PlaceOnFreeFloor();
      EnemySoakFigures fig;
      EnemySoak(frames - done, static_cast<uint32_t>(1000 * level + part + done), fig);
      done += std::max(fig.frames, 1L);
      total.frames += fig.frames;
      total.steps += fig.steps;
      total.choices += fig.choices;
      total.walks += fig.walks;
      total.strikes += fig.strikes;
      total.inBox += fig.inBox;
      total.offMap += fig.offMap;
      for (const std::string& e : fig.examples) {
        if (total.examples.size() < 8) total.examples.push_back(e);
      }
      for (const std::string& e : fig.stuck) total.stuck.push_back(e);
    }
  }
  fs::current_path(home);
  std::printf("enemy soak: %zu parts, %ld frames, %ld enemy steps, %ld choices (%ld walks), %ld strikes, "
              "%ld enemy-frames inside a box, %ld off the map\n",
              parts.size(), total.frames, total.steps, total.choices, total.walks, total.strikes, total.inBox,
              total.offMap);
  for (const std::string& e : total.examples) std::printf("  %s\n", e.c_str());
  for (const std::string& e : total.stuck) std::printf("  stuck: %s\n", e.c_str());
  EXPECT_EQ(total.inBox, 0);
  EXPECT_EQ(total.offMap, 0);
  EXPECT_GT(total.walks, 100) << "the enemies were hardly seen";
}


// Where each enemy of the shipped levels is placed it can set off toward the player from almost anywhere in
// its part: an enemy boxed in by an obstacle and a wall next to it would stand there for most of the game.
TEST(GameplaySoak, EveryShippedEnemyCanSetOffFromWhereItStands) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
  e2e::Sandbox sandbox;
  const auto parts = ShippedParts(sandbox.Path("DATA"));
  const fs::path home = fs::current_path();
  fs::current_path(sandbox.Dir());
  StartKitOnce();
  FreshState(1, 1);
  for (const auto& [level, part] : parts) {
    game.currentLevel = 0;
    game.currentPart = 0;
    LoadLevelPart(level, part);
    for (int16_t s = 1; s <= game.spriteCount; ++s) {
      int16_t w[7];
      XmsToHost(w, game.xmsSprites, 16u * static_cast<uint32_t>(s), 14);
      if (w[6] < 321 || w[6] > 323) continue;
      int tried = 0, found = 0;
      for (int r = 2; r < game.mapRows; ++r) {
        for (int c = 2; c < game.mapCols; ++c) {
          if (game.levelMap[r][c] != 0) continue;
          game.cameraX = static_cast<int16_t>(100 * c - 92);  // the middle of the cell
          game.cameraZ = static_cast<int16_t>(100 * (game.mapRows - r) + 50);
          int16_t ready[7];
          std::copy(w, w + 7, ready);
          ready[5] = 2;
          XmsFromHost(game.xmsSprites, 16u * static_cast<uint32_t>(s), ready, 14);
          EnemyChooseDirection(s);
          int16_t after[7];
          XmsToHost(after, game.xmsSprites, 16u * static_cast<uint32_t>(s), 14);
          ++tried;
          if (after[5] == 3) ++found;
        }
      }
      XmsFromHost(game.xmsSprites, 16u * static_cast<uint32_t>(s), w, 14);
      EXPECT_GE(found * 10, tried * 8) << "level " << level << " part " << part << " enemy " << s << " (kind " << w[6]
                                       << "): a way from only " << found << " of " << tried << " places";
    }
  }
  fs::current_path(home);
}

}  // namespace
}  // namespace gameplay_test
