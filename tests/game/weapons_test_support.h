// Helpers of the weapon and item tests: draw records and sprites written straight into their blocks, the
// sound log read back call by call, and the game directory's weapon pictures to compare layer 12 with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_test_support.h"

namespace gameplay_test {

constexpr int16_t kCtrl = 29, kSlash = 53, kKey1 = 2, kKey2 = 3, kKey3 = 4;

// Every PlaySound from the moment it is made, as "slot/voice" strings; sound is switched on in the state
// (the kit has no slots here, but the log sees every call).
class SoundCalls {
 public:
  SoundCalls();
  ~SoundCalls();
  // The plays since the previous call of Next (or since the start).
  std::vector<std::string> Next();

 private:
  std::string path_;
  size_t seen_ = 0;
};

// Draw record n of this frame: bottom corners (x1, y1) and (x2, y1), top row y3, the sprite number and kind.
// faceCount grows to n.
void PutDrawRecord(int n, int16_t x1, int16_t y1, int16_t x2, int16_t y3, int16_t sprite, int16_t kind);
// A sprite drawn over the crosshair (bottom corners at 154 and 174, centre 164), h pixels tall.
void PutAimedSprite(int n, int16_t sprite, int16_t kind, int16_t h);
struct SpriteWords {
  int16_t w[7];  // corners 1..3, attributes 4..7
};
SpriteWords ReadSpriteRecord(int s);

// The game directory's DATA for the weapon pictures: the working directory while the test runs, when the
// game directory is ready (Ready says so).
class InGameDir {
 public:
  InGameDir();
  ~InGameDir();
  bool Ready() const { return ready_; }

 private:
  std::string home_;
  bool ready_ = false;
};
// Layer 12 holds exactly this picture, loaded at (x, y), and nothing else.
::testing::AssertionResult LayerHoldsOnly(int16_t layer, const char* file, int16_t x, int16_t y);

}  // namespace gameplay_test
