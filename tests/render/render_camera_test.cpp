// The camera transform: 32-bit products, truncating division by 256, heading always, pitch when not 0.
#include <gtest/gtest.h>

#include <random>

#include "rules/projection_rule.h"
#include "render/trig.h"

#include "render/camera.h"
#include "render_fixture.h"

namespace {

using render_test::GetVertex;
using render_test::PutVertex;
using render_test::Vec3;

// Checks TransformVertices, which turns world vertices into camera space, on hand-worked vertices
// and on whole XMS blocks. Tests set the camera fields of the shared game state, put 16-bit
// vertices into a source block from slot 1 up, run the transform and read the view block back as
// vertices or raw bytes. Several fill the view block with a marker first, so that a slot left
// alone can be told from one that was written. The angle fields are output as well as input,
// because the transform reduces them in place.
class RenderCamera : public render_test::RenderTest {};

TEST_F(RenderCamera, Cases) {
  struct Case {
    const char* what;
    Vec3 camera;
    int16_t yaw, pitch;
    Vec3 vertex, expected;
  };
  // In the heading 90 row the difference (90, 15, 280) first turns to x = -280 * 255 / 256 = -278
  // and z = 90 * 255 / 256 = 89; pitch 5 then works on that z, not on the original one. In the
  // last row 10000 + 30000 = 40000 wraps to -25536, which heading 180 negates to 25536.
  const Case kCases[] = {
      {"camera on the vertex", {100, 50, 200}, 0, 0, {100, 50, 200}, {0, 0, 0}},
      {"heading 0 shrinks by 1/256", {0, 0, 0}, 0, 0, {256, 10, 512}, {255, 10, 510}},
      {"heading 180 is exact", {0, 0, 0}, 180, 0, {100, 0, 200}, {-100, 0, -200}},
      {"-300 / 256 truncates to -1", {0, 0, 0}, 1, 0, {0, 0, 75}, {-1, 0, 74}},
      {"pitch 0 leaves y alone", {0, 0, 0}, 0, 0, {0, 37, 100}, {0, 37, 99}},
      {"pitch 5 turns a vertex straight ahead", {0, 0, 0}, 0, 5, {0, 0, 1000}, {0, -85, 992}},
      {"heading 90 and pitch 5 after the translation", {10, 5, 20}, 90, 5, {100, 20, 300}, {-278, 7, 89}},
      {"16-bit translation wraps", {-30000, 0, 0}, 180, 0, {10000, 0, 0}, {25536, 0, 0}},
  };
  for (const Case& c : kCases) {
    SetUp();
    game.cameraX = c.camera.x;
    game.cameraY = c.camera.y;
    game.cameraZ = c.camera.z;
    game.cameraYaw = c.yaw;
    game.cameraPitch = c.pitch;
    PutVertex(game.xmsWorldVertices, 1, c.vertex);
    TransformVertices(game.xmsWorldVertices, game.xmsWorldView, 1);
    EXPECT_EQ(GetVertex(game.xmsWorldView, 1), c.expected) << c.what;
  }
}

TEST_F(RenderCamera, SlotsAreRewrittenOneForOneAndNothingElse) {
  uint32_t size = 0;
  uint8_t* view = XmsBlockData(game.xmsWorldView, &size);
  std::memset(view, 0xAB, 64);
  // Heading 180 multiplies by exactly -256 / 256, so the expected x and z are plain negations
  // without rounding.
  game.cameraYaw = 180;
  PutVertex(game.xmsWorldVertices, 1, {1, 2, 3});
  PutVertex(game.xmsWorldVertices, 2, {4, 5, 6});
  PutVertex(game.xmsWorldVertices, 3, {7, 8, 9});

  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, 0);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(view[i], 0xAB) << "count 0 wrote byte " << i;

  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, 2);
  EXPECT_EQ(GetVertex(game.xmsWorldView, 1), (Vec3{-1, 2, -3}));
  EXPECT_EQ(GetVertex(game.xmsWorldView, 2), (Vec3{-4, 5, -6}));
  // A slot is 8 bytes, three 16-bit coordinates and two bytes that are not written. The list holds
  // slot 0, the tails of slots 1 and 2, and the coordinates of slot 3, which has a source vertex
  // but lies past the count of 2.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 14, 15, 22, 23, 24, 25, 26, 27, 28, 29}) {
    EXPECT_EQ(view[i], 0xAB) << "byte " << i << " is outside vertices 1 and 2";
  }
}

