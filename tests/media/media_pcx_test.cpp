// PCX pictures: header checks, runs that carry on across line ends, the even line length, runs past
// the picture, and the palette after the marker byte.
#include <gtest/gtest.h>

#include "media/media.h"
#include "media/picture_codec.h"
#include "media_test_files.h"

using namespace media_test;

namespace {
int16_t Load(const std::vector<uint8_t>& file, std::vector<uint8_t>& layer, int x, int y, uint8_t* palette) {
  media::PictureHeader header;
  const int16_t code = media::ReadPictureHeader(file, header);
  if (code != 0) return code;
  media::DrawPicture(file, header, media::PictureTarget{layer.data(), 320, 200, x, y}, palette);
  return 0;
}
void AppendPalette(std::vector<uint8_t>& file) {
  file.push_back(0x0C);
  for (int i = 0; i < 768; ++i) file.push_back(static_cast<uint8_t>(i * 4 + 3));
}
}  // namespace

TEST(PcxReader, RunsCrossLineEndsAndTheEvenLineIsDrawn) {
  // 3 x 2: lines of 4 bytes. Six 7s fill line 0 (with its pad column) and two of line 1, then a 9 and an
  // escaped C5h.
  auto file = PcxHeader(3, 2);
  file.insert(file.end(), {0xC6, 0x07, 0x09, 0xC1, 0xC5});
  AppendPalette(file);
  std::vector<uint8_t> layer(64000, 0xAB);
  std::array<uint8_t, 768> palette{};
  ASSERT_EQ(Load(file, layer, 10, 20, palette.data()), 0);
  const uint8_t expected[2][5] = {{7, 7, 7, 7, 0xAB}, {7, 7, 9, 0xC5, 0xAB}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(layer[(20 + y) * 320 + 10 + x], expected[y][x]) << x << "," << y;
  for (int i = 0; i < 768; ++i) ASSERT_EQ(palette[i], static_cast<uint8_t>(i * 4 + 3) >> 2) << i;
  Picture picture;
  std::string reason;
  ASSERT_TRUE(DecodePicture(file, picture, reason));
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{7, 7, 7, 7, 7, 9}));
}

TEST(PcxReader, RunPastThePictureStopsAtItsLastPixel) {
  auto file = PcxHeader(2, 1);
  file.insert(file.end(), {0xC9, 0x05, 0xC0, 0x33});  // nine 5s for two pixels; an empty run is never drawn
  AppendPalette(file);
  std::vector<uint8_t> layer(64000, 0xAB);
  std::array<uint8_t, 768> palette{};
  ASSERT_EQ(Load(file, layer, 318, 199, palette.data()), 0);
  EXPECT_EQ(layer[199 * 320 + 318], 5);
  EXPECT_EQ(layer[199 * 320 + 319], 5);
  EXPECT_EQ(layer[199 * 320 + 317], 0xAB);
  // The palette marker is the byte after the run: here C0h, and the palette starts at 33h.
  EXPECT_EQ(palette[0], 0x33 >> 2);
  EXPECT_EQ(palette[1], 0x0C >> 2);
}

TEST(PcxReader, HeaderChecks) {
  struct Case { const char* name; size_t at; unsigned value; int16_t code; };
  const Case cases[] = {{"version 3", 1, 3, 3}, {"no run-length", 2, 0, 3}, {"4 bits", 3, 4, 3},
                        {"x max below x min", 4, 9, 3}, {"y max below y min", 6, 5, 3},
                        {"planes ignored", 65, 3, 0}, {"line bytes ignored", 66, 99, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = PcxHeader(4, 2);
    file[c.at] = static_cast<uint8_t>(c.value);
    file.insert(file.end(), {0xC8, 0x01});
    AppendPalette(file);
    std::vector<uint8_t> layer(64000, 0);
    EXPECT_EQ(Load(file, layer, 0, 0, nullptr), c.code);
  }
  std::vector<uint8_t> layer(64000, 0);
  const auto header = PcxHeader(4, 2);
  EXPECT_EQ(Load(std::vector<uint8_t>(header.begin(), header.begin() + 100), layer, 0, 0, nullptr), 2);
  EXPECT_EQ(Load({0x0B, 5, 1, 8}, layer, 0, 0, nullptr), 3);  // first byte picks no format
}

TEST(PcxReader, FileEndingEarlyKeepsOldPixelsAndPalette) {
  auto file = PcxHeader(4, 2);
  file.insert(file.end(), {0xC3, 0x02});  // three of the eight pixels, then the file ends
  std::vector<uint8_t> layer(64000, 0xAB);
  std::array<uint8_t, 768> palette;
  palette.fill(0x55);
  ASSERT_EQ(Load(file, layer, 0, 0, palette.data()), 0);
  EXPECT_EQ(layer[2], 2);
  EXPECT_EQ(layer[3], 0xAB);
  EXPECT_EQ(palette[0], 0x55);
}
