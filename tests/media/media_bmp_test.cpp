// BMP pictures: the screenshot layout the writer makes, the reader's header checks, the odd-width rule
// and files that end early.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/media.h"
#include "media/picture_codec.h"
#include "media_test_files.h"

using namespace media_test;

namespace {
// Reads the header, then draws into a layer that must hold 320 x 200 bytes. When the header is
// refused its code is returned at once, and the layer, the palette and out stay as they were.
int16_t Load(const std::vector<uint8_t>& file, std::vector<uint8_t>& layer, int x, int y, uint8_t* palette,
             media::PictureHeader* out = nullptr) {
  media::PictureHeader header;
  const int16_t code = media::ReadPictureHeader(file, header);
  if (code != 0) return code;
  media::DrawPicture(file, header, media::PictureTarget{layer.data(), 320, 200, x, y}, palette);
  if (out) *out = header;
  return 0;
}
// Puts four bytes together, lowest first: 36 FE 00 00 gives 0xFE36, which is 65078. The top byte
// is cast before its shift because a value of 0x80 or more would not fit a signed int.
uint32_t Field32(const std::vector<uint8_t>& f, size_t at) {
  return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}
}  // namespace

TEST(BmpWriter, FullScreenIsTheScreenshotLayout) {
  const auto screen = Pattern(320, 200, 3);
  const auto palette = TestPalette();
  const auto file = EncodeBmp(screen.data(), 320, 200, palette.data());
  // 54 bytes of headers, 256 colour entries of 4 bytes and 64000 pixels make 65078, and the pixels
  // start at 54 + 1024 = 1078.
  ASSERT_EQ(file.size(), 65078u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  struct Field { size_t at; uint32_t value; };
  for (const Field f : {Field{2, 65078}, Field{6, 0}, Field{10, 1078}, Field{14, 40}, Field{18, 320}, Field{22, 200},
                        Field{30, 0}, Field{34, 64000}, Field{38, 3790}, Field{42, 3780}, Field{46, 0}, Field{50, 0}})
    EXPECT_EQ(Field32(file, f.at), f.value) << "offset " << f.at;
  // Planes and bits per pixel are 16-bit fields side by side, so Field32 would run them together.
  EXPECT_EQ(file[26] | file[27] << 8, 1);
  EXPECT_EQ(file[28] | file[29] << 8, 8);
  for (int i = 0; i < 256; ++i) {
    // A colour entry is blue, green, red and a zero byte, the reverse of the palette's order.
    // Palette components go up to 63 and are stored times 4, so 63 becomes 252.
    const size_t at = 54 + 4 * i;
    ASSERT_EQ(file[at], palette[3 * i + 2] * 4) << i;
    ASSERT_EQ(file[at + 1], palette[3 * i + 1] * 4) << i;
    ASSERT_EQ(file[at + 2], palette[3 * i] * 4) << i;
    ASSERT_EQ(file[at + 3], 0) << i;
  }
  // The first row in the file is screen row 199, the last row 0.
  EXPECT_TRUE(std::equal(screen.begin() + 199 * 320, screen.end(), file.begin() + 1078));
  EXPECT_TRUE(std::equal(screen.begin(), screen.begin() + 320, file.end() - 320));
}

TEST(BmpReader, WrittenPicturesReadBack) {
  // The odd widths 13 and 1 read back only if writer and reader agree on how many bytes a row
  // takes, since any difference would shift each row after the first.
  for (const auto& [w, h] : {std::pair{320, 200}, std::pair{13, 7}, std::pair{1, 1}, std::pair{64, 3}, std::pair{2, 9}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const auto pixels = Pattern(w, h, w + h);
    const auto palette = TestPalette();
    Picture picture;
    std::string reason;
    ASSERT_TRUE(DecodePicture(EncodeBmp(pixels.data(), w, h, palette.data()), picture, reason)) << reason;
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    EXPECT_EQ(picture.pixels, pixels);
    EXPECT_TRUE(picture.hasPalette);
    EXPECT_EQ(picture.palette, palette);
  }
}

TEST(BmpReader, HeaderChecks) {
  const auto pixels = Pattern(8, 4, 1);
  const auto palette = TestPalette();
  const auto good = EncodeBmp(pixels.data(), 8, 4, palette.data());
  struct Case { const char* name; size_t at; uint32_t value; int bytes; int16_t code; };
  // Each case overwrites one field of a good 8 x 4 file. Code 3 is a refused header, and 0 means
  // the field does not matter. The height 0x10004 still reads as 4 because its low 16 bits are 4.
  const Case cases[] = {
      {"second byte not M", 1, 'X', 1, 3},   {"4 bits a pixel", 28, 4, 2, 3},
      {"24 bits a pixel", 28, 24, 2, 3},     {"compression 1", 30, 1, 4, 3},
      {"two planes", 26, 2, 2, 3},           {"height 0", 22, 0, 4, 3},
      {"top-down rows", 22, 0xFFFFFFFCu, 4, 3}, {"width 0", 18, 0, 4, 3},
      {"file size ignored", 2, 12345, 4, 0}, {"pixel offset ignored", 10, 54, 4, 0},
      {"info size ignored", 14, 124, 4, 0},  {"high height bits ignored", 22, 0x10004, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = good;
    // Writes the value lowest byte first over the field's own width, so 12345 (0x3039) goes in as
    // 39 30 00 00.
    for (int i = 0; i < c.bytes; ++i) file[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
    std::vector<uint8_t> layer(64000, 0);
    ASSERT_EQ(Load(file, layer, 0, 0, nullptr), c.code);
    if (c.code == 0) {
      // Matching pixels show that a changed field really had no effect: with the offset set to 54
      // the rows must still come from 1078, not from the colour table.
      for (int y = 0; y < 4; ++y) EXPECT_TRUE(std::equal(&pixels[y * 8], &pixels[y * 8 + 8], &layer[y * 320]));
    }
  }
  std::vector<uint8_t> layer(64000, 0);
  // 53 bytes is one short of the 54 that the headers take, which is a read error (2) and not a
  // refused format (3).
  EXPECT_EQ(Load(std::vector<uint8_t>(good.begin(), good.begin() + 53), layer, 0, 0, nullptr), 2);
  EXPECT_EQ(Load({}, layer, 0, 0, nullptr), 2);
}

TEST(BmpReader, OddWidthReadsOneMoreByteAndDrawsIt) {
  // 13 wide: the reader takes 14 bytes a row and draws the 14th in column x + 13.
  const auto palette = TestPalette();
  // The picture is encoded 14 wide and only the low byte of its width is then set to 13, so each
  // row still holds 14 known bytes.
  std::vector<uint8_t> file = EncodeBmp(Pattern(14, 3, 0).data(), 14, 3, palette.data());
  file[18] = 13;
  std::vector<uint8_t> layer(64000, 0xAB);
  media::PictureHeader header;
  ASSERT_EQ(Load(file, layer, 100, 50, nullptr, &header), 0);
  EXPECT_EQ(header.width, 13);
  EXPECT_EQ(header.height, 3);
  const auto rows = Pattern(14, 3, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 14; ++x) EXPECT_EQ(layer[(50 + y) * 320 + 100 + x], rows[y * 14 + x]) << x << "," << y;
  // Column 114 is the first one past the extra byte, and it must keep its fill.
  EXPECT_EQ(layer[50 * 320 + 114], 0xAB);
}

TEST(BmpReader, FileEndingEarlyStopsWhereTheDataEnd) {
  const auto pixels = Pattern(4, 4, 9);
  const auto palette = TestPalette();
  const auto whole = EncodeBmp(pixels.data(), 4, 4, palette.data());
  // Two of the four rows (the bottom two), and a colour table cut inside entry 10.
  struct Case { size_t size; int rowsDrawn; int entries; };
  // 1078 + 8 bytes hold two rows of four pixels, which are the bottom rows 3 and 2. 54 bytes hold
  // the headers alone, and that is still accepted with nothing drawn.
  for (const Case c : {Case{1078 + 8, 2, 256}, Case{54 + 4 * 10 + 2, 0, 10}, Case{54, 0, 0}}) {
    SCOPED_TRACE(c.size);
    std::vector<uint8_t> layer(64000, 0xAB);
    std::array<uint8_t, 768> buffer;
    buffer.fill(0x55);
    ASSERT_EQ(Load(std::vector<uint8_t>(whole.begin(), whole.begin() + c.size), layer, 0, 0, buffer.data()), 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(layer[y * 320 + x], y >= 4 - c.rowsDrawn ? pixels[y * 4 + x] : 0xAB) << x << "," << y;
    // Only whole entries reach the palette: with 10 complete entries, bytes 0 to 29 change and
    // byte 30 onward keeps 0x55, although two bytes of the next entry are in the file.
    for (int i = 0; i < 768; ++i) ASSERT_EQ(buffer[i], i < 3 * c.entries ? palette[i] : 0x55) << i;
  }
}
