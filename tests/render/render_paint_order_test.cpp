// Painting from the nearest draw back: the kit's coverage forms against painting the same list in order with
// the plain operations, the paint list's rules (deferred while open, painted at once while closed, flushed,
// other layers, copies of changing buffers), and a frame of faces and a sprite drawn through it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/kit_behind.h"
#include "platform/kit_coverage.h"
#include "platform/kit_fast.h"
#include "render/faces.h"
#include "render/paint_list.h"
#include "render_fixture.h"

namespace {

using render_test::Record;
using render_test::SetDrawList;

enum Kind { kBackground, kFlat, kShaded, kTextured, kSeeThrough, kScaled, kKinds };

struct Draw {
  int kind;
  int16_t v[12];
  int texture;  // which of the test's textures, or which block
};

class RenderPaintOrder : public render_test::RenderTest {
 protected:
  std::mt19937 random{7151};
  std::vector<std::vector<uint8_t>> textures, blocks;

  void SetUp() override {
    render_test::RenderTest::SetUp();
    // Two textures, one with colour-0 holes as a grille has; two pictures, one with transparent pixels.
    for (int k = 0; k < 2; ++k) {
      std::vector<uint8_t> t(kStagingBytes, 0);
      for (size_t i = 4; i < t.size(); ++i) t[i] = static_cast<uint8_t>(k == 1 && Uniform(0, 2) == 0 ? 0 : Uniform(1, 255));
      textures.push_back(t);
    }
    // The second picture is wider than 64 pixels, the third wider than 511: its width in 128ths wraps in 16 bits.
    for (int k = 0; k < 3; ++k) {
      const int w = k == 2 ? 520 : k == 1 ? Uniform(65, 128) : Uniform(1, 50), h = Uniform(1, 50);
      std::vector<uint8_t> b(4 + static_cast<size_t>(w * h));
      b[0] = static_cast<uint8_t>(w * 8), b[1] = static_cast<uint8_t>((w * 8) >> 8), b[2] = static_cast<uint8_t>(h);
      for (size_t i = 4; i < b.size(); ++i) b[i] = static_cast<uint8_t>(k == 1 && Uniform(0, 3) == 0 ? 0 : Uniform(1, 255));
      blocks.push_back(b);
    }
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  int16_t Near(int lo, int hi) { return static_cast<int16_t>(Uniform(lo, hi)); }

  Draw RandomDraw() {
    Draw d{Uniform(0, kKinds - 1), {}, Uniform(0, 1)};
    if (d.kind == kScaled) d.texture = Uniform(0, 2);
    if (d.kind == kBackground) {
      d.v[0] = Near(-20, 220);  // the floor's first row
      d.v[1] = Near(0, 255);
    } else if (d.kind == kScaled) {
      d.v[0] = Near(-100, 330), d.v[1] = Near(-100, 210), d.v[2] = Near(-5, d.texture == 2 ? 700 : 300);
      d.v[3] = Near(-5, 250);
    } else {
      // Walls (v nearly the same along a row), small faces, faces reaching far off the layer, and now and
      // then corners and texture values anywhere in 16 bits (the widest spans and steps there are).
      const bool extreme = Uniform(0, 4) == 0;
      const int reach = extreme ? 65000 : Uniform(0, 4) == 0 ? 2000 : 400;
      for (int i = 0; i < 6; i += 2) d.v[i] = Near(-reach / 4, 320 + reach / 4), d.v[i + 1] = Near(-reach / 4, 200 + reach / 4);
      const bool wall = Uniform(0, 1) == 0;
      const int16_t v0 = Near(0, 63);
      const int lowest = extreme ? -32768 : -70, highest = extreme ? 32767 : 140;
      for (int i = 6; i < 12; i += 2) {
        d.v[i] = Near(lowest, highest);
        d.v[i + 1] = wall ? static_cast<int16_t>(v0 + Uniform(0, 1)) : Near(lowest, highest);
      }
    }
    return d;
  }

  // The list painted in its order with the plain operations (see-through faces through layer 13).
  void PaintInOrder(const std::vector<Draw>& draws) {
    for (const Draw& d : draws) {
      const int16_t* v = d.v;
      const auto& t = textures[static_cast<size_t>(d.texture)];
      switch (d.kind) {
        case kBackground:
          CopyLayer(3, 1);
          FillBox(1, 0, v[0], 319, 199, v[1]);
          break;
        case kFlat: FillTriangle(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6]); break;
        case kShaded: FillTriangleShaded(1, v[0], v[1], v[6], v[2], v[3], v[7], v[4], v[5], v[8]); break;
        case kTextured:
          FillTriangleTextured(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], t);
          break;
        case kSeeThrough:
          ClearLayer(13);
          FillTriangleTextured(13, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], t);
          CopyLayerTransparent(13, 1);
          break;
        case kScaled: PutBlockScaled(1, v[0], v[1], blocks[static_cast<size_t>(d.texture)], v[2], v[3]); break;
      }
    }
  }

  // The same list painted from the last draw back through the coverage forms.
  void PaintBackwards(const std::vector<Draw>& draws, Coverage& coverage) {
    ClearCoverage(coverage);
    for (size_t k = draws.size(); k-- > 0;) {
      const Draw& d = draws[k];
      const int16_t* v = d.v;
      const auto& t = textures[static_cast<size_t>(d.texture)];
      switch (d.kind) {
        case kBackground: PaintBackgroundBehind(coverage, 3, 1, v[0], v[1]); break;
        case kFlat: FillTriangleBehind(coverage, 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6]); break;
        case kShaded: FillTriangleShadedBehind(coverage, 1, v[0], v[1], v[6], v[2], v[3], v[7], v[4], v[5], v[8]); break;
        case kTextured:
        case kSeeThrough:
          FillTriangleTexturedBehind(coverage, 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                     v[11], t, d.kind == kSeeThrough);
          break;
        case kScaled: PutBlockScaledBehind(coverage, 1, v[0], v[1], blocks[static_cast<size_t>(d.texture)], v[2], v[3]); break;
      }
    }
  }

  void FillRandom(int16_t l) {
    uint8_t* p = LayerPixels(l);
    for (int i = 0; i < kLayerBytes; ++i) p[i] = static_cast<uint8_t>(random());
  }
};

