// DrawCollisionMap: the cell boxes and door strips, the sprite marks in their order and colours, enemies at
// the vertex of their corner 3, marks clipped at the layer's edge, the failed sprite read, and the overlay.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/collision_map.h"
#include "game_test_support.h"
#include "platform/kit.h"
#include "state/game_state.h"

namespace gameplay_test {
namespace {

struct Rect {
  int x1, y1, x2, y2;
};

// Every pixel of the rectangle has the colour, and nothing else of the layer is non-zero.
void ExpectOnly(const Rect& r, int colour, const char* what) {
  int inside = 0;
  int outside = 0;
  for (int16_t y = 0; y < kLayerHeight; ++y) {
    for (int16_t x = 0; x < kLayerWidth; ++x) {
      const int16_t p = GetPixel(2, x, y);
      const bool in = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
      if (in && p == colour) ++inside;
      if (!in && p != 0) ++outside;
    }
  }
  EXPECT_EQ(inside, (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1)) << what;
  EXPECT_EQ(outside, 0) << what;
}

int NonZero(int16_t layer) {
  int n = 0;
  for (int16_t y = 0; y < kLayerHeight; ++y) {
    for (int16_t x = 0; x < kLayerWidth; ++x) n += GetPixel(layer, x, y) != 0;
  }
  return n;
}

struct CellCase {
  int16_t code;
  Rect box;  // for the cell of row 3, column 4
};

TEST_F(GameplayTest, CellsDrawTheirBoxesInTheBlockedColour) {
  const CellCase cases[] = {
      {1, {22, 18, 31, 26}},  {24, {22, 18, 31, 26}}, {25, {22, 18, 31, 26}}, {26, {22, 18, 31, 26}},
      {27, {22, 18, 31, 26}}, {20, {22, 18, 31, 21}}, {21, {22, 18, 25, 26}}, {22, {22, 23, 31, 26}},
      {23, {29, 18, 31, 26}},
  };
  for (const CellCase& c : cases) {
    FreshState(10, 10);
    FillLayer(2, 77);  // the redraw starts from a clear layer
    game.levelMap[3][4] = c.code;
    DrawCollisionMap(0, 0, 2);
    ExpectOnly(c.box, 201, "cell code");
  }
  for (int16_t code : {int16_t{2}, int16_t{19}, int16_t{28}, int16_t{300}, int16_t{-1}}) {
    FreshState(10, 10);
    game.levelMap[3][4] = code;
    DrawCollisionMap(0, 0, 2);
    EXPECT_EQ(NonZero(2), 0) << "code " << code;
  }
}

TEST_F(GameplayTest, NeighbouringWallsOverlap) {
  game.levelMap[3][4] = 1;
  game.levelMap[3][5] = 1;
  DrawCollisionMap(0, 0, 2);
  ExpectOnly({22, 18, 37, 26}, 201, "two walls side by side");
}

// The redraw starts again from the cells as they stand: what was drawn over the map since goes, a cell that
// changed (a door opened, then closed again) is drawn as it now is.
TEST_F(GameplayTest, EachRedrawShowsTheCellsAsTheyNowStand) {
  game.levelMap[3][4] = 1;
  game.levelMap[3][6] = 20;
  DrawCollisionMap(0, 0, 2);
  FillBox(2, 100, 100, 104, 104, 201);  // the player's box, as an enemy looks for its way
  DrawCollisionMap(0, 0, 2);
  EXPECT_EQ(GetPixel(2, 102, 102), 0);
  EXPECT_EQ(GetPixel(2, 25, 20), 201);
  EXPECT_EQ(GetPixel(2, 36, 19), 201);  // the door's strip
  game.levelMap[3][6] = 0;              // opened
  DrawCollisionMap(0, 0, 2);
  EXPECT_EQ(GetPixel(2, 36, 19), 0);
  ExpectOnly({22, 18, 31, 26}, 201, "the wall alone");
  game.levelMap[3][6] = 20;  // closed again
  DrawCollisionMap(0, 0, 2);
  EXPECT_EQ(GetPixel(2, 36, 19), 201);
  game.mapRows = 9;  // another part's size over the same cells
  DrawCollisionMap(0, 0, 2);
  EXPECT_EQ(GetPixel(2, 36, 19), 201);
  game.levelMap[3][4] = 0;
  game.levelMap[3][6] = 0;
  DrawCollisionMap(0, 0, 2);
  EXPECT_EQ(NonZero(2), 0);
}

struct MarkCase {
  int16_t kind, state;
  Rect box;
  int colour;  // 0: no mark at all
};

TEST_F(GameplayTest, SpritesLeaveTheirMarks) {
  // Sprite at row 5, column 7; corner 3 at (1000, 0, 500), map pixel (68, 37) with 10 rows.
  const MarkCase cases[] = {
      // wall pictures by kind mod 4: 0 top, 1 left, 2 bottom, 3 right
      {52, 0, {44, 30, 45, 33}, 201}, {53, 0, {40, 34, 44, 34}, 201}, {50, 0, {44, 35, 45, 38}, 201},
      {51, 0, {45, 34, 49, 34}, 201}, {58, 0, {44, 35, 45, 38}, 201}, {59, 0, {}, 0},
      {60, 0, {43, 33, 46, 35}, 201}, {300, 10, {43, 33, 46, 35}, 201}, {301, 0, {43, 33, 46, 35}, 11},
      {307, 0, {43, 33, 46, 35}, 17}, {311, 0, {43, 33, 46, 35}, 21}, {312, 0, {}, 0},
      {320, 0, {}, 0},                {321, 0, {67, 36, 69, 38}, 201}, {323, 23, {67, 36, 69, 38}, 201},
      {322, 16, {67, 36, 69, 38}, 201}, {322, 24, {}, 0},             {-2, 0, {}, 0},
      {324, 0, {}, 0},
  };
  for (const MarkCase& m : cases) {
    FreshState(10, 10);
    game.spriteCount = 1;
    game.spriteVertexCount = 1;
    PutSpriteVertex(1, 1000, 0, 500);
    PutSprite(1, 1, 5, 7, m.state, m.kind);
    DrawCollisionMap(0, 0, 2);
    if (m.colour == 0) {
      EXPECT_EQ(NonZero(2), 0) << "kind " << m.kind;
    } else {
      SCOPED_TRACE(testing::Message() << "kind " << m.kind << " state " << m.state);
      ExpectOnly(m.box, m.colour, "sprite mark");
    }
  }
}

TEST_F(GameplayTest, LaterMarksOverwriteEarlierOnes) {
  struct OrderCase {
    int16_t first, second;
    int16_t colour;
  };
  const OrderCase cases[] = {{305, 60, 201}, {60, 305, 15}, {302, 309, 19}};
  for (const OrderCase& o : cases) {
    FreshState(10, 10);
    game.levelMap[5][7] = 1;  // a pick-up mark even shows over a wall
    game.spriteCount = 2;
    PutSpriteVertex(1, 1000, 0, 500);
    PutSprite(1, 1, 5, 7, 0, o.first);
    PutSprite(2, 1, 5, 7, 0, o.second);
    DrawCollisionMap(0, 0, 2);
    EXPECT_EQ(GetPixel(2, 44, 34), o.colour) << o.first << " then " << o.second;
    EXPECT_EQ(GetPixel(2, 41, 34), 201) << "the wall around it";
  }
}

// A redraw after marks moved, came and went, after the player's box and after other writes to the layer
// leaves the layer as a redraw from nothing does.
TEST_F(GameplayTest, ARedrawMatchesADrawFromNothingWhateverChangedBefore) {
  FreshState(20, 30);
  WallTheEdge();
  game.levelMap[7][9] = 20;
  constexpr int kSprites = 12;
  game.spriteCount = kSprites;
  game.spriteVertexCount = kSprites;
  const int16_t kinds[] = {301, 305, 311, 321, 322, 323, 52, 53, 60, 300, 312};
  std::mt19937 random(5);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int s = 1; s <= kSprites; ++s) {
    PutSpriteVertex(s, static_cast<int16_t>(150 + pick(2800)), 0, static_cast<int16_t>(150 + pick(1800)));
    PutSprite(s, static_cast<int16_t>(s), static_cast<int16_t>(1 + pick(19)), static_cast<int16_t>(1 + pick(29)), 0,
              kinds[pick(11)]);
  }
  // Read as a block: taking the layer's pixels for writing would make the next redraw start from nothing.
  std::vector<uint8_t> redrawn(kLayerBytes + 4), fromNothing(kLayerBytes + 4);
  for (int step = 0; step < 400; ++step) {
    switch (pick(6)) {
      case 0:  // an enemy walks
        PutSpriteVertex(1 + pick(kSprites), static_cast<int16_t>(pick(3300) - 100), 0, static_cast<int16_t>(pick(2300) - 100));
        break;
      case 1:  // changes state, or an item is taken
        PutSprite(1 + pick(kSprites), static_cast<int16_t>(1 + pick(kSprites)), static_cast<int16_t>(1 + pick(19)),
                  static_cast<int16_t>(1 + pick(29)), static_cast<int16_t>(pick(25)), pick(4) == 0 ? -2 : kinds[pick(11)]);
        break;
      case 2: {  // the player's box while an enemy looks for its way, now and then over the layer's edge
        const int16_t x = static_cast<int16_t>(pick(330) - 5), y = static_cast<int16_t>(pick(210) - 5);
        MarkPlayerOnMap(static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2), static_cast<int16_t>(x + 2),
                        static_cast<int16_t>(y + 2), 201);
        break;
      }
      case 3:  // a door opens or closes
        game.levelMap[7][9] = game.levelMap[7][9] == 0 ? 20 : 0;
        break;
      case 4:  // something else draws on the layer
        FillBox(2, static_cast<int16_t>(pick(320)), static_cast<int16_t>(pick(200)), static_cast<int16_t>(pick(320)),
                static_cast<int16_t>(pick(200)), 7);
        break;
      default: break;
    }
    DrawCollisionMap(0, 0, 2);
    GetBlock(2, 0, 0, kLayerWidth - 1, kLayerHeight - 1, redrawn);
    ClearLayer(2);
    DrawCollisionMap(0, 0, 2);
    GetBlock(2, 0, 0, kLayerWidth - 1, kLayerHeight - 1, fromNothing);
    ASSERT_EQ(redrawn, fromNothing) << "step " << step;
  }
}

