// Sprite pictures by their tables (sheet, rectangle, place, size) and what drawing them does to their state.
#include <gtest/gtest.h>

#include <vector>

#include "render/faces.h"
#include "render/projection.h"
#include "render/sprites.h"
#include "render_fixture.h"

namespace {

using render_test::GetTriangle;
using render_test::PutTriangle;
using render_test::PutVertex;

// Corners in the order GetBlock takes them. An all-zero Rect goes with size 0 below, where
// ExpectPut never reads it.
struct Rect {
  int16_t x1, y1, x2, y2;
};

class RenderSprites : public render_test::RenderTest {
 protected:
  void SetUp() override {
    render_test::RenderTest::SetUp();
    for (int16_t l = 7; l <= 11; ++l) {
      // Each byte lies in 1..250, never 0, so a drawn pixel always differs from a cleared one. The
      // row term moves the pattern on by 3 from one row to the next: in layer 7, byte 0 is 10 and
      // byte 320 is 13, so a picture taken from the wrong row or sheet shows up.
      uint8_t* p = LayerPixels(l);
      for (int i = 0; i < kLayerBytes; ++i) p[i] = static_cast<uint8_t>(1 + (l * 37 + i * 7 + (i / 320) * 13) % 250);
    }
    game.doorCounter[20] = 1;  // a door on the move: enemies in state 1 choose no direction
  }

  // The sprite record of sprite 1 and its draw record: bottom corners at X1 and X2 on row Y3 + h, top X3, Y3.
  void Draw(int16_t kind, int16_t state, int16_t x1, int16_t x2, int16_t x3, int16_t y3, int16_t h) {
    // State is word 5 and kind word 6. Both are repeated at the end of the draw record, but
    // State() reads this table, so it shows what DrawSprite wrote back.
    PutTriangle(game.xmsSprites, 1, {1, 2, 3, 0, 100, state, kind});
    const int16_t y1 = static_cast<int16_t>(y3 + h);
    const int16_t w[11] = {0, x1, y1, x2, y1, x3, y3, 1, 100, state, kind};
    DrawSprite(w);
  }

  // Layer 1 holds exactly the picture the kit puts for these arguments, and nothing else.
  void ExpectPut(int16_t layer, Rect r, int16_t x, int16_t y, int16_t width, int16_t height, const std::string& what) {
    ClearLayer(12);
    // Below 1 in either direction layer 12 stays blank, so the same comparison then demands that
    // nothing was drawn. Rectangle and place are ignored in that case.
    if (width >= 1 && height >= 1) {
      std::vector<uint8_t> block(kStagingBytes);
      GetBlock(layer, r.x1, r.y1, r.x2, r.y2, block);
      PutBlockScaled(12, x, y, block, width, height);
    }
    EXPECT_EQ(render_test::LayerDifference(1, 12), 0) << what;
  }