TEST_F(RenderPaintOrder, PaintingBackwardsOverCoverageEqualsPaintingInOrder) {
  Coverage coverage;
  std::vector<uint8_t> start(kLayerBytes), expected(kLayerBytes);
  for (int round = 0; round < 600; ++round) {
    // The three forms of textured spans in turn (each where the processor has it).
    UseWideTexels(round % 3 == 0);
    UseWindowedTexels(round % 3 == 1);
    std::vector<Draw> draws(static_cast<size_t>(Uniform(1, round % 5 == 0 ? 60 : 8)));
    for (Draw& d : draws) d = RandomDraw();
    FillRandom(3);
    FillRandom(1);
    std::memcpy(start.data(), LayerPixels(1), kLayerBytes);
    PaintInOrder(draws);
    std::memcpy(expected.data(), LayerPixels(1), kLayerBytes);
    std::memcpy(LayerPixels(1), start.data(), kLayerBytes);
    PaintBackwards(draws, coverage);
    for (int i = 0; i < kLayerBytes; ++i) {
      if (LayerPixels(1)[i] != expected[static_cast<size_t>(i)]) {
        FAIL() << "round " << round << " (" << draws.size() << " draws): pixel (" << i % kLayerWidth << ", "
               << i / kLayerWidth << ") is " << int{LayerPixels(1)[i]} << ", expected "
               << int{expected[static_cast<size_t>(i)]};
      }
    }
  }
  UseWideTexels(true);
  UseWindowedTexels(true);
}

