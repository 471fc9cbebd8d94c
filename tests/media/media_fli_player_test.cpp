// The kit's PlayFLI: result codes, frames shown through the buffer layer with their delay, the palette
// sent to the DAC, stop keys, looping, and frames the player passes over.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/fli_codec.h"
#include "media/media.h"
#include "media_kit_fixture.h"
#include "media_test_files.h"

using namespace media_test;

namespace {
constexpr int kSpace = 57;

// n frames of blocks in colour, each moved on a little from the one before, each palette its own.
std::vector<FliFrame> Frames(int n) {
  std::vector<FliFrame> frames(static_cast<size_t>(n));
  for (int f = 0; f < n; ++f) {
    frames[f].pixels.resize(64000);
    for (int i = 0; i < 64000; ++i) frames[f].pixels[i] = static_cast<uint8_t>((i % 320 + f * 3) / 16 + i / 6400 * 20);
    frames[f].palette = TestPalette();
    frames[f].palette[3 * f] = 63;
  }
  return frames;
}

class PlayFliTest : public MediaKitTest {
 protected:
  void TearDown() override {
    SetFreeBaseMemory(400 * 1024);
    MediaKitTest::TearDown();
  }
  // Plays and returns the code; seconds gets the virtual time it took.
  int16_t Play(const char* file, int16_t layer, int16_t stopKey, int16_t loop, double& seconds) {
    const int64_t start = MachineNow();
    const int16_t code = PlayFLI(file, layer, stopKey, loop);
    seconds = static_cast<double>(MachineNow() - start) / 1e9;
    return code;
  }
  bool Shows(const FliFrame& frame, int16_t layer = 0) {
    return std::equal(frame.pixels.begin(), frame.pixels.end(), LayerPixels(layer)) &&
           std::equal(frame.palette.begin(), frame.palette.end(), KitDac());
  }
};
}  // namespace

TEST_F(PlayFliTest, ResultCodesAndTexts) {
  std::vector<uint8_t> good = EncodeFli(Frames(2), 1);
  auto flc = good;
  flc[4] = 0x12;
  auto big = good;
  Set16(big, 8, 640);
  Set16(big, 10, 480);
  auto cut = good;
  cut.resize(128 + 30);  // ends inside the first frame's chunks
  Write("DATA/flc.fli", flc);
  Write("DATA/big.fli", big);
  Write("DATA/cut.fli", cut);
  Write("DATA/head.fli", std::vector<uint8_t>(good.begin(), good.begin() + 10));
  struct Case { const char* file; int16_t code; const char* text; };
  for (const Case& c : {Case{"DATA\\NONE.FLI", 2, "Unable to open file"}, Case{"DATA\\FLC.FLI", 4, "Unknown or bad file format"},
                        Case{"DATA\\BIG.FLI", 4, "Unknown or bad file format"},
                        Case{"DATA\\CUT.FLI", 3, "General file reading error"},
                        Case{"DATA\\HEAD.FLI", 3, "General file reading error"}}) {
    SCOPED_TRACE(c.file);
    SetKitError(kErrNone);
    EXPECT_EQ(PlayFLI(c.file, 1, 0, 0), c.code);
    EXPECT_EQ(ErrorText(), c.text);
  }
  // Without 64 KB of DOS memory nothing else is tried.
  SetFreeBaseMemory(65535);
  EXPECT_EQ(PlayFLI("DATA\\NONE.FLI", 1, 0, 0), 1);
  EXPECT_EQ(ErrorText(), "Not enough free base memory");
}

