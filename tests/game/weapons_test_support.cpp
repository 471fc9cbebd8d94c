// Helpers of the weapon and item tests.
#include "weapons_test_support.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/e2e_support.h"
#include "media/media.h"
#include "platform/kit.h"
#include "platform/sound_log.h"
#include "platform/xms.h"
#include "state/game_state.h"

namespace gameplay_test {

// One log a process: ctest runs the tests of one program side by side.
SoundCalls::SoundCalls() : path_(::testing::TempDir() + "weapons_sound_log_" + std::to_string(::getpid()) + ".txt") {
  // The file is read from its first line, so one left under the same process id would pass for
  // calls of this test.
  std::filesystem::remove(path_);
  setenv("BRASK_SOUNDLOG", path_.c_str(), 1);
  SoundLogReset();
  game.soundOn = 1;
}

SoundCalls::~SoundCalls() {
  SoundLogReset();
  unsetenv("BRASK_SOUNDLOG");
  game.soundOn = 0;
}

// Rereads the whole log on each call and skips the lines already handed out: with seen_ at 3 and
// five lines in the file, the last two come back.
std::vector<std::string> SoundCalls::Next() {
  std::vector<std::string> lines;
  std::ifstream in(path_);
  std::string line;
  size_t n = 0;
  while (std::getline(in, line)) {
    // n counts skipped lines too, so it ends as the file's total, ready for seen_.
    if (n++ < seen_) continue;
    std::istringstream words(line);
    std::string frame, ms, what, slot, voice;
    words >> frame >> ms >> what >> slot >> voice;
    lines.push_back(what == "PLAY" ? slot + "/" + voice : "stop " + slot);
  }
  seen_ = n;
  return lines;
}

void PutDrawRecord(int n, int16_t x1, int16_t y1, int16_t x2, int16_t y3, int16_t sprite, int16_t kind) {
  const int16_t words[10] = {x1, y1, x2, y1, static_cast<int16_t>((x1 + x2) / 2), y3, sprite, 0, 0, kind};
  // Records lie 32 bytes apart but only 20 are written; the other 12 keep their old contents. A
  // failed copy leaves here, before faceCount grows.
  ASSERT_EQ(XmsFromHost(game.xmsDrawList, 32u * static_cast<uint32_t>(n), words, 20), 1);
  if (game.faceCount < n) game.faceCount = static_cast<int16_t>(n);
}

void PutAimedSprite(int n, int16_t sprite, int16_t kind, int16_t h) {
  PutDrawRecord(n, 154, 150, 174, static_cast<int16_t>(150 - h), sprite, kind);
}

SpriteWords ReadSpriteRecord(int s) {
  SpriteWords r{};
  // EXPECT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(XmsToHost(r.w, game.xmsSprites, 16u * static_cast<uint32_t>(s), 14), 1);
  return r;
}

// The directory is noted before any change, so the destructor can return to it.
InGameDir::InGameDir() : home_(std::filesystem::current_path().string()) {
  ready_ = e2e::GameDirReady();
  if (ready_) std::filesystem::current_path(e2e::GameDir());
}

InGameDir::~InGameDir() { std::filesystem::current_path(home_); }

::testing::AssertionResult LayerHoldsOnly(int16_t layer, const char* file, int16_t x, int16_t y) {
  constexpr int16_t kScratch = 13;
  // Pixels outside the picture must be 0 for the full-layer comparison to catch strays. Layer 13
  // is overwritten, so it cannot be the layer under test.
  ClearLayer(kScratch);
  std::array<uint8_t, 768> palette{};
  if (LoadImage(kScratch, x, y, file, palette.data()) != 0) {
    return ::testing::AssertionFailure() << "cannot load " << file;
  }
  const uint8_t* want = LayerPixels(kScratch);
  const uint8_t* got = LayerPixels(layer);
  int drawn = 0;
  for (int i = 0; i < kLayerBytes; ++i) {
    drawn += want[i] != 0;
    if (want[i] != got[i]) {
      return ::testing::AssertionFailure() << "layer " << layer << " differs from " << file << " at (" << i % 320
                                           << ", " << i / 320 << ")";
    }
  }
  // Without this a blank picture would match a blank layer.
  if (drawn == 0) return ::testing::AssertionFailure() << file << " is empty";
  return ::testing::AssertionSuccess();
}

}  // namespace gameplay_test