TEST_F(GameplayTest, MarksAreClippedAtTheLayerEdge) {
  game.spriteCount = 4;
  PutSpriteVertex(1, -5000, 0, 500);  // map x -292: far off the layer
  PutSpriteVertex(2, -133, 0, 500);   // map x 0: the box spans x = -1 .. 1
  PutSprite(1, 1, 33, 4, 0, 301);     // rows 201..203
  PutSprite(2, 1, 5, 53, 0, 302);     // columns 319..322
  PutSprite(3, 1, 0, 0, 0, 321);
  PutSprite(4, 2, 0, 0, 0, 321);
  FillLayer(1, 99);
  DrawCollisionMap(0, 0, 2);
  EXPECT_EQ(GetPixel(2, 319, 33), 12);
  EXPECT_EQ(GetPixel(2, 0, 37), 201);
  EXPECT_EQ(GetPixel(2, 1, 37), 201);
  EXPECT_EQ(GetPixel(2, 2, 37), 0);
  EXPECT_EQ(NonZero(2), 3 + 6);  // one column of the pick-up, two of the enemy's three
  EXPECT_EQ(NonZero(1), kLayerBytes) << "nothing spilled into the next layer";
}

TEST_F(GameplayTest, AFailedSpriteReadEndsTheGame) {
  game.spriteCount = 1281;  // slot 1281 lies past the end of the 20 KB block
  EXPECT_EXIT(DrawCollisionMap(0, 0, 2), testing::ExitedWithCode(1), "");
  FreshState(10, 10);
  game.spriteCount = 1;
  PutSprite(1, 3000, 5, 7, 0, 301);  // its corner-3 vertex lies past the end of its block
  EXPECT_EXIT(DrawCollisionMap(0, 0, 2), testing::ExitedWithCode(1), "");
}

