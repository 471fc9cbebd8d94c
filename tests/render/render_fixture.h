// A machine for the renderer's tests: the kit started headless with the game's 13 layers and the game's
// extended-memory blocks, and small helpers to put vertices, triangles and draw records in place.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/enemy_states.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "state/game_state.h"

namespace render_test {

struct Handles {
  int16_t worldVertices, worldView, worldTriangles, drawList, doorView, spriteView, spriteVertices, sprites,
      doorVertices, doorTriangles;
  std::array<int16_t, 6> texture;
};

// The kit and the blocks are made once per test program, as start-up makes them once per run.
inline const Handles& Machine() {
  static const Handles handles = [] {
    setenv("BRASK_VIDEO", "headless", 1);
    EXPECT_EQ(InitKit(13, 0, 0), 0);
    XmsInit();
    Handles h{};
    h.worldVertices = XmsAlloc(128);
    h.worldView = XmsAlloc(128);
    h.worldTriangles = XmsAlloc(128);
    h.drawList = XmsAlloc(256);
    h.doorView = XmsAlloc(20);
    h.spriteView = XmsAlloc(20);
    h.spriteVertices = XmsAlloc(20);
    h.sprites = XmsAlloc(20);
    h.doorVertices = XmsAlloc(20);
    h.doorTriangles = XmsAlloc(20);
    for (int k = 1; k <= 5; ++k) h.texture[static_cast<size_t>(k)] = XmsAlloc(6);
    return h;
  }();
  return handles;
}

inline void ZeroBlock(int16_t handle) {
  uint32_t size = 0;
  uint8_t* data = XmsBlockData(handle, &size);
  ASSERT_NE(data, nullptr);
  std::memset(data, 0, size);
}

// Every test starts from the start-up state: fresh game values, blocks zeroed, layers cleared.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Handles& h = Machine();
    ResetGameState();
    game.xmsWorldVertices = h.worldVertices;
    game.xmsWorldView = h.worldView;
    game.xmsWorldTriangles = h.worldTriangles;
    game.xmsDrawList = h.drawList;
    game.xmsDoorView = h.doorView;
    game.xmsSpriteView = h.spriteView;
    game.xmsSpriteVertices = h.spriteVertices;
    game.xmsSprites = h.sprites;
    game.xmsDoorVertices = h.doorVertices;
    game.xmsDoorTriangles = h.doorTriangles;
    game.xmsTexture = h.texture;
    for (int16_t handle : {h.worldVertices, h.worldView, h.worldTriangles, h.drawList, h.doorView, h.spriteView,
                           h.spriteVertices, h.sprites, h.doorVertices, h.doorTriangles}) {
      ZeroBlock(handle);
    }
    for (int k = 1; k <= 5; ++k) ZeroBlock(h.texture[static_cast<size_t>(k)]);
    for (int16_t l = 0; l <= 13; ++l) ClearLayer(l);
    SetSpriteActions(kGameSpriteActions);
  }
};

struct Vec3 {
  int16_t x, y, z;
  bool operator==(const Vec3&) const = default;
};

inline void PutVertex(int16_t block, int i, Vec3 v) {
  ASSERT_EQ(XmsFromHost(block, 8u * static_cast<uint32_t>(i), &v, 6), 1);
}

inline Vec3 GetVertex(int16_t block, int i) {
  Vec3 v{};
  EXPECT_EQ(XmsToHost(&v, block, 8u * static_cast<uint32_t>(i), 6), 1);
  return v;
}

using Words7 = std::array<int16_t, 7>;
inline void PutTriangle(int16_t block, int t, const Words7& w) {
  ASSERT_EQ(XmsFromHost(block, 16u * static_cast<uint32_t>(t), w.data(), 14), 1);
}
inline Words7 GetTriangle(int16_t block, int t) {
  Words7 w{};
  EXPECT_EQ(XmsToHost(w.data(), block, 16u * static_cast<uint32_t>(t), 14), 1);
  return w;
}

using Record = std::array<int16_t, 10>;
inline Record GetRecord(int n) {
  Record r{};
  EXPECT_EQ(XmsToHost(r.data(), game.xmsDrawList, 32u * static_cast<uint32_t>(n), 20), 1);
  return r;
}

// Puts records 1..n in the draw list with faceOrder in painting order already (entry 0 painted last).
inline void SetDrawList(const std::vector<Record>& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(XmsFromHost(game.xmsDrawList, 32u * static_cast<uint32_t>(i + 1), records[i].data(), 20), 1);
    game.faceOrder[records.size() - 1 - i] = FaceOrderEntry{0, static_cast<int16_t>(i + 1)};
  }
  game.faceCount = static_cast<int16_t>(records.size());
}

inline uint8_t Pixel(int16_t layer, int x, int y) { return LayerPixels(layer)[y * kLayerWidth + x]; }

inline std::vector<uint8_t> LayerCopy(int16_t layer) {
  const uint8_t* p = LayerPixels(layer);
  return std::vector<uint8_t>(p, p + kLayerBytes);
}

inline void FillLayer(int16_t layer, uint8_t c) { std::memset(LayerPixels(layer), c, kLayerBytes); }

// Number of pixels in which two layers differ (0 when they are the same picture).
inline int LayerDifference(int16_t a, int16_t b) {
  int n = 0;
  for (int i = 0; i < kLayerBytes; ++i) n += LayerPixels(a)[i] != LayerPixels(b)[i];
  return n;
}

}  // namespace render_test