TEST_F(RenderPaintOrder, CoverageKnowsWhenRowsAreFinal) {
  Coverage coverage;
  ClearCoverage(coverage);
  EXPECT_FALSE(CoverageFull(coverage, 0, 199));
  FillTriangleBehind(coverage, 1, -1000, 10, 2000, 10, 500, 30, 5);  // rows 10 to 20 (and more) whole
  EXPECT_TRUE(CoverageFull(coverage, 10, 20));
  EXPECT_FALSE(CoverageFull(coverage, 9, 20));
  // Nothing can be painted on final rows, whatever the draw.
  FillTriangleBehind(coverage, 1, 0, 10, 319, 10, 160, 20, 99);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(render_test::Pixel(1, x, 15), 5) << x;
  PaintBackgroundBehind(coverage, 3, 1, -5, 0);
  EXPECT_TRUE(CoverageFull(coverage, -100, 300));  // clamped to the layer
}

// The first and last free pixels of a span, and whether none is taken between them, against a pixel-by-pixel
// look over rows of scattered, clustered and no taken pixels, spans within one word and across several.
TEST(RenderCoverage, FreeBoundsAgreesWithLookingAtEachPixel) {
  std::mt19937 random(7);
  Coverage coverage;
  for (int trial = 0; trial < 3000; ++trial) {
    ClearCoverage(coverage);
    const int density = trial % 4;  // none, few, half or most pixels taken
    for (int x = 0; x < 320; ++x) {
      if (density != 0 && static_cast<int>(random() % 4) < density) coverage.rows[0][x >> 6] |= uint64_t{1} << (x & 63);
    }
    int x0 = static_cast<int>(random() % 320), x1 = static_cast<int>(random() % 320);
    if (trial % 3 == 0) x1 = std::min(319, (x0 | 63));  // within x0's word
    if (x0 > x1) std::swap(x0, x1);
    int wantFirst = -1, wantLast = -1;
    bool wantWhole = true;
    for (int x = x0; x <= x1; ++x) {
      if (((coverage.rows[0][x >> 6] >> (x & 63)) & 1) != 0) continue;
      if (wantFirst >= 0 && x != wantLast + 1) wantWhole = false;
      if (wantFirst < 0) wantFirst = x;
      wantLast = x;
    }
    int first = -2, last = -2;
    bool whole = false;
    const bool any = FreeBounds(coverage, 0, x0, x1, first, last, &whole);
    ASSERT_EQ(any, wantFirst >= 0) << trial;
    if (!any) continue;
    EXPECT_EQ(first, wantFirst) << trial;
    EXPECT_EQ(last, wantLast) << trial;
    EXPECT_EQ(whole, wantWhole) << trial;
  }
}

class RenderPaintList : public RenderPaintOrder {
 protected:
  void TearDown() override {
    // A failed test must not leave the list open for the next one.
    ClosePaintList();
    ClosePaintList();
    RenderPaintOrder::TearDown();
  }
};

TEST_F(RenderPaintList, ClosedPaintsAtOnceOpenWaitsForTheOutermostClose) {
  using render_test::Pixel;
  PaintTriangle(1, 10, 10, 20, 10, 10, 20, 7);
  EXPECT_EQ(Pixel(1, 11, 11), 7);

  OpenPaintList();
  OpenPaintList();
  PaintTriangle(1, 10, 10, 20, 10, 10, 20, 8);
  PaintTriangle(1, 12, 10, 20, 10, 12, 20, 9);  // over the first one
  EXPECT_EQ(Pixel(1, 11, 11), 7);
  ClosePaintList();
  EXPECT_EQ(Pixel(1, 11, 11), 7);
  ClosePaintList();
  EXPECT_EQ(Pixel(1, 11, 11), 8);
  EXPECT_EQ(Pixel(1, 13, 11), 9);
  ClosePaintList();  // one close too many changes nothing

  // What is noted after a flush lies over what was noted before it.
  OpenPaintList();
  PaintTriangle(1, 50, 50, 60, 50, 50, 60, 3);
  FlushPaintList();
  EXPECT_EQ(Pixel(1, 51, 51), 3);
  PaintTriangle(1, 40, 40, 70, 40, 40, 70, 4);
  ClosePaintList();
  EXPECT_EQ(Pixel(1, 51, 51), 4);
}

