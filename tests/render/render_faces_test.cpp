// DrawFaces: dispatch by kind code, texture loads and corners, see-through faces, wireframe.
#include <gtest/gtest.h>

#include <vector>

#include "render/faces.h"
#include "render_fixture.h"

namespace {

using render_test::Pixel;
using render_test::Record;
using render_test::SetDrawList;

// Checks how DrawFaces paints a draw list onto layer 1: flat, shaded, textured and see-through
// faces, codes that paint nothing, and the wireframe mode. The set-up gives textures 1 to 5 value
// ranges that do not overlap, so a painted pixel tells which texture it came from. Tests then set
// a list of ten-word records, call DrawFaces and read pixels back. The texture buffer outlives a
// call, so the order of records, and of calls, decides what some codes show.
class RenderFaces : public render_test::RenderTest {
 protected:
  void SetUp() override {
    render_test::RenderTest::SetUp();
    // Texture k: texel (u, v) = 40 k + (u + v) mod 7 + 1, never 0.
    for (int k = 1; k <= 5; ++k) {
      std::vector<uint8_t> block(kStagingBytes, 0);
      block[0] = 0x00;  // width 64 * 8 = 512
      block[1] = 0x02;
      block[2] = 64;
      for (int v = 0; v < 64; ++v) {
        // Texels follow the 4-byte header row by row, so (63, 63) lies at byte 4 + 64 * 63 + 63 =
        // 4099.
        for (int u = 0; u < 64; ++u) block[static_cast<size_t>(4 + 64 * v + u)] = Texel(k, u, v);
      }
      XmsFromHost(game.xmsTexture[static_cast<size_t>(k)], 0, block.data(), kStagingBytes);
    }
  }
  // Texture 1 holds 41 to 47 and texture 5 holds 201 to 207, so the values fit a byte and no two
  // textures share one.
  static uint8_t Texel(int k, int u, int v) { return static_cast<uint8_t>(40 * k + (u + v) % 7 + 1); }
  // A one-pixel textured face at (x, y): it shows the texel of its first corner.
  static Record Dot(int16_t x, int16_t y, int16_t code, int16_t c1, int16_t c2 = 3, int16_t c3 = 3) {
    // Words 1 to 6 are the three points, 7 to 9 the corner codes and 10 the kind code.
    return Record{x, y, x, y, x, y, c1, c2, c3, code};
  }
};

TEST_F(RenderFaces, TextureLoadTestsInTheirOrder) {
  struct Case {
    std::vector<int16_t> codes;
    std::vector<int> loads;
  };
  // A load of 0 means the buffer is kept. Code 20 after 14 keeps texture 4, but 400 after 10 loads
  // texture 5 again although both use it: the choice rests on the previous code, not on the
  // texture number held.
  const Case kCases[] = {
      {{11, 11}, {1, 0}},         {{11, 12, 11}, {1, 2, 1}}, {{14, 20}, {4, 0}},  {{10, 400}, {5, 5}},
      {{400, 405}, {5, 0}},       {{27, 10, 10}, {4, 5, 0}}, {{13, 14}, {0, 0}},  {{28, 14}, {0, 4}},
      {{12, 13, 12}, {2, 0, 2}},  {{401, 23}, {5, 4}},
  };
  for (const Case& c : kCases) {
    int16_t last = 0;
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(TextureToLoad(c.codes[i], last), c.loads[i]) << "face " << i << " of code " << c.codes[i];
      // The code is remembered even when it loaded nothing, which is why 12 after 13 loads texture
      // 2 a second time.
      last = c.codes[i];
    }
  }
}

TEST_F(RenderFaces, EachCodeDrawsItsTexture) {
  struct Case {
    int16_t code;
    int texture;
  };
  constexpr Case kCases[] = {{10, 5}, {11, 1}, {12, 2}, {14, 4}, {20, 4}, {27, 4}, {400, 5}, {405, 5}};
  for (const Case& c : kCases) {
    SetUp();
    SetDrawList({Dot(30, 40, c.code, 1)});  // corner 1: (63, 63)
    DrawFaces();
    EXPECT_EQ(Pixel(1, 30, 40), Texel(c.texture, 63, 63)) << "code " << c.code;
  }
}