TEST_F(GameplayTest, TheOverlayShowsEveryMarkAndThePlayerAsOnePixel) {
  for (int16_t mode : {int16_t{1}, int16_t{0}, int16_t{3}}) {
    FreshState(10, 10);
    SetPixel(2, 10, 10, 201);
    SetPixel(2, 20, 20, 15);
    SetPixel(2, 30, 30, 3);
    SetPixel(2, 50, 60, 201);
    FillLayer(1, 99);
    DrawCollisionMap(50, 60, mode);
    EXPECT_EQ(GetPixel(1, 10, 10), 201);
    EXPECT_EQ(GetPixel(1, 20, 20), 15);
    EXPECT_EQ(GetPixel(1, 30, 30), 3);
    EXPECT_EQ(GetPixel(1, 50, 60), 0) << "the player";
    EXPECT_EQ(NonZero(1), kLayerBytes - 1) << "mode " << mode;
    EXPECT_EQ(GetPixel(1, 0, 0), 99);
  }
  ClearLayer(2);
  FillLayer(1, 99);
  DrawCollisionMap(400, -3, 1);  // a player off the layer marks nothing
  EXPECT_EQ(NonZero(1), kLayerBytes);
}

struct MapCase {
  int16_t x, z;
  int16_t mapX, mapY;  // with 10 rows
};

TEST_F(GameplayTest, WorldToMapRoundsHalvesToEven) {
  const MapCase cases[] = {
      {0, 0, 8, 67},      {100, 1000, 14, 7},  {25, 25, 10, 66},   // 9.5 -> 10, 65.5 -> 66
      {75, 75, 12, 62},   // 12.5 -> 12, 62.5 -> 62
      {-25, -25, 6, 68},  // 6.5 -> 6, 68.5 -> 68
      {1533, 500, 100, 37}, {8, 9, 8, 66},  // 8.48 -> 8, 66.46 -> 66
  };
  for (const MapCase& m : cases) {
    EXPECT_EQ(MapX(m.x), m.mapX) << "x " << m.x;
    EXPECT_EQ(MapY(m.z), m.mapY) << "z " << m.z;
  }
}

}  // namespace
}  // namespace gameplay_test
