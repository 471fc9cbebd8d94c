// FLI on bytes in memory: the header checks, each chunk decoder on hand-made data, unknown and damaged
// frames, and the writer's frames read back with the chunk types it chose.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/fli_codec.h"
#include "media/media.h"
#include "media_test_files.h"

using namespace media_test;
using media::FliFrameResult;

namespace {
std::vector<uint8_t> FliHeaderBytes(unsigned magic, unsigned width, unsigned height, unsigned depth, unsigned frames,
                                    unsigned delay) {
  std::vector<uint8_t> v(128, 0);
  Set16(v, 4, magic);
  Set16(v, 6, frames);
  Set16(v, 8, width);
  Set16(v, 10, height);
  Set16(v, 12, depth);
  Set16(v, 16, delay);
  return v;
}
// One frame of the given chunks (type, data), appended to file.
void AppendFrame(std::vector<uint8_t>& file, const std::vector<std::pair<unsigned, std::vector<uint8_t>>>& chunks,
                 unsigned magic = 0xF1FA) {
  const size_t start = file.size();
  Put32(file, 0);
  Put16(file, magic);
  Put16(file, static_cast<unsigned>(chunks.size()));
  file.resize(file.size() + 8, 0);
  for (const auto& [type, data] : chunks) {
    Put32(file, static_cast<uint32_t>(6 + data.size()));
    Put16(file, type);
    file.insert(file.end(), data.begin(), data.end());
  }
  Set32(file, start, static_cast<uint32_t>(file.size() - start));
}
}  // namespace

TEST(FliHeader, Checks) {
  struct Case { const char* name; std::vector<uint8_t> file; int16_t code; };
  const Case cases[] = {
      {"320x200x8", FliHeaderBytes(0xAF11, 320, 200, 8, 7, 5), 0},
      {"FLC", FliHeaderBytes(0xAF12, 320, 200, 8, 7, 5), 4},
      {"640x480", FliHeaderBytes(0xAF11, 640, 480, 8, 7, 5), 4},
      {"320x240", FliHeaderBytes(0xAF11, 320, 240, 8, 7, 5), 4},
      {"depth 16", FliHeaderBytes(0xAF11, 320, 200, 16, 7, 5), 4},
      {"ends at 17 bytes", std::vector<uint8_t>(17, 0), 3},
  };
  for (const Case& c : cases) {
    media::FliHeader header;
    EXPECT_EQ(media::ReadFliHeader(c.file, header), c.code) << c.name;
    if (c.code == 0) {
      EXPECT_EQ(header.frames, 7);
      EXPECT_EQ(header.delay, 5);
    }
  }
}

TEST(FliChunks, ColourPacketsSkipAndCount) {
  std::array<uint8_t, 768> palette{};
  std::vector<uint8_t> data;
  Put16(data, 3);
  data.insert(data.end(), {1, 2, 10, 20, 30, 0xFF, 0x41, 0x02});  // entries 1 and 2 (high bits dropped)
  data.insert(data.end(), {3, 1, 7, 8, 9});                        // after 3 more: entry 6
  data.insert(data.end(), {250, 3, 1, 1, 1, 2, 2, 2});             // entry 257 and on: past the end, not written
  media::ApplyFliColour(data, palette.data());
  const std::vector<uint8_t> expected{0, 0, 0, 10, 20, 30, 63, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 0, 0, 0};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), palette.begin()));
  EXPECT_TRUE(std::all_of(palette.begin() + 21, palette.end(), [](uint8_t b) { return b == 0; }));
  // A count of 0 stands for all 256 entries.
  std::vector<uint8_t> all;
  Put16(all, 1);
  all.insert(all.end(), {0, 0});
  for (int i = 0; i < 768; ++i) all.push_back(static_cast<uint8_t>(i % 64));
  media::ApplyFliColour(all, palette.data());
  for (int i = 0; i < 768; ++i) ASSERT_EQ(palette[i], i % 64);
}