TEST_F(RenderPaintList, OtherLayersKeepTheOrderOfTheirDraws) {
  using render_test::Pixel;
  OpenPaintList();
  PaintTriangle(1, 0, 0, 30, 0, 0, 30, 1);
  PaintTriangle(2, 0, 0, 30, 0, 0, 30, 2);
  PaintTriangle(1, 0, 0, 20, 0, 0, 20, 3);
  PaintTriangle(2, 0, 0, 20, 0, 0, 20, 4);
  ClosePaintList();
  EXPECT_EQ(Pixel(1, 5, 5), 3);
  EXPECT_EQ(Pixel(1, 25, 1), 1);
  EXPECT_EQ(Pixel(2, 5, 5), 4);
  EXPECT_EQ(Pixel(2, 25, 1), 2);
}

TEST_F(RenderPaintList, BuffersThatChangeOnAreCopiedWhenNoted) {
  using render_test::Pixel;
  std::vector<uint8_t> texture(kStagingBytes, 9), picture{8, 0, 1, 0, 6};  // a 1x1 picture of colour 6
  const int16_t xy[6] = {0, 0, 63, 0, 0, 63}, uv[6] = {0, 0, 63, 0, 0, 63};
  OpenPaintList();
  PaintTriangleTextured(1, xy, uv, texture, true, false);
  PaintBlockScaled(1, 100, 100, picture, 10, 10);
  texture.assign(texture.size(), 1);
  picture[4] = 2;
  ClosePaintList();
  EXPECT_EQ(Pixel(1, 1, 1), 9);
  EXPECT_EQ(Pixel(1, 105, 105), 6);
}

// Layer 13 ends holding the last see-through face alone, on a cleared layer, even when a nearer face hides it
// whole and the list stops painting early.
TEST_F(RenderPaintList, TheLastSeeThroughFaceIsLeftAloneInItsScratchLayer) {
  const int16_t first[6] = {0, 0, 150, 0, 0, 150}, last[6] = {100, 20, 300, 60, 140, 190};
  const int16_t uv[6] = {0, 0, 63, 0, 0, 63};
  render_test::FillLayer(13, 99);
  OpenPaintList();
  PaintTriangleTextured(1, first, uv, textures[1], false, true, 13);
  PaintTriangleTextured(1, last, uv, textures[1], false, true, 13);
  PaintTriangle(1, -1000, -10, 2000, -10, 160, 1000, 7);  // over the whole layer
  ClosePaintList();
  ClearLayer(12);
  FillTriangleTextured(12, last[0], last[1], last[2], last[3], last[4], last[5], uv[0], uv[1], uv[2], uv[3], uv[4], uv[5],
                       textures[1]);
  EXPECT_EQ(render_test::LayerDifference(12, 13), 0);
  for (int x = 0; x < kLayerWidth; x += 7) EXPECT_EQ(render_test::Pixel(1, x, 100), 7) << x;
}

// A fill owed to a layer is made before anyone next reads or writes the layer, exactly as it would have been
// made at the call: from the texture as it was then, under what a later write puts on the layer, replaced
// unmade by a later fill of the same layer, made first when another layer is owed one.
TEST_F(RenderPaintList, AnOwedFillIsMadeWhenItsLayerIsNextUsed) {
  const int16_t a[6] = {10, 10, 300, 30, 40, 190}, b[6] = {200, 0, 319, 199, 0, 120};
  const int16_t uv[6] = {0, 0, 63, 0, 0, 63};
  const auto later = [&](int16_t l, const int16_t (&xy)[6], const std::vector<uint8_t>& t) {
    FillLayerTexturedLater(l, xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], uv[0], uv[1], uv[2], uv[3], uv[4], uv[5], t);
  };
  const auto expect = [&](int16_t l, const int16_t (&xy)[6], const std::vector<uint8_t>& t) {
    ClearLayer(l);
    FillTriangleTextured(l, xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], uv[0], uv[1], uv[2], uv[3], uv[4], uv[5], t);
  };
  const std::vector<uint8_t> texture = textures[0];

  // Read by a reading operation, from the texture as it was.
  expect(11, a, texture);
  render_test::FillLayer(13, 99);
  const uint64_t writes = LayerWrites(13);
  std::vector<uint8_t> changing = texture;
  later(13, a, changing);
  EXPECT_GT(LayerWrites(13), writes);
  std::fill(changing.begin() + 4, changing.end(), uint8_t{5});
  for (int16_t y = 0; y < kLayerHeight; y += 9) {
    for (int16_t x = 0; x < kLayerWidth; x += 13) ASSERT_EQ(GetPixel(13, x, y), GetPixel(11, x, y)) << x << "," << y;
  }
  EXPECT_EQ(render_test::LayerDifference(11, 13), 0);

  // Under a later write.
  later(13, a, texture);
  FillBox(13, 0, 0, 50, 50, 7);
  FillBox(11, 0, 0, 50, 50, 7);
  EXPECT_EQ(render_test::LayerDifference(11, 13), 0);

  // Replaced by a later fill of the same layer; another layer's made first.
  later(13, a, texture);
  later(13, b, texture);
  later(12, a, texture);
  expect(11, b, texture);
  expect(10, a, texture);
  EXPECT_EQ(render_test::LayerDifference(11, 13), 0);
  EXPECT_EQ(render_test::LayerDifference(10, 12), 0);

  // A layer that is not there: at once, with the layer error.
  later(40, a, texture);
  EXPECT_EQ(KitLastError(), kErrLayer);
}

