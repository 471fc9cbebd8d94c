// The kit's fast fills against the plain one-pixel-at-a-time rasterisation, byte for byte, on triangles
// of every shape and size: tiny, screen-sized, far off the layer, with small and large colour and (u, v)
// values, positive and negative; spans of every width with (u, v) wrapping at 64; and the scaled block put
// against its plain per-pixel rule.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/kit_fast.h"
#include "render_fixture.h"
#include "render_reference_fills.h"

namespace {

class RenderFillsExact : public render_test::RenderTest {
 protected:
  std::vector<uint8_t> texture = std::vector<uint8_t>(kStagingBytes, 0);
  std::mt19937 random{20240611};

  void SetUp() override {
    render_test::RenderTest::SetUp();
    for (size_t i = 4; i < texture.size(); ++i) texture[i] = static_cast<uint8_t>(random());
  }

  void TearDown() override {
    UseWideTexels(true);
    UseWindowedTexels(true);
  }

  // The forms of textured spans: 0 sixteen at a time by permutations, 1 by windows, 2 eight at a time (the
  // first two where the processor has them). Returns the form's name.
  static const char* UseForm(int form) {
    UseWideTexels(form == 0);
    UseWindowedTexels(form == 1);
    return form == 0 ? "by permutations" : form == 1 ? "by windows" : "eight at a time";
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  // A coordinate near the layer (span) or anywhere in 16 bits, now and then.
  int16_t Coordinate(int span) {
    const int roll = Uniform(0, 19);
    if (roll == 0) return static_cast<int16_t>(Uniform(-32768, 32767));
    if (roll < 4) return static_cast<int16_t>(Uniform(-3 * span, 4 * span));
    return static_cast<int16_t>(Uniform(-span / 8, span + span / 8));
  }

  // A value carried along: a texture corner, a palette colour, or anything in 16 bits.
  int16_t Value() {
    const int roll = Uniform(0, 9);
    if (roll < 5) return static_cast<int16_t>(Uniform(0, 63));
    if (roll < 8) return static_cast<int16_t>(Uniform(0, 255));
    if (roll == 8) return static_cast<int16_t>(Uniform(-300, 300));
    return static_cast<int16_t>(Uniform(-32768, 32767));
  }
};

TEST_F(RenderFillsExact, EveryFillMatchesThePlainRasterisation) {
  std::vector<uint8_t> expected(kLayerBytes, 0);
  for (int round = 0; round < 6000; ++round) {
    // The rounds take the forms of textured spans in turn.
    UseForm((round / 3) % 3);
    // Mostly near the screen, some small, a few huge.
    const int size = Uniform(0, 3) == 0 ? 12 : 320;
    render_reference::Corner c[3];
    for (auto& k : c) k = {Coordinate(size), Coordinate(size * 200 / 320), Value(), Value()};
    // Walls: v the same or one apart at the corners, so that v moves slowly along the rows.
    if (Uniform(0, 1) == 0) {
      for (auto& k : c) k.b = static_cast<int16_t>(c[0].b + Uniform(0, 1));
    }
    if (size == 12) {
      const int dx = Uniform(0, 310), dy = Uniform(0, 190);
      // Kept in 16 bits, as the fills are given them.
      for (auto& k : c) k.x = static_cast<int16_t>(k.x + dx), k.y = static_cast<int16_t>(k.y + dy);
    }
    const int kind = round % 3;
    const auto colour = static_cast<uint8_t>(Uniform(1, 255));
    render_reference::Fill(expected, kind, c[0], c[1], c[2], colour, texture.data());
    const auto w = [&](int i, int32_t render_reference::Corner::*field) { return static_cast<int16_t>(c[i].*field); };
    using C = render_reference::Corner;
    if (kind == 0) {
      FillTriangle(1, w(0, &C::x), w(0, &C::y), w(1, &C::x), w(1, &C::y), w(2, &C::x), w(2, &C::y), colour);
    } else if (kind == 1) {
      FillTriangleShaded(1, w(0, &C::x), w(0, &C::y), w(0, &C::a), w(1, &C::x), w(1, &C::y), w(1, &C::a),
                         w(2, &C::x), w(2, &C::y), w(2, &C::a));
    } else {
      FillTriangleTextured(1, w(0, &C::x), w(0, &C::y), w(1, &C::x), w(1, &C::y), w(2, &C::x), w(2, &C::y),
                           w(0, &C::a), w(0, &C::b), w(1, &C::a), w(1, &C::b), w(2, &C::a), w(2, &C::b), texture);
    }
    const uint8_t* got = LayerPixels(1);
    for (int i = 0; i < kLayerBytes; ++i) {
      if (got[i] != expected[static_cast<size_t>(i)]) {
        FAIL() << "round " << round << " kind " << kind << ": corners (" << c[0].x << ", " << c[0].y << ", " << c[0].a
               << ", " << c[0].b << ") (" << c[1].x << ", " << c[1].y << ", " << c[1].a << ", " << c[1].b << ") ("
               << c[2].x << ", " << c[2].y << ", " << c[2].a << ", " << c[2].b << "): pixel (" << i % kLayerWidth
               << ", " << i / kLayerWidth << ") is " << int{got[i]} << ", expected "
               << int{expected[static_cast<size_t>(i)]};
      }
    }
  }
}

// Right triangles whose rows take every width from 1 to 41 pixels, so every way a span's last group of
// pixels can end is drawn, over (u, v) ranges that wrap at 64 forwards and backwards, slowly and fast.
TEST_F(RenderFillsExact, EverySpanWidthAndWrapMatchesThePlainRasterisation) {
  struct Case {
    int16_t x, y, u1, v1, u2, v2, u3, v3;
  };
  const Case cases[] = {
      {10, 10, 60, 60, 70, 61, 75, 70},     // magnified, u and v wrap forwards
      {100, 50, 5, 3, -7, 2, -20, -9},      // backwards through 0
      {290, 150, 0, 0, 640, 30, 300, 900},  // many texels per pixel, clipped at the right
      {-20, 170, 63, 63, 63, 0, 0, 63},     // clipped at the left and the bottom
      {200, 100, 32000, -32000, -32000, 32000, 100, 100},
      {150, 20, 0, 62, 30, 63, 250, 64},    // v creeping over a row and wrapping to row 0
      {150, 120, 5, 1, 90, 0, -40, 0},      // v creeping backwards over row 0 to row 63
  };
  std::vector<uint8_t> expected(kLayerBytes, 0);
  for (int form = 0; form < 3; ++form) {
    const char* name = UseForm(form);
    for (const Case& c : cases) {
      const render_reference::Corner a{c.x, c.y, c.u1, c.v1}, b{c.x, c.y + 40, c.u2, c.v2},
          d{c.x + 40, c.y + 40, c.u3, c.v3};
      for (int kind = 1; kind <= 2; ++kind) {
        render_reference::Fill(expected, kind, a, b, d, 0, texture.data());
        const auto x = static_cast<int16_t>(c.x), y = static_cast<int16_t>(c.y);
        const auto x2 = static_cast<int16_t>(c.x + 40), y2 = static_cast<int16_t>(c.y + 40);
        if (kind == 1) {
          FillTriangleShaded(1, x, y, c.u1, x, y2, c.u2, x2, y2, c.u3);
        } else {
          FillTriangleTextured(1, x, y, x, y2, x2, y2, c.u1, c.v1, c.u2, c.v2, c.u3, c.v3, texture);
        }
        ASSERT_EQ(0, std::memcmp(LayerPixels(1), expected.data(), kLayerBytes))
            << "kind " << kind << " at (" << c.x << ", " << c.y << ") " << name;
      }
    }
  }
}

// The scaled put against its plain rule: destination (i, j) of the new size shows source row
// (i * sy mod 65536) div 128 and column (j * sx mod 65536) div 128, steps (size * 128 mod 65536) div new
// size, when those lie in the picture and the colour is not 0.
TEST_F(RenderFillsExact, ScaledPutsMatchThePlainRule) {
  std::vector<uint8_t> expected(kLayerBytes, 0);
  for (int round = 0; round < 400; ++round) {
    const int width = Uniform(1, round % 10 == 0 ? 600 : 40), height = Uniform(1, 40);
    std::vector<uint8_t> block(4 + static_cast<size_t>(width * height));
    block[0] = static_cast<uint8_t>(width * 8);
    block[1] = static_cast<uint8_t>((width * 8) >> 8);
    block[2] = static_cast<uint8_t>(height);
    block[3] = 0;
    for (size_t i = 4; i < block.size(); ++i) block[i] = Uniform(0, 2) == 0 ? 0 : static_cast<uint8_t>(random());
    const auto newWidth = static_cast<int16_t>(Uniform(1, round % 4 == 0 ? 2000 : 400));
    const auto newHeight = static_cast<int16_t>(Uniform(1, 300));
    const auto x = static_cast<int16_t>(Uniform(-newWidth, 330)), y = static_cast<int16_t>(Uniform(-newHeight, 210));
    const auto sx = static_cast<uint16_t>(static_cast<uint16_t>(width * 128) / newWidth);
    const auto sy = static_cast<uint16_t>(static_cast<uint16_t>(height * 128) / newHeight);
    for (int i = 0; i < newHeight; ++i) {
      for (int j = 0; j < newWidth; ++j) {
        const int row = static_cast<uint16_t>(i * sy) / 128, col = static_cast<uint16_t>(j * sx) / 128;
        if (x + j < 0 || x + j >= kLayerWidth || y + i < 0 || y + i >= kLayerHeight) continue;
        if (row >= height || col >= width) continue;
        const uint8_t c = block[4 + static_cast<size_t>(row * width + col)];
        if (c != 0) expected[static_cast<size_t>((y + i) * kLayerWidth + x + j)] = c;
      }
    }
    PutBlockScaled(1, x, y, block, newWidth, newHeight);
    ASSERT_EQ(0, std::memcmp(LayerPixels(1), expected.data(), kLayerBytes))
        << "round " << round << ": " << width << "x" << height << " put at (" << x << ", " << y << ") as "
        << newWidth << "x" << newHeight;
  }
}

}  // namespace
