// BSAVE containers and pictures: the writer's layout, screen and block pictures read back, the palette
// rule by file length, and pictures that do not fit the layer or end early.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/media.h"
#include "media/picture_codec.h"
#include "media_test_files.h"

using namespace media_test;

namespace {

// A layer inside a larger buffer, so that any write outside it shows in the margins.
struct GuardedLayer {
  // The margin must be larger than any overrun these tests could cause, so that a stray write
  // lands in memory the test owns. A screen drawn from byte 63690 without a cut would end 63690
  // bytes past the layer, which is less than 70000.
  static constexpr size_t kMargin = 70000;
  std::vector<uint8_t> memory = std::vector<uint8_t>(kMargin + 64000 + kMargin, 0xEE);
  // The layer's fill differs from the margins' 0xEE, so a pixel that was not drawn can be told
  // from a margin byte.
  GuardedLayer() { std::fill_n(layer(), 64000, 0x11); }
  uint8_t* layer() { return memory.data() + kMargin; }
  uint8_t at(int x, int y) { return layer()[y * 320 + x]; }
  bool marginsIntact() const {
    return std::all_of(memory.begin(), memory.begin() + kMargin, [](uint8_t b) { return b == 0xEE; }) &&
           std::all_of(memory.end() - kMargin, memory.end(), [](uint8_t b) { return b == 0xEE; });
  }
  // The target describes only the 320 x 200 layer, so the drawing code is told nothing of the
  // margins around it. A refused header returns its code before anything is drawn.
  int16_t load(const std::vector<uint8_t>& file, int x, int y, uint8_t* palette, media::PictureHeader* out = nullptr) {
    media::PictureHeader header;
    const int16_t code = media::ReadPictureHeader(file, header);
    if (code != 0) return code;
    media::DrawPicture(file, header, media::PictureTarget{layer(), 320, 200, x, y}, palette);
    if (out) *out = header;
    return 0;
  }
};

}  // namespace

TEST(BsaveWriter, ScreenAndBlockLayouts) {
  const auto palette = TestPalette();
  const auto screen = Pattern(320, 200, 1);
  auto file = EncodeBsavePicture(screen.data(), 320, 200, palette.data());
  // The header is a marker byte and three 16-bit numbers, lowest byte first: segment, offset and
  // length. The length here is 0xFA00, or 64000, so it counts the pixels alone and the 768 palette
  // bytes follow outside it.
  ASSERT_EQ(file.size(), 7u + 64000u + 768u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 7),
            (std::vector<uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA}));
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.end() - 768));

  const auto block = Pattern(13, 5, 2);
  file = EncodeBsavePicture(block.data(), 13, 5, nullptr);
  // A block puts four more bytes before its pixels: the width in bits, 13 * 8 = 104, and the
  // height, 5. The length counts them too, giving 65 + 4 = 69.
  ASSERT_EQ(file.size(), 7u + 13 * 5 + 4);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 11),
            (std::vector<uint8_t>{0xFD, 0x44, 0x51, 0x42, 0xFE, 13 * 5 + 4, 0, 13 * 8, 0, 5, 0}));
  EXPECT_TRUE(std::equal(block.begin(), block.end(), file.begin() + 11));
}

TEST(BsaveWriter, RefusesWhatSixteenBitsCannotHold) {
  // 300 x 300 is 90000 pixels, more than a 16-bit length can give, and the refusal is an empty
  // vector. A width of 0 is refused in the same way, and 65536 data bytes are one too many.
  std::vector<uint8_t> big(300 * 300, 1);
  EXPECT_TRUE(EncodeBsavePicture(big.data(), 300, 300, nullptr).empty());
  EXPECT_TRUE(EncodeBsavePicture(big.data(), 0, 5, nullptr).empty());
  EXPECT_TRUE(EncodeBsaveData(std::vector<uint8_t>(65536)).empty());
  const auto data = EncodeBsaveData(std::vector<uint8_t>(768, 9));
  ASSERT_EQ(data.size(), 775u);
  EXPECT_EQ(data[5] | data[6] << 8, 768);
}

