// Projection and face list: rejection order, depth clamp, projection, winding, draw records, depth keys,
// the ordering and the painting order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/faces.h"
#include "render/projection.h"
#include "render_fixture.h"

namespace {

using render_test::GetRecord;
using render_test::Pixel;
using render_test::PutTriangle;
using render_test::PutVertex;
using render_test::Record;
using render_test::Vec3;

class RenderProjection : public render_test::RenderTest {
 protected:
  // One triangle of three fresh camera-space vertices in the given view and triangle blocks.
  void PutFace(int16_t view, int16_t triangles, int t, Vec3 a, Vec3 b, Vec3 c, int16_t kind, int16_t a4 = 7,
               int16_t a5 = 8, int16_t a6 = 9) {
    const int base = 3 * (t - 1);
    PutVertex(view, base + 1, a);
    PutVertex(view, base + 2, b);
    PutVertex(view, base + 3, c);
    PutTriangle(triangles, t,
                {static_cast<int16_t>(base + 1), static_cast<int16_t>(base + 2), static_cast<int16_t>(base + 3), a4,
                 a5, a6, kind});
  }
  void ProjectWorld(int16_t count) { ProjectFaces(game.xmsWorldView, game.xmsWorldTriangles, count); }
};

// Seen from the front: on the screen (80, 50), (80, 150), (240, 150), counter-clockwise.
constexpr Vec3 kA{-50, 50, 100}, kB{-50, -50, 100}, kC{50, -50, 100};

TEST_F(RenderProjection, FrontFaceBecomesADrawRecord) {
  PutFace(game.xmsWorldView, game.xmsWorldTriangles, 1, kA, kB, kC, 11, 3, 0, 1);
  ProjectWorld(1);
  ASSERT_EQ(game.faceCount, 1);
  EXPECT_EQ(GetRecord(1), (Record{80, 50, 80, 150, 240, 150, 3, 0, 1, 11}));
  EXPECT_EQ(game.faceOrder[0].key, 100);
  EXPECT_EQ(game.faceOrder[0].face, 1);
}

TEST_F(RenderProjection, RejectionCases) {
  struct Case {
    const char* what;
    Vec3 a, b, c;
    int16_t kind;
    bool kept;
  };
  const Case kCases[] = {
      {"hidden -1", kA, kB, kC, -1, false},
      {"removed -2", kA, kB, kC, -2, false},
      {"all below", {-5, 0, -10}, {5, 0, -10}, {0, 3, -10}, 0, false},
      {"all above", {-50, 150, 100}, {-50, 120, 100}, {50, 120, 100}, 0, false},
      {"all left", {-250, 50, 100}, {-250, -50, 100}, {-150, -50, 100}, 0, false},
      {"all right", {150, 50, 100}, {150, -50, 100}, {250, -50, 100}, 0, false},
      {"straddling the left edge", {-300, 0, 100}, {-50, -50, 100}, {-50, 50, 100}, 0, true},
      {"outside different planes", {-250, 0, 100}, {0, -150, 100}, {250, 0, 100}, 0, true},
      {"seen from behind", kA, kC, kB, 0, false},
  };
  for (const Case& c : kCases) {
    SetUp();
    PutFace(game.xmsWorldView, game.xmsWorldTriangles, 1, c.a, c.b, c.c, c.kind);
    ProjectWorld(1);
    EXPECT_EQ(game.faceCount, c.kept ? 1 : 0) << c.what;
  }
}

TEST_F(RenderProjection, StraddlingWallProjectsOffTheScreen) {
  PutFace(game.xmsWorldView, game.xmsWorldTriangles, 1, {-300, 0, 100}, {-50, -50, 100}, {-50, 50, 100}, 0);
  ProjectWorld(1);
  ASSERT_EQ(game.faceCount, 1);
  EXPECT_EQ(GetRecord(1), (Record{-320, 100, 80, 150, 80, 50, 7, 8, 9, 0}));
}

TEST_F(RenderProjection, BehindTheCameraIsClampedAndWraps) {
  // Sprite pass, so the winding does not drop it: every corner gets z = 1 and only the low 16 bits stay.
  PutFace(game.xmsSpriteView, game.xmsSprites, 1, {-500, -500, -10}, {500, 500, -10}, {0, 0, -10}, 61, 4, 5, 6);
  ProjectFaces(game.xmsSpriteView, game.xmsSprites, 1);
  ASSERT_EQ(game.faceCount, 1);
  EXPECT_EQ(GetRecord(1), (Record{-14304, -15436, 14624, 15636, 160, 100, 1, 5, 6, 61}));
  EXPECT_EQ(game.faceOrder[0].key, 1);
}

TEST_F(RenderProjection, BackFacesDroppedForWorldAndDoorsKeptForSprites) {
  struct Case {
    int16_t view, triangles;
    int16_t expected;
  };
  const Case kCases[] = {{game.xmsWorldView, game.xmsWorldTriangles, 0},
                         {game.xmsDoorView, game.xmsDoorTriangles, 0},
                         {game.xmsSpriteView, game.xmsSprites, 2}};
  for (const Case& c : kCases) {
    game.faceCount = 0;
    PutFace(c.view, c.triangles, 1, kA, kC, kB, 321);  // clockwise
    PutFace(c.view, c.triangles, 2, kA, kC, kB, 321);
    ProjectFaces(c.view, c.triangles, 2);
    EXPECT_EQ(game.faceCount, c.expected);
  }
  // On the sprite pass word 7 is the sprite's own number.
  EXPECT_EQ(GetRecord(2)[6], 2);
}

TEST_F(RenderProjection, DepthKeys) {
  struct Case {
    int16_t z1, z2, z3, key;
  };
  constexpr Case kCases[] = {{10, 11, 11, 10}, {-50, 10, 11, 7}, {0, 0, 0, 1}, {300, 301, 301, 300}};
  for (const Case& c : kCases) {
    SetUp();
    // Corners on the view's diagonal planes stay inside at any depth; sprite pass, no winding.
    PutFace(game.xmsSpriteView, game.xmsSprites, 1, {0, 0, c.z1}, {0, 0, c.z2}, {0, 0, c.z3}, 61);
    ProjectFaces(game.xmsSpriteView, game.xmsSprites, 1);
    ASSERT_EQ(game.faceCount, 1);
    EXPECT_EQ(game.faceOrder[0].key, c.key) << c.z1 << " " << c.z2 << " " << c.z3;
  }
}

TEST_F(RenderProjection, EqualKeysPaintInAppendingOrder) {
  game.faceOrder[0] = {5, 1};
  game.faceOrder[1] = {3, 2};
  game.faceOrder[2] = {5, 3};
  game.faceCount = 3;
  SortRecords(game.faceOrder.data(), game.faceCount, 4, 0);
  EXPECT_EQ(game.faceOrder[0].key, 3);
  EXPECT_EQ(game.faceOrder[0].face, 2);
  EXPECT_EQ(game.faceOrder[1].key, 5);
  EXPECT_EQ(game.faceOrder[1].face, 3);
  EXPECT_EQ(game.faceOrder[2].key, 5);
  EXPECT_EQ(game.faceOrder[2].face, 1);

  // Painting runs record 1, 3, 2: flat faces that all cover (20, 25), while (12, 25) lies in 1 and 3 only.
  auto flat = [](int16_t x1, int16_t colour) {
    return Record{x1, 10, x1, 30, static_cast<int16_t>(x1 + 50), 30, colour, 0, 0, 0};
  };
  for (const auto& [n, r] : {std::pair{1, flat(10, 101)}, std::pair{2, flat(15, 102)}, std::pair{3, flat(10, 103)}}) {
    XmsFromHost(game.xmsDrawList, 32u * static_cast<uint32_t>(n), r.data(), 20);
  }
  DrawFaces();
  EXPECT_EQ(Pixel(1, 20, 25), 102);
  EXPECT_EQ(Pixel(1, 12, 25), 103);
}

TEST_F(RenderProjection, FacesAppendWorldThenDoorsThenSprites) {
  PutFace(game.xmsWorldView, game.xmsWorldTriangles, 1, kA, kB, kC, 0);
  PutFace(game.xmsDoorView, game.xmsDoorTriangles, 1, kA, kB, kC, 20);
  PutFace(game.xmsSpriteView, game.xmsSprites, 1, kA, kB, kC, 61);
  game.faceCount = 0;
  ProjectWorld(1);
  ProjectFaces(game.xmsDoorView, game.xmsDoorTriangles, 1);
  ProjectFaces(game.xmsSpriteView, game.xmsSprites, 1);
  ASSERT_EQ(game.faceCount, 3);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(game.faceOrder[static_cast<size_t>(n - 1)].face, n);
  EXPECT_EQ(GetRecord(1)[9], 0);
  EXPECT_EQ(GetRecord(2)[9], 20);
  EXPECT_EQ(GetRecord(3)[9], 61);
}

// Faces sharing their vertices, and the same vertex numbers in the door block and again after the vertices
// moved: every record has the screen positions of its own block's vertices as they are now.
TEST_F(RenderProjection, SharedVerticesLandWhereTheirOwnBlockPutsThem) {
  PutFace(game.xmsWorldView, game.xmsWorldTriangles, 1, kA, kB, kC, 0);
  PutTriangle(game.xmsWorldTriangles, 2, {1, 2, 3, 0, 0, 0, 5});
  PutFace(game.xmsDoorView, game.xmsDoorTriangles, 1, {-50, 50, 200}, {-50, -50, 200}, {50, -50, 200}, 20);
  game.faceCount = 0;
  ProjectWorld(2);
  ProjectFaces(game.xmsDoorView, game.xmsDoorTriangles, 1);
  ASSERT_EQ(game.faceCount, 3);
  EXPECT_EQ(GetRecord(1), (Record{80, 50, 80, 150, 240, 150, 7, 8, 9, 0}));
  EXPECT_EQ(GetRecord(2), (Record{80, 50, 80, 150, 240, 150, 0, 0, 0, 5}));
  EXPECT_EQ(GetRecord(3), (Record{120, 75, 120, 125, 200, 125, 7, 8, 9, 20}));

  PutVertex(game.xmsWorldView, 3, {100, -50, 100});
  game.faceCount = 0;
  ProjectWorld(2);
  ASSERT_EQ(game.faceCount, 2);
  EXPECT_EQ(GetRecord(1), (Record{80, 50, 80, 150, 320, 150, 7, 8, 9, 0}));
  EXPECT_EQ(GetRecord(2), (Record{80, 50, 80, 150, 320, 150, 0, 0, 0, 5}));
}

// The slots of a set's own vertices are projected ahead of its faces. Every face list is the one made without
// (vertex counts 0, every face the long way), whatever the vertices (up to both ends of 16 bits, behind the
// eye), the vertex numbers (past the count, outside the block, negative: a corner that keeps the face
// before's) and the kinds, in the world block (which holds every slot), the door block (which does not, and
// whose count may pass it) and the sprites (no winding test).
TEST_F(RenderProjection, FacesFromSlotsProjectedAheadAreTheFacesOfTheLongWay) {
  std::mt19937 random(4711);
  const auto pick = [&](int lo, int hi) { return static_cast<int16_t>(std::uniform_int_distribution<int>(lo, hi)(random)); };
  const auto coordinate = [&]() -> int16_t {
    switch (pick(0, 7)) {
      case 0: return std::array<int16_t, 6>{-32768, 32767, 0, -1, 1, -32767}[static_cast<size_t>(pick(0, 5))];
      case 1: return pick(-32768, 32767);
      case 2: case 3: return pick(-300, 300);
      default: return pick(-3000, 3000);
    }
  };
  struct Pass {
    int16_t view, triangles;
    int16_t* count;
    int slotsInBlock;
  };
  const Pass passes[3] = {{game.xmsWorldView, game.xmsWorldTriangles, &game.worldVertexCount, 4096},
                          {game.xmsDoorView, game.xmsDoorTriangles, &game.doorVertexCount, 20 * 1024 / 8},
                          {game.xmsSpriteView, game.xmsSprites, &game.spriteVertexCount, 20 * 1024 / 8}};
  struct Faces {
    std::vector<FaceOrderEntry> order;
    std::vector<Record> records;
  };
  int kept = 0;
  for (int round = 0; round < 60; ++round) {
    int16_t counts[3], faceCounts[3];
    for (int p = 0; p < 3; ++p) {
      const Pass& pass = passes[p];
      const int16_t n = round % 10 == 9 ? pick(2500, 4000) : pick(3, 700);
      counts[p] = n;
      for (int i = 0; i <= std::min<int>(n + 20, pass.slotsInBlock - 1); ++i) {
        PutVertex(pass.view, i, {coordinate(), coordinate(), coordinate()});
      }
      faceCounts[p] = pick(1, p == 0 ? 1200 : 400);
      for (int t = 1; t <= faceCounts[p]; ++t) {
        render_test::Words7 w{};
        for (int c = 0; c < 3; ++c) {
          switch (pick(0, 19)) {
            case 0: w[static_cast<size_t>(c)] = pick(-9000, -1); break;
            case 1: w[static_cast<size_t>(c)] = pick(4096, 8191); break;
            case 2: w[static_cast<size_t>(c)] = static_cast<int16_t>(n + pick(1, 20)); break;
            case 3: w[static_cast<size_t>(c)] = static_cast<int16_t>(8192 + pick(0, n)); break;
            default: w[static_cast<size_t>(c)] = pick(0, n);
          }
        }
        for (int k = 3; k < 6; ++k) w[static_cast<size_t>(k)] = pick(-5, 400);
        w[6] = pick(0, 9) == 0 ? pick(-2, -1) : pick(0, 400);
        PutTriangle(pass.triangles, t, w);
      }
    }
    const auto project = [&](bool ahead) {
      for (int p = 0; p < 3; ++p) *passes[p].count = ahead ? counts[p] : int16_t{0};
      game.faceCount = 0;
      for (int p = 0; p < 3; ++p) ProjectFaces(passes[p].view, passes[p].triangles, faceCounts[p]);
      Faces f;
      f.order.assign(game.faceOrder.begin(), game.faceOrder.begin() + game.faceCount);
      for (int n = 1; n <= game.faceCount; ++n) f.records.push_back(GetRecord(n));
      return f;
    };
    const Faces longWay = project(false), ahead = project(true);
    ASSERT_EQ(ahead.order.size(), longWay.order.size()) << "round " << round;
    for (size_t k = 0; k < ahead.order.size(); ++k) {
      ASSERT_EQ(ahead.order[k].key, longWay.order[k].key) << "round " << round << " entry " << k;
      ASSERT_EQ(ahead.order[k].face, longWay.order[k].face) << "round " << round << " entry " << k;
      ASSERT_EQ(ahead.records[k], longWay.records[k]) << "round " << round << " record " << k + 1;
    }
    kept += static_cast<int>(ahead.order.size());
  }
  EXPECT_GT(kept, 10000);  // the rounds kept faces enough to show a difference
}

TEST_F(RenderProjection, NoTrianglesNoFaces) {
  render_test::FillLayer(1, 44);
  ProjectWorld(0);
  ProjectFaces(game.xmsDoorView, game.xmsDoorTriangles, 0);
  ProjectFaces(game.xmsSpriteView, game.xmsSprites, -3);
  EXPECT_EQ(game.faceCount, 0);
  DrawFaces();
  for (int i = 0; i < kLayerBytes; i += 997) ASSERT_EQ(LayerPixels(1)[i], 44);
}

TEST_F(RenderProjection, NeverMoreFacesThanTheListHolds) {
  // 2100 visible triangles on three shared vertices: the first 2001 are kept, the rest left out.
  PutVertex(game.xmsWorldView, 1, kA);
  PutVertex(game.xmsWorldView, 2, kB);
  PutVertex(game.xmsWorldView, 3, kC);
  for (int t = 1; t <= 2100; ++t) PutTriangle(game.xmsWorldTriangles, t, {1, 2, 3, 0, 0, 0, static_cast<int16_t>(t)});
  ProjectWorld(2100);
  ASSERT_EQ(game.faceCount, kMaxFaces);
  EXPECT_EQ(game.faceOrder[kMaxFaces - 1].face, kMaxFaces);
  EXPECT_EQ(GetRecord(kMaxFaces)[9], kMaxFaces);
  EXPECT_EQ(GetRecord(kMaxFaces + 1)[9], 0);  // slot 2002 never written
  ProjectFaces(game.xmsDoorView, game.xmsDoorTriangles, 0);
  EXPECT_EQ(game.faceCount, kMaxFaces);
}

}  // namespace