  int16_t State() { return GetTriangle(game.xmsSprites, 1)[5]; }
};

// h 37 at X3 150: h \ 2 = 18, h \ 4 = 9, h \ 8 = 4, h \ 5 + 1 = 8; round(150 - 18.5) = 132 (to even).
TEST_F(RenderSprites, StaticPictures) {
  // Top row and height are not listed because every case is drawn at row 60 with h 37.
  struct Case {
    int16_t kind, layer;
    Rect rect;
    int16_t x, width;
  };
  // Kinds 50 to 57 start at X3 itself, and the larger ones to its left. Kind 301 starts one height
  // left, 150 - 37 = 113, and is 2 * 37 = 74 wide; 306 starts two heights left, 150 - 74 = 76, at
  // 3 * 37 = 111; 308 starts there too, at 4 * 37 = 148.
  constexpr Case kCases[] = {
      {50, 10, {0, 0, 31, 64}, 150, 42},      {53, 10, {0, 0, 31, 64}, 150, 42},
      {54, 10, {32, 0, 55, 48}, 150, 8},      {57, 10, {32, 0, 55, 48}, 150, 8},
      {60, 10, {190, 0, 230, 56}, 132, 26},   {61, 10, {20, 100, 84, 164}, 132, 37},
      {62, 11, {60, 0, 100, 72}, 132, 21},    {63, 10, {0, 100, 16, 164}, 146, 9},
      {64, 11, {20, 0, 52, 72}, 150, 16},     {65, 10, {90, 100, 120, 164}, 141, 18},
      {66, 10, {140, 0, 180, 72}, 141, 21},   {67, 10, {170, 100, 194, 132}, 132, 28},
      {68, 10, {130, 100, 162, 140}, 132, 30}, {69, 10, {56, 0, 88, 40}, 132, 30},
      {301, 11, {60, 100, 92, 124}, 113, 74}, {302, 11, {60, 150, 76, 166}, 132, 37},
      {303, 11, {100, 140, 124, 172}, 132, 37}, {304, 11, {60, 170, 92, 186}, 113, 74},
      {305, 11, {100, 100, 116, 108}, 132, 37}, {306, 11, {100, 110, 156, 134}, 76, 111},
      {307, 11, {100, 40, 163, 56}, 76, 111}, {308, 11, {260, 60, 316, 76}, 76, 148},
      {309, 11, {100, 180, 116, 196}, 132, 37}, {310, 11, {120, 180, 136, 196}, 132, 37},
      {311, 11, {140, 180, 156, 196}, 132, 37},
  };
  for (const Case& c : kCases) {
    // Draw does not clear layer 1 and ExpectPut compares the whole of it, so each case starts from
    // a fresh fixture.
    SetUp();
    Draw(c.kind, 0, 171, 130, 150, 60, 37);  // |130 - 171| + 1 = 42
    ExpectPut(c.layer, c.rect, c.x, 60, c.width, 37, "kind " + std::to_string(c.kind));
    EXPECT_EQ(State(), 0);
  }
  // Kinds without a picture must leave the layer blank.
  for (int16_t kind : std::vector<int16_t>{58, 59, 70, 299}) {
    SetUp();
    Draw(kind, 0, 171, 130, 150, 60, 37);
    ExpectPut(10, {0, 0, 0, 0}, 0, 0, 0, 0, "kind " + std::to_string(kind));
  }
}

TEST_F(RenderSprites, PlacesAndSizesAtTheEdges) {
  struct Case {
    const char* what;
    int16_t kind, x3, h;
    int16_t layer;
    Rect rect;
    int16_t x, width;
  };
  // Halves round to even, so X3 101 and 100 both give x 98. Inverted, h -40 moves x right, 100 +
  // 20 = 120. In the last case twice the height, -40000, wraps in 16 bits to the positive width
  // 25536, and only the height of -20000 keeps the picture from being drawn.
  constexpr Case kCases[] = {
      {"kind 61 at h 40", 61, 100, 40, 10, {20, 100, 84, 164}, 80, 40},
      {"kind 63 at h 6: round(1.5) = 2", 63, 100, 6, 10, {0, 100, 16, 164}, 100, 2},
      {"kind 63 at h 10: round(2.5) = 2", 63, 100, 10, 10, {0, 100, 16, 164}, 99, 2},
      {"kind 63 at h 1: width 0, nothing", 63, 100, 1, 10, {0, 100, 16, 164}, 100, 0},
      {"enemy h 5 at X3 101: round(98.5)", 321, 101, 5, 7, {0, 0, 48, 56}, 98, 4},
      {"enemy h 5 at X3 100: round(97.5)", 321, 100, 5, 7, {0, 0, 48, 56}, 98, 4},
      {"height 0", 61, 100, 0, 10, {20, 100, 84, 164}, 100, 0},
      {"inverted", 61, 100, -40, 10, {20, 100, 84, 164}, 120, -40},
      {"far behind, inverted", 301, 100, -20000, 11, {60, 100, 92, 124}, 100, -40000 + 65536},
  };
  for (const Case& c : kCases) {
    SetUp();
    // State 1 matters to the enemy cases, whose rectangle depends on it. The bottom corners 90 and
    // 110 would give a width of 21, which no case expects: these kinds take their width from h.
    Draw(c.kind, 1, 90, 110, c.x3, 50, c.h);
    ExpectPut(c.layer, c.rect, c.x, 50, c.width, c.h, c.what);
  }
}

TEST_F(RenderSprites, HugeSpriteFillsTheLayerAndStaysInsideIt) {
  // Corners behind the camera can project 30000 rows apart: the put is clipped to the layer.
  Draw(61, 0, 0, 0, 160, -10000, 30000);
  // x is 160 - 15000 = -14840, and the rows run from -10000 to 19999, so the layer lies wholly
  // inside the picture.
  ExpectPut(10, {20, 100, 84, 164}, -14840, -10000, 30000, 30000, "kind 61 at h 30000");
  // ExpectPut uses the kit's own scaled put and would share any gap it left. This check is
  // independent of it: the sheets hold no 0, so a 0 here is a pixel that was not covered.
  for (int i = 0; i < kLayerBytes; ++i) ASSERT_NE(LayerPixels(1)[i], 0) << "pixel " << i;
}

TEST_F(RenderSprites, EnemyPictures) {
  // One row serves firstState and the state after it, except 24, which stands alone. The three
  // entries are for kinds 321, 322 and 323, which draw from layers 7, 8 and 9.
  struct Case {
    int16_t firstState;
    struct {
      int16_t layer;
      Rect rect;
      int16_t width;
    } kind[3];
  };
  // h 37: 6/7 -> 32, 5/7 -> 26, 4/7 -> 21; x = round(150 - 18.5) = 132.
  constexpr Case kCases[] = {
      {1, {{7, {0, 0, 48, 56}, 32}, {8, {0, 0, 48, 56}, 32}, {9, {0, 0, 48, 56}, 32}}},
      {3, {{7, {50, 0, 90, 56}, 26}, {8, {50, 0, 90, 56}, 26}, {9, {50, 0, 90, 56}, 26}}},
      {5, {{7, {100, 0, 140, 56}, 26}, {8, {100, 0, 132, 56}, 21}, {9, {100, 0, 140, 56}, 26}}},
      {7, {{7, {150, 0, 190, 56}, 26}, {8, {150, 0, 190, 56}, 26}, {9, {150, 0, 190, 56}, 26}}},
      {9, {{7, {200, 0, 232, 56}, 21}, {8, {200, 0, 232, 56}, 21}, {9, {200, 0, 232, 56}, 21}}},
      {11, {{7, {240, 0, 272, 56}, 21}, {8, {240, 0, 272, 56}, 21}, {9, {240, 0, 272, 56}, 21}}},
      {14, {{7, {280, 0, 319, 56}, 26}, {8, {280, 0, 319, 56}, 21}, {9, {280, 0, 319, 56}, 26}}},
      {16, {{7, {0, 100, 40, 156}, 26}, {8, {0, 100, 40, 164}, 26}, {9, {0, 100, 40, 156}, 32}}},
      {18, {{7, {50, 92, 90, 148}, 26}, {8, {50, 100, 90, 156}, 26}, {9, {50, 92, 98, 148}, 26}}},
      {20, {{7, {100, 84, 148, 140}, 32}, {8, {100, 84, 148, 140}, 32}, {9, {100, 92, 140, 148}, 26}}},
      {22, {{7, {150, 76, 198, 132}, 32}, {8, {150, 76, 198, 132}, 32}, {9, {150, 84, 198, 140}, 32}}},
      {24, {{7, {200, 68, 248, 124}, 37}, {8, {200, 68, 248, 124}, 37}, {9, {200, 68, 248, 124}, 37}}},
  };
  for (const Case& c : kCases) {
    // State 13 falls between the rows for 11 and 14 and has no picture; it is checked with the
    // other such states below.
    for (int16_t state = c.firstState; state <= c.firstState + (c.firstState == 24 ? 0 : 1); ++state) {
      for (int k = 0; k < 3; ++k) {
        SetUp();
        const auto kind = static_cast<int16_t>(321 + k);
        Draw(kind, state, 130, 171, 150, 60, 37);
        ExpectPut(c.kind[k].layer, c.kind[k].rect, 132, 60, c.kind[k].width, 37,
                  "kind " + std::to_string(kind) + " state " + std::to_string(state));
      }
    }
  }
  // A state without a picture draws nothing and is not stepped on either, so the enemy stays in
  // it.
  for (int16_t state : std::vector<int16_t>{0, 13, 25, 40}) {
    SetUp();
    Draw(322, state, 130, 171, 150, 60, 37);
    ExpectPut(8, {0, 0, 0, 0}, 0, 0, 0, 0, "state " + std::to_string(state));
    EXPECT_EQ(State(), state);
  }
}

TEST_F(RenderSprites, EnemyStepsOnAsItIsDrawn) {
  struct Case {
    int16_t state, next;
  };
  // States 12 and 15 return to 1, while 16 to 23 run on to 24, which holds. State 2 is not listed,
  // and 8 is checked apart because it changes the fourth word as well.
  constexpr Case kCases[] = {{1, 2},   {3, 4},   {4, 5},   {5, 6},   {6, 7},   {7, 8},   {9, 10},
                             {10, 11}, {11, 12}, {12, 1},  {14, 15}, {15, 1},  {16, 17}, {17, 18},
                             {18, 19}, {19, 20}, {20, 21}, {21, 22}, {22, 23}, {23, 24}, {24, 24}};
  for (const Case& c : kCases) {
    for (int16_t kind : std::vector<int16_t>{321, 322, 323}) {
      SetUp();
      Draw(kind, c.state, 130, 171, 150, 60, 37);
      EXPECT_EQ(State(), c.next) << "kind " << kind << " state " << c.state;
    }
  }
  // The end of a walk: back to ready, no direction.
  SetUp();
  // Written out by hand because Draw puts 0 in the fourth word. Here it starts as 2, so the -1
  // expected below can only come from DrawSprite; the other words must survive unchanged.
  PutTriangle(game.xmsSprites, 1, {1, 2, 3, 2, 100, 8, 321});
  const int16_t w[11] = {0, 130, 97, 171, 97, 150, 60, 1, 100, 8, 321};
  DrawSprite(w);
  EXPECT_EQ(GetTriangle(game.xmsSprites, 1), (render_test::Words7{1, 2, 3, -1, 100, 1, 321}));
}

// Runs sprites through projection, sorting and drawing as one frame, where the base class calls
// DrawSprite directly. The records' first three words, 1, 2, 3, name the vertices set here.
class RenderSpritesInView : public RenderSprites {
 protected:
  void SetUp() override {
    RenderSprites::SetUp();
    // A sprite 40 rows high: bottom corners (144, 120) and (176, 120), top (160, 80).
    PutVertex(game.xmsSpriteView, 1, {-10, -20, 100});
    PutVertex(game.xmsSpriteView, 2, {10, -20, 100});
    PutVertex(game.xmsSpriteView, 3, {0, 20, 100});
  }
  void Frame() {
    ClearLayer(1);
    // Starting from 0 makes the count after Frame that of this frame alone, which is how
    // ExplosionSequence sees that a finished sprite is no longer projected.
    game.faceCount = 0;
    ProjectFaces(game.xmsSpriteView, game.xmsSprites, game.spriteCount);
    SortRecords(game.faceOrder.data(), game.faceCount, 4, 0);
    DrawFaces();
  }
};

TEST_F(RenderSpritesInView, ExplosionSequence) {
  struct Step {
    int16_t state;
    Rect rect;
    int16_t side;
  };
  constexpr Step kSteps[] = {{9, {150, 0, 190, 40}, 42}, {8, {150, 0, 190, 40}, 42}, {7, {200, 0, 256, 56}, 44},
                             {6, {200, 0, 256, 56}, 44}, {5, {200, 0, 256, 56}, 44}, {4, {260, 0, 319, 56}, 45},
                             {3, {260, 0, 319, 56}, 45}, {2, {260, 0, 319, 56}, 45}};
  PutTriangle(game.xmsSprites, 1, {1, 2, 3, 5, 6, 9, 300});
  game.spriteCount = 1;
  for (const Step& s : kSteps) {
    ASSERT_EQ(State(), s.state);
    Frame();
    ExpectPut(11, s.rect, 140, 80, s.side, s.side, "state " + std::to_string(s.state));
  }
  ASSERT_EQ(State(), 1);
  // A marker value in layer 2, so that the 0 read after the frame proves the map was drawn again.
  render_test::FillLayer(2, 99);
  Frame();
  ExpectPut(11, {0, 0, 0, 0}, 0, 0, 0, 0, "state 1");
  // The last frame leaves the state at 1 and turns the kind into -2, which the next frame no
  // longer projects.
  EXPECT_EQ(GetTriangle(game.xmsSprites, 1), (render_test::Words7{1, 2, 3, 5, 6, 1, -2}));
  EXPECT_EQ(render_test::Pixel(2, 319, 199), 0) << "the collision map is redrawn";
  Frame();
  EXPECT_EQ(game.faceCount, 0);
}

TEST_F(RenderSpritesInView, StandingExplosiveObjectStaysAsItIs) {
  // Same kind as the explosion but in state 10, which is drawn at 40 x 40 and does not count down.
  PutTriangle(game.xmsSprites, 1, {1, 2, 3, 5, 6, 10, 300});
  game.spriteCount = 1;
  Frame();
  ExpectPut(11, {110, 0, 134, 32}, 140, 80, 40, 40, "state 10");
  EXPECT_EQ(State(), 10);
}

TEST_F(RenderSpritesInView, EnemyAdvancesOnlyInView) {
  PutTriangle(game.xmsSprites, 1, {1, 2, 3, -1, 100, 3, 321});
  game.spriteCount = 1;
  // Out of view (all three corners right of the view): nothing happens, frame after frame.
  PutVertex(game.xmsSpriteView, 1, {300, -20, 100});
  PutVertex(game.xmsSpriteView, 2, {320, -20, 100});
  PutVertex(game.xmsSpriteView, 3, {310, 20, 100});
  for (int f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(State(), 3);
  // Puts the vertices back in view; the sprite record and count are then set again, so stepping
  // starts from 3.
  SetUp();
  PutTriangle(game.xmsSprites, 1, {1, 2, 3, -1, 100, 3, 321});
  game.spriteCount = 1;
  Frame();
  EXPECT_EQ(State(), 4);
  Frame();
  EXPECT_EQ(State(), 5);
}

TEST_F(RenderSpritesInView, DeadEnemyRedrawsTheCollisionMapEveryFrame) {
  PutTriangle(game.xmsSprites, 1, {1, 2, 3, -1, 0, 24, 323});
  game.spriteCount = 1;
  for (int f = 0; f < 2; ++f) {
    // Filled again before each frame, otherwise the second check would pass on the first frame's
    // redraw.
    render_test::FillLayer(2, 99);
    Frame();
    EXPECT_EQ(render_test::Pixel(2, 319, 199), 0) << "frame " << f;
    ExpectPut(9, {200, 68, 248, 124}, 140, 80, 40, 40, "the body");
    EXPECT_EQ(State(), 24);
  }
}

TEST_F(RenderSpritesInView, WireframeFreezesEnemies) {
  // State 9 would step to 10 if the picture were drawn, so a 9 after three frames shows that the
  // outline leaves the state alone.
  PutTriangle(game.xmsSprites, 1, {1, 2, 3, -1, 100, 9, 322});
  game.spriteCount = 1;
  game.wireframeOn = 1;
  for (int f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(State(), 9);
  EXPECT_EQ(render_test::Pixel(1, 160, 100), 0);  // inside the outline: no picture
  EXPECT_EQ(render_test::Pixel(1, 160, 80), 15);  // the top corner of the outline
}

}  // namespace
