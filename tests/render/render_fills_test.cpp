// The kit's triangle fills, pixel for pixel on small triangles whose spans are worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.h"

namespace {

using render_test::Pixel;

class RenderFills : public render_test::RenderTest {};

struct Row {
  int y, left, right;
};

// Every pixel of layer 1 is c inside the rows' spans and 0 elsewhere.
void ExpectSpans(const std::vector<Row>& rows, uint8_t c, const char* what) {
  std::vector<uint8_t> expected(kLayerBytes, 0);
  for (const Row& r : rows) {
    for (int x = r.left; x <= r.right; ++x) expected[static_cast<size_t>(r.y * kLayerWidth + x)] = c;
  }
  int wrong = 0;
  for (int i = 0; i < kLayerBytes && wrong < 5; ++i) {
    if (LayerPixels(1)[i] != expected[static_cast<size_t>(i)]) {
      ADD_FAILURE() << what << ": pixel (" << i % kLayerWidth << ", " << i / kLayerWidth << ") is "
                    << int{LayerPixels(1)[i]} << ", expected " << int{expected[static_cast<size_t>(i)]};
      ++wrong;
    }
  }
}

TEST_F(RenderFills, FlatSpans) {
  struct Case {
    const char* what;
    int16_t x1, y1, x2, y2, x3, y3;
    std::vector<Row> rows;
  };
  const Case kCases[] = {
      {"right angle", 0, 0, 4, 0, 0, 4, {{0, 0, 4}, {1, 0, 3}, {2, 0, 2}, {3, 0, 1}, {4, 0, 0}}},
      // Long edge step 65536/5 = 13107 never reaches 1; upper step 3.5 gives 3 at row 1; lower step -2.
      {"truncating walks", 0, 0, 7, 2, 1, 5, {{0, 0, 0}, {1, 0, 3}, {2, 0, 7}, {3, 0, 5}, {4, 0, 3}, {5, 0, 1}}},
      // Step -5*65536/3 truncates toward zero: 3.33 -> 3, 1.67 -> 1, 0.00003 -> 0.
      {"negative step", 5, 0, 5, 3, 0, 3, {{0, 5, 5}, {1, 3, 5}, {2, 1, 5}, {3, 0, 5}}},
      {"given in any order", 0, 4, 0, 0, 4, 0, {{0, 0, 4}, {1, 0, 3}, {2, 0, 2}, {3, 0, 1}, {4, 0, 0}}},
      {"one row: vertex 1 to vertex 2 only", 2, 5, 6, 5, 9, 5, {{5, 2, 6}}},
      {"one row, right to left", 8, 5, 3, 5, 1, 5, {{5, 3, 8}}},
      {"a point", 7, 7, 7, 7, 7, 7, {{7, 7, 7}}},
      {"clipped left and top", -3, -2, 2, -2, -3, 3, {{0, 0, 0}}},
      {"clipped right and bottom", 318, 197, 325, 197, 318, 204, {{197, 318, 319}, {198, 318, 319}, {199, 318, 319}}},
  };
  for (const Case& c : kCases) {
    SetUp();
    FillTriangle(1, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 7);
    ExpectSpans(c.rows, 7, c.what);
  }
}

TEST_F(RenderFills, HugeTriangleCoversTheLayerAndNoMore) {
  FillTriangle(1, -30000, -30000, 30000, -30000, 0, 30000, 9);
  for (int i = 0; i < kLayerBytes; ++i) ASSERT_EQ(LayerPixels(1)[i], 9) << "pixel " << i;
  for (int16_t l : {int16_t{0}, int16_t{2}, int16_t{13}}) EXPECT_EQ(Pixel(l, 0, 0) + Pixel(l, 319, 199), 0) << "layer " << l;
  // Entirely above, below, left or right of the layer: nothing.
  render_test::RenderTest::SetUp();
  FillTriangle(1, 0, -50, 10, -50, 0, -1, 9);
  FillTriangle(1, 0, 200, 10, 200, 0, 250, 9);
  FillTriangle(1, -50, 0, -10, 0, -50, 10, 9);
  FillTriangle(1, 320, 0, 400, 0, 320, 10, 9);
  ExpectSpans({}, 9, "off the layer");
}

TEST_F(RenderFills, ShadedInterpolatesAlongEdgesAndAcrossRows) {
  // Row 0: 10 to 18 over four pixels steps 2 (the right end is never reached); row 1: 10 and 12.
  FillTriangleShaded(1, 0, 0, 10, 3, 0, 18, 0, 2, 10);
  const uint8_t expected[3][4] = {{10, 12, 14, 16}, {10, 12, 0, 0}, {10, 0, 0, 0}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(1, x, y), expected[y][x]) << x << ", " << y;
  }
}