// Every slot of a full block, at poses with and without pitch, against the turn one vertex at a time; the
// coordinates reach both ends of 16 bits, so the differences wrap and the quotients lose their high bits.
TEST_F(RenderCamera, AWholeBlockTurnsAsEachVertexAlone) {
  struct Pose {
    Vec3 camera;
    int16_t yaw, pitch;
    int count;  // odd and even, below and past the 4095 slots a vertex offset can name
  };
  const Pose kPoses[] = {{{0, 0, 0}, 0, 0, 4095},         {{1234, -50, 2222}, 37, 0, 4094},
                         {{-30000, 77, 30000}, 211, 340, 4095}, {{32767, -32768, 5}, 359, 35, 3001},
                         {{100, 50, 100}, 90, 5, 4200}};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (const Pose& p : kPoses) {
    SetUp();
    uint32_t size = 0;
    uint8_t* view = XmsBlockData(game.xmsWorldView, &size);
    std::memset(view, 0xC3, size);
    std::vector<Vec3> vertices(4096);
    for (int i = 1; i < 4096; ++i) {
      // The remainder keeps the sign of its left side, so near runs from -2999 to 2999. Every
      // third slot takes full-range coordinates instead.
      const int16_t near = static_cast<int16_t>(any(random) % 3000);  // most vertices near the camera
      vertices[static_cast<size_t>(i)] = i % 3 == 0 ? Vec3{static_cast<int16_t>(any(random)), static_cast<int16_t>(any(random)),
                                                           static_cast<int16_t>(any(random))}
                                                    : Vec3{near, static_cast<int16_t>(near / 7), static_cast<int16_t>(-near)};
      PutVertex(game.xmsWorldVertices, i, vertices[static_cast<size_t>(i)]);
    }
    game.cameraX = p.camera.x;
    game.cameraY = p.camera.y;
    game.cameraZ = p.camera.z;
    game.cameraYaw = p.yaw;
    game.cameraPitch = p.pitch;
    TransformVertices(game.xmsWorldVertices, game.xmsWorldView, static_cast<int16_t>(p.count));
    // The loop runs to slot 4095 whatever the count, so with a count of 3001 slots 3002 and up
    // must still hold the marker.
    for (int i = 1; i < 4096; ++i) {
      const Vec3& v = vertices[static_cast<size_t>(i)];
      ViewVertex e = TurnByHeading(v.x, v.y, v.z, p.camera.x, p.camera.y, p.camera.z, Cos256(p.yaw), Sin256(p.yaw));
      // Pitch 0 has to skip the turn: the factor for angle 0 is 255, not 256, so turning would
      // shrink y and z once more, 37 to 36 for instance.
      if (p.pitch != 0) e = TurnByPitch(e, Cos256(p.pitch), Sin256(p.pitch));
      // -15421 is the marker 0xC3C3 read as a signed 16-bit word: 50115 - 65536.
      const Vec3 expected = i <= p.count ? Vec3{e.x, e.y, e.z} : Vec3{-15421, -15421, -15421};
      ASSERT_EQ(GetVertex(game.xmsWorldView, i), expected) << "slot " << i << " at heading " << p.yaw << ", pitch " << p.pitch;
      ASSERT_EQ(view[8 * i + 6], 0xC3) << "slot " << i << "'s last bytes";
      ASSERT_EQ(view[8 * i + 7], 0xC3) << "slot " << i << "'s last bytes";
    }
  }
}

TEST_F(RenderCamera, AnglesAreReducedAndStoredBack) {
  struct Case {
    int16_t yaw, pitch, roll, yawAfter, pitchAfter, rollAfter;
  };
  // The reduction is a remainder by 360 that keeps the sign: 370 gives 10, while -370 gives -10
  // and not 350.
  constexpr Case kCases[] = {{370, 720, 365, 10, 0, 5}, {-370, -5, -360, -10, -5, 0}, {359, 1, 0, 359, 1, 0}};
  for (const Case& c : kCases) {
    game.cameraYaw = c.yaw;
    game.cameraPitch = c.pitch;
    game.cameraRoll = c.roll;
    // A count of 0 turns no vertex, yet the three angles must still be reduced.
    TransformVertices(game.xmsWorldVertices, game.xmsWorldView, 0);
    EXPECT_EQ(game.cameraYaw, c.yawAfter);
    EXPECT_EQ(game.cameraPitch, c.pitchAfter);
    EXPECT_EQ(game.cameraRoll, c.rollAfter);
  }
}

TEST_F(RenderCamera, NegativeHeadingTurnsLikeItsPositiveTwin) {
  // -10 stays -10 after the reduction; the lookups read it as 350 instead of outside the table.
  PutVertex(game.xmsWorldVertices, 1, {100, 20, 300});
  game.cameraYaw = 350;
  game.cameraPitch = 355;
  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, 1);
  // Copied out now, because the second transform writes to the same slot.
  const Vec3 positive = GetVertex(game.xmsWorldView, 1);
  game.cameraYaw = -10;
  game.cameraPitch = -5;
  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, 1);
  EXPECT_EQ(GetVertex(game.xmsWorldView, 1), positive);
}

TEST_F(RenderCamera, VerticesPastTheBlockAreNotWritten) {
  // The door block holds 2559 vertices; slots beyond it are refused, the block's last bytes stay as they were.
  uint32_t size = 0;
  uint8_t* view = XmsBlockData(game.xmsDoorView, &size);
  // 20480 bytes are 2560 slots of 8, and slot 0 is not used, which leaves 2559 vertices.
  ASSERT_EQ(size, 20u * 1024u);
  std::memset(view, 0x5A, size);
  TransformVertices(game.xmsDoorVertices, game.xmsDoorView, 2600);
  // Slot 2559 is the last that fits. Had it been skipped it would read 0x5A5A, 23130, in each
  // coordinate; the two bytes after its coordinates end the block.
  EXPECT_EQ(GetVertex(game.xmsDoorView, 2559), (Vec3{0, 0, 0}));
  EXPECT_EQ(view[size - 2], 0x5A);
  EXPECT_EQ(view[size - 1], 0x5A);
}

}  // namespace