TEST_F(RenderFaces, CodesThirteenAndTwentyEightUseWhatTheBufferHolds) {
  SetDrawList({Dot(1, 1, 12, 3)});
  DrawFaces();
  // The order matters: 14 straight after 13 would load nothing, so 28 stands between them to make
  // 14 fetch its own texture.
  SetDrawList({Dot(2, 2, 13, 3), Dot(3, 3, 28, 3), Dot(4, 4, 14, 3)});
  DrawFaces();
  EXPECT_EQ(Pixel(1, 2, 2), Texel(2, 0, 0));  // texture 2 from the frame before
  EXPECT_EQ(Pixel(1, 3, 3), Texel(2, 0, 0));
  EXPECT_EQ(Pixel(1, 4, 4), Texel(4, 0, 0));  // after 28, 14 loads texture 4
}

TEST_F(RenderFaces, CornerCodesAndTheKeptCorner) {
  struct Case {
    int16_t corner;
    int u, v;
  };
  // In painting order within one call: an unknown code keeps the previous face's corner, (0, 0) at first.
  const Case kCases[] = {{9, 0, 0}, {1, 63, 63}, {5, 63, 63}, {0, 0, 63}, {-1, 0, 63}, {2, 63, 0}, {3, 0, 0}, {1, 63, 63}};
  std::vector<Record> records;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    // The dots sit side by side at x 10 to 17, so no face paints over another.
    records.push_back(Dot(static_cast<int16_t>(10 + i), 20, 11, kCases[i].corner));
  }
  SetDrawList(records);
  DrawFaces();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(Pixel(1, static_cast<int>(10 + i), 20), Texel(1, kCases[i].u, kCases[i].v)) << "face " << i;
  }
  // The next call starts again from (0, 0).
  SetDrawList({Dot(50, 50, 11, 9)});
  DrawFaces();
  EXPECT_EQ(Pixel(1, 50, 50), Texel(1, 0, 0));
}

TEST_F(RenderFaces, SeeThroughFaceShowsWhatLiesBehindItsZeroTexels) {
  // Checks of 8 by 8 texels alternate between 0 and 150, and this block replaces the set-up's
  // texture 5, which has no zero texels.
  std::vector<uint8_t> grille(kStagingBytes, 0);
  for (int v = 0; v < 64; ++v) {
    for (int u = 0; u < 64; ++u) grille[static_cast<size_t>(4 + 64 * v + u)] = (u / 8 + v / 8) % 2 ? 150 : 0;
  }
  XmsFromHost(game.xmsTexture[5], 0, grille.data(), kStagingBytes);
  render_test::FillLayer(1, 77);
  // Layer 13 starts at 5, so a scratch layer that was not cleared would show 5 outside the face,
  // there or copied onto layer 1.
  render_test::FillLayer(13, 5);
  // Corners (0, 0), (63, 0), (0, 63) on a 64-pixel square's upper triangle: screen pixel = texel.
  SetDrawList({Record{100, 100, 163, 100, 100, 163, 3, 2, 0, 402}});
  DrawFaces();
  EXPECT_EQ(Pixel(1, 100, 100), 77);  // texel (0, 0) is 0
  EXPECT_EQ(Pixel(1, 109, 100), 150);  // u = (9 * 63) div 64 = 8
  EXPECT_EQ(Pixel(1, 118, 100), 77);   // u = 17
  EXPECT_EQ(Pixel(1, 200, 120), 77);  // outside the face
  EXPECT_EQ(Pixel(13, 200, 120), 0);  // the scratch layer was cleared first
  EXPECT_EQ(Pixel(13, 109, 100), 150);
}