TEST_F(PlayFliTest, PlaysEveryFrameWithItsDelay) {
  const auto frames = Frames(5);
  Write("DATA/anim.fli", EncodeFli(frames, 14));
  for (const int16_t layer : {int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(layer);
    std::fill_n(LayerPixels(0), kLayerBytes, 0x77);
    double seconds = 0;
    ASSERT_EQ(Play("DATA\\ANIM.FLI", layer, 0, 1, seconds), 0);  // looping needs a stop key: played once
    EXPECT_NEAR(seconds, 5 * 14 / 70.0, 1e-3);
    EXPECT_TRUE(Shows(frames[4]));
    EXPECT_TRUE(Shows(frames[4], layer));
  }
}

TEST_F(PlayFliTest, BufferLayerIsClearedFirst) {
  // A single frame holding only a line delta draws over colour 0.
  std::vector<FliFrame> frames(2);
  frames[0].pixels.assign(64000, 0);
  frames[1] = frames[0];
  frames[1].pixels[5 * 320 + 7] = 9;
  auto file = EncodeFli(frames, 0);
  const size_t second = 128 + (file[128] | file[129] << 8);
  file.erase(file.begin() + 128, file.begin() + static_cast<long>(second));
  Set16(file, 6, 1);
  Write("DATA/delta.fli", file);
  std::fill_n(LayerPixels(2), kLayerBytes, 0x55);
  ASSERT_EQ(PlayFLI("DATA\\DELTA.FLI", 2, 0, 0), 0);
  EXPECT_TRUE(std::equal(frames[1].pixels.begin(), frames[1].pixels.end(), LayerPixels(2)));
}

TEST_F(PlayFliTest, StopKeyHeldAtTheStartStopsAfterTheFirstFrame) {
  const auto frames = Frames(4);
  Write("DATA/anim.fli", EncodeFli(frames, 7));
  InstallKeyboard();
  KitKeyEvent(kSpace, true);
  struct Case { int16_t stopKey; int16_t loop; int framesShown; };
  for (const Case c : {Case{-1, 0, 1}, Case{kSpace, 1, 1}, Case{30, 0, 4}, Case{0, 0, 4}}) {
    SCOPED_TRACE(c.stopKey);
    double seconds = 0;
    ASSERT_EQ(Play("DATA\\ANIM.FLI", 1, c.stopKey, c.loop, seconds), 0);
    EXPECT_NEAR(seconds, c.framesShown * 0.1, 1e-3);
    EXPECT_TRUE(Shows(frames[c.framesShown - 1]));
  }
}

TEST_F(PlayFliTest, StopKeyNeedsTheKeyboardHandler) {
  Write("DATA/anim.fli", EncodeFli(Frames(3), 7));
  KitKeyEvent(kSpace, true);
  double seconds = 0;
  ASSERT_EQ(Play("DATA\\ANIM.FLI", 1, -1, 1, seconds), 0);  // neither stopped nor looped
  EXPECT_NEAR(seconds, 0.3, 1e-3);
}

TEST_F(PlayFliTest, LoopsUntilTheStopKey) {
  StartKit(4, 3, "500ms down Space\n");
  const auto frames = Frames(3);
  Write("DATA/anim.fli", EncodeFli(frames, 7));
  InstallKeyboard();
  double seconds = 0;
  ASSERT_EQ(Play("DATA\\ANIM.FLI", 1, kSpace, 1, seconds), 0);
  // Frames end every tenth of a second; the key goes down at half a second, during the fifth or sixth.
  const int shown = static_cast<int>(seconds * 10 + 0.5);
  EXPECT_GE(shown, 5);
  EXPECT_LE(shown, 6);
  EXPECT_TRUE(Shows(frames[(shown - 1) % 3]));
}

TEST_F(PlayFliTest, UnknownFramesArePassedOver) {
  const auto frames = Frames(2);
  auto file = EncodeFli(frames, 7);
  // Between the two frames: one without F1FAh and one with a postage-stamp chunk (type 18).
  const size_t second = 128 + (file[128] | file[129] << 8);
  std::vector<uint8_t> odd;
  Put32(odd, 16);
  Put16(odd, 0xF100);
  odd.resize(16, 0);
  const std::vector<uint8_t> stamp{32, 0, 0, 0, 0xFA, 0xF1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   16, 0, 0, 0, 18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  odd.insert(odd.end(), stamp.begin(), stamp.end());
  file.insert(file.begin() + static_cast<long>(second), odd.begin(), odd.end());
  Set16(file, 6, 4);
  Write("DATA/odd.fli", file);
  double seconds = 0;
  ASSERT_EQ(Play("DATA\\ODD.FLI", 1, 0, 0, seconds), 0);
  EXPECT_NEAR(seconds, 0.2, 1e-3);
  EXPECT_TRUE(Shows(frames[1]));
  // A looping file of nothing but frames the player passes over ends instead of spinning.
  std::vector<uint8_t> none(file.begin(), file.begin() + 128);
  none.insert(none.end(), odd.begin(), odd.end());
  Set16(none, 6, 2);
  Write("DATA/none.fli", none);
  InstallKeyboard();
  EXPECT_EQ(PlayFLI("DATA\\NONE.FLI", 1, kSpace, 1), 0);
}