// Far wall, sprite, near wall across the sprite's lower half, and a grille: as the plain fills and put paint
// them one after another.
TEST_F(RenderPaintList, FacesAndASpriteOfAFrameLieAsPaintedInOrder) {
  for (int k = 1; k <= 5; ++k) {
    std::vector<uint8_t> t = textures[k == 5 ? 1 : 0];
    for (size_t i = 4; i < t.size(); ++i) t[i] = static_cast<uint8_t>(t[i] == 0 ? 0 : t[i] + k);
    XmsFromHost(game.xmsTexture[static_cast<size_t>(k)], 0, t.data(), kStagingBytes);
  }
  for (int16_t l = 7; l <= 11; ++l) FillRandom(l);
  render_test::FillLayer(1, 44);
  const std::vector<Record> records = {
      Record{0, 0, 319, 0, 0, 199, 3, 2, 0, 11},           // the far wall
      Record{120, 150, 200, 150, 160, 60, 1, 100, 0, 61},  // an obstacle: from row 60, 90 high
      Record{0, 120, 319, 120, 0, 199, 3, 2, 0, 12},       // a near wall
      Record{100, 50, 250, 50, 100, 190, 3, 2, 0, 401},    // a grille
  };
  // The same frame in order with the plain operations.
  std::vector<uint8_t> expected(kLayerBytes);
  {
    std::vector<uint8_t> t1(kStagingBytes), t2(kStagingBytes), t5(kStagingBytes), picture(kStagingBytes);
    XmsToHost(t1.data(), game.xmsTexture[1], 0, kStagingBytes);
    XmsToHost(t2.data(), game.xmsTexture[2], 0, kStagingBytes);
    XmsToHost(t5.data(), game.xmsTexture[5], 0, kStagingBytes);
    FillTriangleTextured(1, 0, 0, 319, 0, 0, 199, 0, 0, 63, 0, 0, 63, t1);
    GetBlock(10, 20, 100, 84, 164, picture);
    PutBlockScaled(1, 160 - 45, 60, picture, 90, 90);  // kind 61: X3 - h \ 2, h wide
    FillTriangleTextured(1, 0, 120, 319, 120, 0, 199, 0, 0, 63, 0, 0, 63, t2);  // code 12: texture 2
    ClearLayer(13);
    FillTriangleTextured(13, 100, 50, 250, 50, 100, 190, 0, 0, 63, 0, 0, 63, t5);
    CopyLayerTransparent(13, 1);
    std::memcpy(expected.data(), LayerPixels(1), kLayerBytes);
  }
  render_test::FillLayer(1, 44);
  SetDrawList(records);
  DrawFaces();
  EXPECT_EQ(0, std::memcmp(expected.data(), LayerPixels(1), kLayerBytes));
}

}  // namespace