TEST_F(RenderFaces, FlatFaceOnOneRowIsFilledWithItsThirdCornerOneRowLower) {
  // All three corners are on row 50, where a plain fill would paint only from corner 1 to corner
  // 2. With the third corner moved to (15, 51) the fill also reaches that single pixel.
  SetDrawList({Record{10, 50, 20, 50, 15, 50, 33, 0, 0, 0}});
  DrawFaces();
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(Pixel(1, x, 50), 33) << x;
  EXPECT_EQ(Pixel(1, 9, 50), 0);
  EXPECT_EQ(Pixel(1, 21, 50), 0);
  EXPECT_EQ(Pixel(1, 15, 51), 33);
  EXPECT_EQ(Pixel(1, 14, 51), 0);
  EXPECT_EQ(Pixel(1, 16, 51), 0);
}

TEST_F(RenderFaces, ShadedFaceTakesItsColoursFromWordsSevenToNine) {
  // Row 0 goes from 10 towards 18 over four pixels in steps of 2, so x = 3 shows 16. On row 1 the
  // right edge is at x = 1 with colour 14, and two pixels from 10 give 10 and 12.
  SetDrawList({Record{0, 0, 3, 0, 0, 2, 10, 18, 10, 1}});
  DrawFaces();
  EXPECT_EQ(Pixel(1, 0, 0), 10);
  EXPECT_EQ(Pixel(1, 3, 0), 16);
  EXPECT_EQ(Pixel(1, 1, 1), 12);
}

TEST_F(RenderFaces, OtherCodesDrawNothing) {
  std::vector<int16_t> codes;
  for (int16_t c = 2; c <= 9; ++c) codes.push_back(c);
  for (int16_t c = 29; c <= 49; ++c) codes.push_back(c);
  // 399 and 406 sit right beside the textured codes 400 to 405, and -7 covers a negative code.
  for (int16_t c : std::vector<int16_t>{58, 59, 70, 299, 312, 320, 324, 399, 406, -7}) codes.push_back(c);
  render_test::FillLayer(1, 61);
  game.textureBuffer.fill(3);
  for (int16_t code : codes) {
    SetDrawList({Record{0, 0, 300, 0, 0, 190, 2, 1, 0, code}});
    DrawFaces();
    // A step of 101 bytes does not divide the row width, so the samples move across the columns
    // from row to row, and the large triangle could not miss them all.
    for (int i = 0; i < kLayerBytes; i += 101) ASSERT_EQ(LayerPixels(1)[i], 61) << "code " << code;
    // Byte 100 is texel (32, 1), which is 40 k + 6 in texture k, so a load would replace the 3.
    ASSERT_EQ(game.textureBuffer[100], 3) << "code " << code;
  }
}

TEST_F(RenderFaces, WireframeOutlinesEveryRecordAndRunsNoSprite) {
  // An enemy in state 4 (sprite 1) among the records: outlined, never drawn, never advanced.
  render_test::PutTriangle(game.xmsSprites, 1, {1, 2, 3, 0, 100, 4, 321});
  const std::vector<Record> records = {Record{10, 10, 200, 30, 40, 150, 9, 0, 0, 0},
                                       Record{250, 120, 280, 120, 260, 60, 1, 0, 4, 321},
                                       Record{-50, 10, 400, 100, 30, 250, 3, 2, 0, 11}};
  game.wireframeOn = 1;
  SetDrawList(records);
  DrawFaces();
  for (const Record& r : records) {
    // Layer 12 gets the same three edges in colour 15 as a reference. The third record reaches
    // past both sides of the layer, so clipped lines are compared too.
    DrawLine(12, r[0], r[1], r[2], r[3], 15);
    DrawLine(12, r[2], r[3], r[4], r[5], 15);
    DrawLine(12, r[4], r[5], r[0], r[1], 15);
  }
  EXPECT_EQ(render_test::LayerDifference(1, 12), 0);
  // Index 5 is the state given as 4 above; a sprite that had been run could have changed it.
  EXPECT_EQ(render_test::GetTriangle(game.xmsSprites, 1)[5], 4);
}

}  // namespace