TEST_F(RenderFills, ShadedSpanClippedOnTheLeftKeepsItsSteps) {
  // Columns -2..5 take 0..7 in steps of 7/8: the visible ones start at the third value.
  FillTriangleShaded(1, -2, 0, 0, 5, 0, 7, -2, 0, 0);
  const uint8_t expected[6] = {1, 2, 3, 4, 5, 6};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(1, x, 0), expected[x]) << "column " << x;
  EXPECT_EQ(Pixel(1, 6, 0), 0);
}

class RenderTexturedFill : public render_test::RenderTest {
 protected:
  std::vector<uint8_t> texture = std::vector<uint8_t>(kStagingBytes, 0);
  void SetUp() override {
    render_test::RenderTest::SetUp();
    for (int v = 0; v < 64; ++v) {
      for (int u = 0; u < 64; ++u) texture[static_cast<size_t>(4 + 64 * v + u)] = Texel(u, v);
    }
  }
  static uint8_t Texel(int u, int v) { return static_cast<uint8_t>(1 + (u * 3 + v * 7) % 250); }
};

TEST_F(RenderTexturedFill, AcrossARowUStepsBy63Over64) {
  FillTriangleTextured(1, 0, 10, 63, 10, 0, 10, 0, 5, 63, 5, 0, 5, texture);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(Pixel(1, x, 10), Texel(x * 63 / 64, 5)) << "column " << x;
  EXPECT_EQ(Pixel(1, 64, 10), 0);
}

TEST_F(RenderTexturedFill, DownAnEdgeVStepsLikeX) {
  // A vertical edge from v 0 to v 63 over 64 rows: one-pixel spans, v = (63 * row) div 63.
  FillTriangleTextured(1, 4, 0, 4, 63, 4, 63, 9, 0, 9, 63, 9, 63, texture);
  for (int y = 0; y < 64; ++y) EXPECT_EQ(Pixel(1, 4, y), Texel(9, y)) << "row " << y;
}

TEST_F(RenderTexturedFill, CoordinatesWrapAtSixtyFour) {
  struct Case {
    int16_t u, v;
    int tu, tv;
  };
  constexpr Case kCases[] = {{64, 0, 0, 0}, {-1, 0, 63, 0}, {70, 130, 6, 2}, {-64, -63, 0, 1}};
  for (const Case& c : kCases) {
    SetUp();
    FillTriangleTextured(1, 3, 3, 3, 3, 3, 3, c.u, c.v, c.u, c.v, c.u, c.v, texture);
    EXPECT_EQ(Pixel(1, 3, 3), Texel(c.tu, c.tv)) << c.u << ", " << c.v;
  }
}

TEST_F(RenderTexturedFill, TexelsOfColourZeroAreWrittenToo) {
  render_test::FillLayer(1, 99);
  std::vector<uint8_t> blank(kStagingBytes, 0);
  FillTriangleTextured(1, 0, 0, 9, 0, 0, 9, 0, 0, 63, 0, 0, 63, blank);
  EXPECT_EQ(Pixel(1, 0, 0), 0);
  EXPECT_EQ(Pixel(1, 9, 0), 0);
  EXPECT_EQ(Pixel(1, 10, 0), 99);
  // A buffer too small to hold a texture draws nothing.
  std::vector<uint8_t> tiny(100, 5);
  FillTriangleTextured(1, 0, 0, 9, 0, 0, 9, 0, 0, 63, 0, 0, 63, tiny);
  EXPECT_EQ(Pixel(1, 0, 0), 0);
}

}  // namespace