TEST(BsaveReader, PicturesReadBackWithOrWithoutPalette) {
  struct Case { int width, height; bool palette; };
  // 200 x 320 has as many pixels as a full screen, yet must come back with its own width and
  // height. The 1 x 1 picture with a palette checks that 768 trailing bytes are not taken for
  // pixels.
  for (const Case c : {Case{320, 200, true}, Case{320, 200, false}, Case{13, 5, true}, Case{64, 64, false},
                       Case{1, 1, true}, Case{320, 1, true}, Case{200, 320, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const auto pixels = Pattern(c.width, c.height, c.width);
    const auto palette = TestPalette();
    const auto file = EncodeBsavePicture(pixels.data(), c.width, c.height, c.palette ? palette.data() : nullptr);
    Picture picture;
    std::string reason;
    ASSERT_TRUE(DecodePicture(file, picture, reason)) << reason;
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.pixels, pixels);
    EXPECT_EQ(picture.hasPalette, c.palette);
    if (c.palette) {
      EXPECT_EQ(picture.palette, palette);
    }
  }
}

// Whatever follows the header and its L data bytes is palette, up to 768 bytes. Here L is 8 * 4 +
// 4 = 36, so the bare file is 43 bytes long and any byte from 43 on is a colour component.
TEST(BsaveReader, PaletteDependsOnFileLength) {
  const auto pixels = Pattern(8, 4, 3);
  const auto palette = TestPalette();
  const auto bare = EncodeBsavePicture(pixels.data(), 8, 4, nullptr);
  struct Case { const char* name; std::vector<uint8_t> file; size_t replaced; };
  std::vector<uint8_t> withPalette = bare;
  withPalette.insert(withPalette.end(), palette.begin(), palette.end());
  std::vector<uint8_t> partPalette(withPalette.begin(), withPalette.begin() + bare.size() + 10);
  std::vector<uint8_t> truncated(bare.begin(), bare.end() - 3);  // ends inside its pixels
  for (const Case& c : {Case{"exactly 7 + L", bare, 0}, Case{"768 more", withPalette, 768},
                        Case{"10 more", partPalette, 10}, Case{"shorter than 7 + L", truncated, 0}}) {
    SCOPED_TRACE(c.name);
    std::array<uint8_t, 768> buffer;
    buffer.fill(0x55);
    GuardedLayer g;
    ASSERT_EQ(g.load(c.file, 0, 0, buffer.data()), 0);
    // Ten extra bytes replace exactly ten components, which stops inside the fourth colour. The
    // BMP reader differs in this, as it takes whole entries only.
    for (size_t i = 0; i < 768; ++i) ASSERT_EQ(buffer[i], i < c.replaced ? palette[i] : 0x55) << i;
  }
}

TEST(BsaveReader, ScreenPictureFillsTheLayerWhateverItsStoredOffset) {
  const auto screen = Pattern(320, 200, 5);
  for (unsigned offset : {0u, 1234u, 0xFFFFu}) {
    auto file = EncodeBsavePicture(screen.data(), 320, 200, nullptr);
    // The offset is bytes 3 and 4, lowest first. If the reader used it, 1234 would move the
    // picture by 3 rows and 274 columns.
    file[3] = static_cast<uint8_t>(offset);
    file[4] = static_cast<uint8_t>(offset >> 8);
    GuardedLayer g;
    media::PictureHeader header;
    // A screen picture stores no size of its own, so the reader has to supply 320 x 200.
    ASSERT_EQ(g.load(file, 0, 0, nullptr, &header), 0);
    EXPECT_EQ(header.width, 320);
    EXPECT_EQ(header.height, 200);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), g.layer()));
  }
}

