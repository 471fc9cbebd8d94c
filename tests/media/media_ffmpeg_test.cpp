// Our FLI files decoded by ffmpeg's FLIC decoder: every frame, palette included, must be what our
// player draws. ffmpeg widens each 6-bit component c to (c << 2) | (c >> 4).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "media/fli_codec.h"
#include "media/media.h"
#include "media_kit_fixture.h"
#include "media_test_files.h"

using namespace media_test;

namespace {
constexpr size_t kFfmpegFrameBytes = 64000 + 1024;  // pal8: indices, then 256 x (B, G, R, A)

// Frames that make the writer use every chunk type it has.
std::vector<FliFrame> EveryKindOfFrame() {
  std::vector<FliFrame> f(8);
  f[0].pixels.resize(64000);
  for (int i = 0; i < 64000; ++i) f[0].pixels[i] = static_cast<uint8_t>(i % 320 / 20 + i / 6400 * 16);
  f[0].palette = TestPalette();
  f[1] = f[0];  // a few pixels, one stretch 299 columns on
  for (int x : {0, 3, 4, 300, 319}) f[1].pixels[50 * 320 + x] = 250;
  f[2] = f[1];  // colours only
  for (int i : {0, 17, 18, 255}) f[2].palette[3 * i + 1] = 33;
  f[3] = f[2];  // nothing at all
  f[4] = f[3];  // black
  std::fill(f[4].pixels.begin(), f[4].pixels.end(), 0);
  f[5] = f[4];  // noise
  uint32_t seed = 99;
  for (auto& p : f[5].pixels) p = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  f[6] = f[0];
  f[7] = f[6];  // first and last rows, and every colour
  for (int x = 0; x < 320; x += 7) f[7].pixels[x] = f[7].pixels[199 * 320 + x] = 5;
  for (int i = 0; i < 768; ++i) f[7].palette[i] = static_cast<uint8_t>(63 - f[6].palette[i]);
  return f;
}

// ffmpeg's pal8 frames of the file, or an empty list when it failed.
std::vector<std::vector<uint8_t>> FfmpegFrames(const std::string& fli, const std::string& raw) {
  const std::string command = "ffmpeg -v error -y -i " + fli + " -vsync passthrough -f rawvideo -pix_fmt pal8 " + raw;
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(raw, std::ios::binary);
  const std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::vector<uint8_t>> frames;
  for (size_t at = 0; at + kFfmpegFrameBytes <= all.size(); at += kFfmpegFrameBytes)
    frames.emplace_back(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + kFfmpegFrameBytes));
  return frames;
}

uint8_t Widen(uint8_t c) { return static_cast<uint8_t>(c << 2 | c >> 4); }

// The ffmpeg frame against our pixels and 6-bit palette.
void ExpectSameFrame(const std::vector<uint8_t>& ffmpeg, const uint8_t* pixels, const uint8_t* palette) {
  EXPECT_TRUE(std::equal(pixels, pixels + 64000, ffmpeg.begin())) << "pixels differ";
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(ffmpeg[64000 + 4 * i + 2], Widen(palette[3 * i])) << "red of " << i;
    ASSERT_EQ(ffmpeg[64000 + 4 * i + 1], Widen(palette[3 * i + 1])) << "green of " << i;
    ASSERT_EQ(ffmpeg[64000 + 4 * i], Widen(palette[3 * i + 2])) << "blue of " << i;
  }
}

using FfmpegFliTest = MediaKitTest;
}  // namespace

TEST_F(FfmpegFliTest, FfmpegSeesTheFramesOurPlayerDraws) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const auto frames = EveryKindOfFrame();
  const auto file = EncodeFli(frames, 3);
  Write("DATA/all.fli", file);
  const auto decoded = FfmpegFrames((dir / "DATA/all.fli").string(), (dir / "all.raw").string());
  ASSERT_EQ(decoded.size(), frames.size());

  // Frame by frame through the player's own frame decoder, and the chunk types the writer chose.
  std::vector<uint8_t> pixels(64000, 0);
  std::array<uint8_t, 768> palette{};
  size_t pos = media::kFliHeaderBytes;
  std::vector<uint16_t> allTypes;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    bool changed = false;
    ASSERT_EQ(media::DecodeFliFrame(file, pos, pixels.data(), palette.data(), changed, &allTypes),
              media::FliFrameResult::kShown);
    EXPECT_EQ(pixels, frames[i].pixels);
    ExpectSameFrame(decoded[i], pixels.data(), palette.data());
  }
  for (const int type : {11, 12, 13, 15, 16})
    EXPECT_NE(std::find(allTypes.begin(), allTypes.end(), type), allTypes.end()) << "no chunk of type " << type;

  // And PlayFLI itself ends on ffmpeg's last frame, on the screen and in the DAC.
  ASSERT_EQ(PlayFLI("DATA\\ALL.FLI", 1, 0, 0), 0);
  ExpectSameFrame(decoded.back(), LayerPixels(0), KitDac());
}

TEST_F(FfmpegFliTest, BrandNewScenesAndLongRuns) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  // Stripes of every run length the coders split at 127, and scenes that change whole.
  std::vector<FliFrame> frames(4);
  for (int f = 0; f < 4; ++f) {
    frames[f].pixels.resize(64000);
    for (int i = 0; i < 64000; ++i) {
      const int x = i % 320, y = i / 320;
      frames[f].pixels[i] = static_cast<uint8_t>(f == 1 ? (x < 200 ? 1 : x) : (x / (y % 130 + 1) + f * 40) % 256);
    }
    frames[f].palette = TestPalette();
  }
  const auto file = EncodeFli(frames, 1);
  Write("DATA/runs.fli", file);
  const auto decoded = FfmpegFrames((dir / "DATA/runs.fli").string(), (dir / "runs.raw").string());
  ASSERT_EQ(decoded.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) ExpectSameFrame(decoded[i], frames[i].pixels.data(), frames[i].palette.data());
}