TEST(FliChunks, LineDeltaPacketsAndBounds) {
  std::vector<uint8_t> pixels(64000, 1);
  std::vector<uint8_t> data;
  Put16(data, 5);  // first line
  Put16(data, 3);  // lines
  data.insert(data.end(), {2, 3, 2, 0xA, 0xB, 1, static_cast<uint8_t>(-3), 0xC});  // line 5: cols 3-4, 6-8
  data.insert(data.end(), {0});                                                     // line 6 unchanged
  data.insert(data.end(), {1, 250, static_cast<uint8_t>(-100), 0xD});               // line 7: 250.. past 319
  media::ApplyFliLineDelta(data, pixels.data());
  const std::vector<uint8_t> line5{1, 1, 1, 0xA, 0xB, 1, 0xC, 0xC, 0xC, 1};
  EXPECT_TRUE(std::equal(line5.begin(), line5.end(), pixels.begin() + 5 * 320));
  EXPECT_TRUE(std::all_of(pixels.begin() + 6 * 320, pixels.begin() + 7 * 320, [](uint8_t b) { return b == 1; }));
  EXPECT_TRUE(std::all_of(pixels.begin() + 7 * 320 + 250, pixels.begin() + 8 * 320, [](uint8_t b) { return b == 0xD; }));
  EXPECT_EQ(pixels[8 * 320], 1);  // nothing spills into the next line
  EXPECT_EQ(pixels[7 * 320 + 249], 1);
  // Lines past the last row are not drawn.
  std::vector<uint8_t> low;
  Put16(low, 199);
  Put16(low, 5);
  for (int i = 0; i < 5; ++i) low.insert(low.end(), {1, 0, static_cast<uint8_t>(-4), 9});
  media::ApplyFliLineDelta(low, pixels.data());
  EXPECT_EQ(pixels[199 * 320 + 3], 9);
}

TEST(FliChunks, ByteRunLinesEndAtTheirWidth) {
  std::vector<uint8_t> pixels(64000, 1);
  std::vector<uint8_t> data{3, 5, 7, static_cast<uint8_t>(-3), 1, 2, 3, 127, 8, 127, 8, 127, 8};  // 5+3+381
  data.insert(data.end(), {1, 127, 4, 127, 4, 66, 4});                                            // line 1
  media::ApplyFliByteRun(data, pixels.data());
  const std::vector<uint8_t> start{7, 7, 7, 7, 7, 1, 2, 3, 8};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), pixels.begin()));
  EXPECT_EQ(pixels[319], 8);
  EXPECT_TRUE(std::all_of(pixels.begin() + 320, pixels.begin() + 640, [](uint8_t b) { return b == 4; }));
  EXPECT_EQ(pixels[640], 1);  // the data ended after two lines
}

