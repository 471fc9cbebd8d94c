// A small headless world for the gameplay tests: the kit started once, the extended-memory blocks
// allocated as start-up does, a walled map to walk in, sprites written into their blocks, and keys held and
// let go through the key table the machine fills.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace gameplay_test {

// Scan codes the tests press.
constexpr int16_t kRightShift = 54, kLeft = 75, kRight = 77, kComma = 51, kPeriod = 52, kUp = 72, kDown = 80,
                  kHome = 71, kKeyR = 19, kPageUp = 73, kPageDown = 81, kKeyW = 17, kTab = 15, kKeyF = 33,
                  kKeyH = 35;

// Starts the headless kit once per test program (13 layers, no sound) and allocates the fifteen blocks.
void StartKitOnce();
// Program-start values, the blocks kept, every layer cleared, every key up, an empty map of this size.
void FreshState(int16_t rows, int16_t cols);
// Walls (code 1) all round the edge of the map.
void WallTheEdge();
void Hold(std::initializer_list<int16_t> keys);
void LetGo(std::initializer_list<int16_t> keys);
void LetGoAll();
// Sprite record s (1-based) with its corners at vertex numbers (1-based, as stored) and attributes 4..7.
void PutSprite(int s, int16_t corner3, int16_t a4, int16_t a5, int16_t a6, int16_t kind);
void PutSpriteVertex(int v, int16_t x, int16_t y, int16_t z);
// Fills a whole layer with one colour.
void FillLayer(int16_t layer, uint8_t colour);
// One frame of the gameplay: ReadPlayerInput, then GameplayStep.
void Frame();

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartKitOnce();
    FreshState(10, 10);
  }
  void TearDown() override { LetGoAll(); }
};

}  // namespace gameplay_test