TEST(BsaveReader, ScreenPictureRunsOnFromItsOriginAndStopsAtTheLayerEnd) {
  const auto screen = Pattern(320, 200, 6);
  const auto file = EncodeBsavePicture(screen.data(), 320, 200, nullptr);
  GuardedLayer g;
  ASSERT_EQ(g.load(file, 10, 199, nullptr), 0);
  // Bytes go on from byte 199 * 320 + 10; the 310 that fit are drawn, the rest fall off the end.
  EXPECT_TRUE(std::equal(screen.begin(), screen.begin() + 310, g.layer() + 199 * 320 + 10));
  // The pixel just before the origin must stay as it was.
  EXPECT_EQ(g.at(9, 199), 0x11);
  EXPECT_TRUE(g.marginsIntact());
  // Before the layer's first byte: those bytes fall off the front.
  GuardedLayer h;
  // Byte 10 of the picture lands on the layer's first byte, so the data run out ten bytes before
  // the layer's end and columns 310 to 319 of the last row keep their fill.
  ASSERT_EQ(h.load(file, -10, 0, nullptr), 0);
  EXPECT_TRUE(std::equal(screen.begin() + 10, screen.end(), h.layer()));
  EXPECT_EQ(h.at(310, 199), 0x11);
  EXPECT_TRUE(h.marginsIntact());
}

TEST(BsaveReader, BlockOutsideTheLayerIsCutAtItsEdges) {
  const auto block = Pattern(40, 30, 7);
  const auto file = EncodeBsavePicture(block.data(), 40, 30, nullptr);
  struct Case { int x, y; };
  // Unlike a screen, a block is cut by row and column. At 300,190 a 20 x 10 corner is left, and at
  // 319,199 a single pixel. At -5000,100 nothing may show, although the plain byte offset 100 *
  // 320 - 5000 = 27000 lies inside the layer.
  for (const Case c : {Case{300, 190}, Case{-20, -10}, Case{0, 0}, Case{-5000, 100}, Case{319, 199}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    GuardedLayer g;
    ASSERT_EQ(g.load(file, c.x, c.y, nullptr), 0);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const int col = x - c.x, row = y - c.y;
        const bool inside = col >= 0 && col < 40 && row >= 0 && row < 30;
        // Every pixel of the layer is checked, so a row that wraps onto the next line fails as
        // surely as a missing one.
        ASSERT_EQ(g.at(x, y), inside ? block[row * 40 + col] : 0x11) << x << "," << y;
      }
    EXPECT_TRUE(g.marginsIntact());
  }
}

TEST(BsaveReader, LengthBeyondTheFileStopsWhereTheDataEnd) {
  // A screen picture whose length says 64000 but whose file holds 100 data bytes.
  auto file = BsaveHeader(0xA000, 0, 64000);
  for (int i = 0; i < 100; ++i) file.push_back(static_cast<uint8_t>(i + 1));
  GuardedLayer g;
  ASSERT_EQ(g.load(file, 0, 0, nullptr), 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(g.layer()[i], i + 1);
  EXPECT_EQ(g.layer()[100], 0x11);
  // A block that claims 200 x 200 pixels and holds six.
  file = BsaveHeader(1, 0, 40004);
  // The width is stored in bits, 200 * 8 = 1600, and the length 40004 is the 40000 pixels plus
  // these four bytes.
  for (unsigned v : {200u * 8, 200u}) Put16(file, v);
  for (int i = 0; i < 6; ++i) file.push_back(0x77);
  GuardedLayer h;
  ASSERT_EQ(h.load(file, 0, 0, nullptr), 0);
  EXPECT_EQ(h.at(5, 0), 0x77);
  // The six bytes fill columns 0 to 5 of the top row, and column 6 must be untouched.
  EXPECT_EQ(h.at(6, 0), 0x11);
  EXPECT_TRUE(h.marginsIntact());
}

TEST(BsaveReader, HeaderThatEndsEarlyIsAReadError) {
  // 1 and 6 end inside the seven-byte header, 7 and 10 before the width and height are complete at
  // byte 11.
  for (size_t size : {1u, 6u, 7u, 10u}) {
    auto file = BsaveHeader(0xA000, 0, 0);
    file.resize(size, 0);
    media::PictureHeader header;
    EXPECT_EQ(media::ReadPictureHeader(file, header), 2) << size;
  }
}
