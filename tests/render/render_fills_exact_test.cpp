// The kit's fast fills against the plain one-pixel-at-a-time rasterisation, byte for byte, on triangles
// of every shape and size: tiny, screen-sized, far off the layer, with small and large colour and (u, v)
// values, positive and negative.
#include <gtest/gtest.h>

#include <random>
#include <vector>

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
  for (int round = 0; round < 3000; ++round) {
    // Mostly near the screen, some small, a few huge.
    const int size = Uniform(0, 3) == 0 ? 12 : 320;
    render_reference::Corner c[3];
    for (auto& k : c) k = {Coordinate(size), Coordinate(size * 200 / 320), Value(), Value()};
    if (size == 12) {
      const int dx = Uniform(0, 310), dy = Uniform(0, 190);
      for (auto& k : c) k.x += dx, k.y += dy;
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

}  // namespace