TEST(FliFrames, UnknownAndDamagedFrames) {
  std::vector<uint8_t> black;
  struct Case { const char* name; std::vector<uint8_t> file; FliFrameResult result; bool cleared; };
  std::vector<uint8_t> f;
  std::vector<Case> cases;
  f.clear();
  AppendFrame(f, {{13, {}}});
  cases.push_back({"black", f, FliFrameResult::kShown, true});
  f.clear();
  AppendFrame(f, {{13, {}}}, 0xF100);
  cases.push_back({"no F1FAh", f, FliFrameResult::kSkipped, false});
  f.clear();
  AppendFrame(f, {{18, std::vector<uint8_t>(20)}, {13, {}}});
  cases.push_back({"postage stamp chunk", f, FliFrameResult::kSkipped, false});
  f.clear();
  AppendFrame(f, {{13, {}}});
  f.resize(10);
  cases.push_back({"frame header cut", f, FliFrameResult::kReadError, false});
  f.clear();
  AppendFrame(f, {{13, {}}, {13, {}}});
  Set16(f, 6, 5);  // five chunks claimed, the file ends after two
  Set32(f, 0, 1000);
  cases.push_back({"chunk header past the file", f, FliFrameResult::kReadError, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> pixels(64000, 1);
    std::array<uint8_t, 768> palette{};
    size_t pos = 0;
    bool changed = false;
    EXPECT_EQ(media::DecodeFliFrame(c.file, pos, pixels.data(), palette.data(), changed), c.result);
    EXPECT_EQ(pixels[0], c.cleared ? 0 : 1);
    if (c.result != FliFrameResult::kReadError) {
      EXPECT_EQ(pos, c.file.size());
    }
  }
}

TEST(FliFrames, ChunkClaimingMoreThanItsFrameStopsAtTheFrameEnd) {
  // A copy chunk that claims 64000 bytes in a frame that holds 100 of them, followed by another frame.
  std::vector<uint8_t> file;
  AppendFrame(file, {{16, std::vector<uint8_t>(100, 9)}});
  Set32(file, 16, 64006);
  const size_t second = file.size();
  AppendFrame(file, {{16, std::vector<uint8_t>(64000, 5)}});
  std::vector<uint8_t> pixels(64000, 1);
  std::array<uint8_t, 768> palette{};
  size_t pos = 0;
  bool changed = false;
  ASSERT_EQ(media::DecodeFliFrame(file, pos, pixels.data(), palette.data(), changed), FliFrameResult::kShown);
  EXPECT_EQ(pos, second);
  EXPECT_EQ(pixels[99], 9);
  EXPECT_EQ(pixels[100], 1);  // the next frame's header was not taken for pixels
}

TEST(FliWriter, FramesReadBackWithTheSmallestChunks) {
  const auto palette = TestPalette();
  std::vector<FliFrame> frames(7);
  frames[0].pixels.resize(64000);  // blocks of colour: runs for the byte-run coder
  for (int i = 0; i < 64000; ++i) frames[0].pixels[i] = static_cast<uint8_t>(i % 320 / 16 + i / 3200 * 3);
  frames[0].palette = palette;
  frames[1] = frames[0];  // a few pixels move, some 299 columns apart
  for (int x : {0, 1, 2, 5, 299, 300}) frames[1].pixels[100 * 320 + x] = 200;
  frames[2] = frames[1];  // all black
  std::fill(frames[2].pixels.begin(), frames[2].pixels.end(), 0);
  frames[3] = frames[2];  // noise: nothing beats the plain copy
  uint32_t seed = 12345;
  for (auto& p : frames[3].pixels) p = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  frames[4] = frames[3];  // three colours change, no pixel does
  for (int i : {0, 1, 200}) frames[4].palette[3 * i] = 63;
  frames[5] = frames[4];  // nothing changes
  frames[6] = frames[0];  // a new scene of long runs
  std::fill(frames[6].pixels.begin(), frames[6].pixels.end(), 3);
  const std::vector<std::vector<uint16_t>> expectedTypes{{11, 15}, {12}, {13}, {16}, {11}, {}, {11, 15}};

  const auto file = EncodeFli(frames, 4);
  media::FliHeader header;
  ASSERT_EQ(media::ReadFliHeader(file, header), 0);
  EXPECT_EQ(header.frames, 7);
  EXPECT_EQ(header.delay, 4);
  std::vector<uint8_t> pixels(64000, 0);
  std::array<uint8_t, 768> dac{};
  size_t pos = 128;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<uint16_t> types;
    bool changed = false;
    ASSERT_EQ(media::DecodeFliFrame(file, pos, pixels.data(), dac.data(), changed, &types), FliFrameResult::kShown);
    EXPECT_EQ(types, expectedTypes[i]);
    EXPECT_EQ(pixels, frames[i].pixels);
    EXPECT_EQ(dac, frames[i].palette);
  }
  EXPECT_EQ(pos, file.size());
}
