// The kit's picture files: LoadImage's result codes and placement, SaveImage's screenshots and codes,
// and LoadBsaveData's file failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/dos_file.h"

#include "media/media.h"
#include "media_kit_fixture.h"
#include "media_test_files.h"

using namespace media_test;

using LoadImageTest = MediaKitTest;
using SaveImageTest = MediaKitTest;
using LoadBsaveDataTest = MediaKitTest;

// Each case plants one kind of file and checks both the returned code and the text of the kit
// error, because LoadImage must report a failure in both places.
TEST_F(LoadImageTest, ResultCodesAndTexts) {
  const auto palette = TestPalette();
  const auto pixels = Pattern(8, 8, 1);
  auto bmp24 = EncodeBmp(pixels.data(), 8, 8, palette.data());
  // Byte 28 is the low byte of the BMP bit count. With 24 there the file is still a whole BMP, so
  // it is turned down for its depth (code 3) and not as a read error (code 2).
  bmp24[28] = 24;
  Write("DATA/empty.bsv", {});
  Write("DATA/other.pic", {'G', 'I', 'F', '8'});
  Write("DATA/deep.bmp", bmp24);
  Write("DATA/good.bsv", EncodeBsavePicture(pixels.data(), 8, 8, palette.data()));
  struct Case { const char* file; int16_t code; const char* text; };
  for (const Case& c : {Case{"DATA\\NONE.BSV", 1, "Unable to open file"}, Case{"DATA\\EMPTY.BSV", 2, "General file reading error"},
                        Case{"DATA\\OTHER.PIC", 3, "Unknown or bad file format"},
                        Case{"DATA\\DEEP.BMP", 3, "Unknown or bad file format"}, Case{"DATA\\GOOD.BSV", 0, ""}}) {
    SCOPED_TRACE(c.file);
    // GOOD.BSV expects an empty text, which a message left by the case before it would spoil.
    SetKitError(kErrNone);
    std::array<uint8_t, 768> buffer{};
    EXPECT_EQ(LoadImage(1, 0, 0, c.file, buffer.data()), c.code);
    EXPECT_EQ(ErrorText(), c.text);
  }
}

TEST_F(LoadImageTest, DrawsEveryPixelAtItsPlaceAndReportsTheSize) {
  const auto palette = TestPalette();
  auto pixels = Pattern(13, 6, 2);
  pixels[0] = 0;  // colour 0 is drawn too
  // Written as Block.bsv but opened as data\BLOCK.BSV, so the load also depends on DOS names being
  // matched without regard to case.
  Write("DATA/Block.bsv", EncodeBsavePicture(pixels.data(), 13, 6, palette.data()));
  // The fill value marks pixels the picture must not touch; the loop below checks all 64000, not
  // just the 78 drawn.
  std::fill_n(LayerPixels(2), kLayerBytes, 0x44);
  std::array<uint8_t, 768> buffer{};
  int16_t w = 0, h = 0;
  ASSERT_EQ(LoadImage(2, 300, 10, "data\\BLOCK.BSV", buffer.data(), &w, &h), 0);
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(buffer, palette);
  const uint8_t* layer = LayerPixels(2);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 300 && x < 313 && y >= 10 && y < 16;
      // The picture covers columns 300 to 312 and rows 10 to 15. At x = 312, y = 15 the index is 5
      // * 13 + 12 = 77, its last pixel.
      ASSERT_EQ(layer[y * 320 + x], inside ? pixels[(y - 10) * 13 + x - 300] : 0x44) << x << "," << y;
    }
  // Without a palette buffer, and into a layer that does not exist: nothing to write, nothing written.
  EXPECT_EQ(LoadImage(2, 0, 0, "DATA\\BLOCK.BSV", nullptr), 0);
  // A missing layer is no error to LoadImage: the code stays 0.
  EXPECT_EQ(LoadImage(99, 0, 0, "DATA\\BLOCK.BSV", buffer.data()), 0);
}

TEST_F(LoadImageTest, ScreenPictureOnLayerZeroReachesTheScreen) {
  const auto screen = Pattern(320, 200, 3);
  Write("DATA/l0.bsv", EncodeBsavePicture(screen.data(), 320, 200, nullptr));
  std::array<uint8_t, 768> buffer;
  // This picture is saved without a palette. Filling with 7 shows that LoadImage leaves the
  // caller's buffer alone, which a zeroed buffer could not tell from one that was cleared.
  buffer.fill(7);
  int16_t w = 0, h = 0;
  ASSERT_EQ(LoadImage(0, 0, 0, "DATA\\L0.BSV", buffer.data(), &w, &h), 0);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), LayerPixels(0)));
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 7; }));
}

TEST_F(SaveImageTest, ScreenshotOfTheWholeScreen) {
  const auto screen = Pattern(320, 200, 4);
  std::copy(screen.begin(), screen.end(), LayerPixels(0));
  const auto palette = TestPalette();
  ASSERT_EQ(SaveImage(0, 0, 0, 319, 199, "DATA\\SHOT.BMP", palette.data(), 1), 0);
  const auto file = Read("DATA/SHOT.BMP");
  // 14 + 40 bytes of headers, 256 * 4 of palette and 64000 pixels make 65078; rows of 320 need no
  // padding.
  ASSERT_EQ(file.size(), 65078u);
  EXPECT_EQ(file, EncodeBmp(screen.data(), 320, 200, palette.data()));
}

TEST_F(SaveImageTest, SavedRectanglesLoadBack) {
  const auto screen = Pattern(320, 200, 5);
  std::copy(screen.begin(), screen.end(), LayerPixels(1));
  const auto palette = TestPalette();
  struct Case { int16_t x1, y1, x2, y2, format; };
  // Corners are inclusive, so 10,20 to 22,25 is 13 by 6. A width of 13 makes BMP rows carry 3
  // bytes of padding, and 5,5 to 5,5 is the smallest picture, a single pixel.
  for (const Case c : {Case{0, 0, 319, 199, 0}, Case{10, 20, 22, 25, 0}, Case{10, 20, 22, 25, 1},
                       Case{5, 5, 5, 5, 1}, Case{0, 0, 319, 199, 1}}) {
    SCOPED_TRACE(std::to_string(c.x2 - c.x1 + 1) + " wide, format " + std::to_string(c.format));
    // Both formats go out under the same .PIC name, so LoadImage has to tell them apart by
    // content.
    ASSERT_EQ(SaveImage(1, c.x1, c.y1, c.x2, c.y2, "DATA\\RECT.PIC", palette.data(), c.format), 0);
    // Without this, pixels left from the case before could hide a load that drew nothing.
    ClearLayer(2);
    std::array<uint8_t, 768> buffer{};
    int16_t w = 0, h = 0;
    ASSERT_EQ(LoadImage(2, c.x1, c.y1, "DATA\\RECT.PIC", buffer.data(), &w, &h), 0);
    EXPECT_EQ(w, c.x2 - c.x1 + 1);
    EXPECT_EQ(h, c.y2 - c.y1 + 1);
    EXPECT_EQ(buffer, palette);
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) ASSERT_EQ(LayerPixels(2)[y * 320 + x], screen[y * 320 + x]) << x << "," << y;
  }
}

TEST_F(SaveImageTest, PixelsOutsideTheLayerAreWrittenAsColourZero) {
  std::fill_n(LayerPixels(1), kLayerBytes, 9);
  const auto palette = TestPalette();
  // Four by four pixels, of which only columns 318 and 319 in rows 198 and 199 exist: the 9s fill
  // the top left quarter and the rest is 0.
  ASSERT_EQ(SaveImage(1, 318, 198, 321, 201, "DATA\\EDGE.BMP", palette.data(), 1), 0);
  Picture picture;
  std::string reason;
  ASSERT_TRUE(DecodePicture(Read("DATA/EDGE.BMP"), picture, reason));
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{9, 9, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SaveImageTest, ResultCodesAndTexts) {
  const auto palette = TestPalette();
  struct Case { const char* name; int16_t x2, y2, format; const char* file; int16_t code; const char* text; };
  // All rectangles start at 0,0, so x2 = -5 lies left of x1. The 300 by 300 block needs 90000
  // bytes, more than the 16-bit length of a BSAVE header can hold.
  const Case cases[] = {
      {"missing directory", 319, 199, 1, "NODIR\\SHOT.BMP", 1, "Cannot create file"},
      {"rectangle turned round", -5, 199, 1, "DATA\\A.BMP", 2, "General file writing error"},
      {"block past 64 KB", 299, 299, 0, "DATA\\B.BSV", 2, "General file writing error"},
      {"no such format", 319, 199, 2, "DATA\\C.PCX", 2, "General file writing error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveImage(0, 0, 0, c.x2, c.y2, c.file, palette.data(), c.format), c.code);
    EXPECT_EQ(ErrorText(), c.text);
  }
  // A refused rectangle must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "DATA" / "A.BMP"));
}

TEST_F(LoadBsaveDataTest, CopiesTheDataOfThePaletteFile) {
  const auto palette = TestPalette();
  auto file = EncodeBsaveData(palette);
  file[1] = 0x12;  // segment and offset mean nothing
  file[4] = 0x34;
  Write("DATA/mainpal.dat", file);
  // The buffer is 32 bytes longer than the data, so the 0xEE at index 768 shows that copying stops
  // at the file's length, not at the buffer's end.
  std::array<uint8_t, 800> buffer;
  buffer.fill(0xEE);
  EXPECT_EQ(LoadBsaveData("DATA\\mainpal.dat", buffer), 768u);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), buffer.begin()));
  EXPECT_EQ(buffer[768], 0xEE);
}

TEST_F(LoadBsaveDataTest, FileFailuresEndTheProgram) {
  auto shortFile = EncodeBsaveData(std::vector<uint8_t>(768, 1));
  // The header still promises 768 bytes, but the whole file now has 500.
  shortFile.resize(500);
  Write("DATA/short.dat", shortFile);
  Write("DATA/head.dat", {0xFD, 0, 0});
  Write("DATA/long.dat", EncodeBsaveData(std::vector<uint8_t>(1000, 1)));
  // The expected line is a regular expression, so a single backslash in the output takes four in
  // the literal.
  struct Case { const char* file; const char* line; };
  for (const Case& c : {Case{"DATA\\NONE.DAT", "DATA\\\\NONE.DAT: File not found"},
                        Case{"DATA\\SHORT.DAT", "DATA\\\\SHORT.DAT: Input past end of file"},
                        Case{"DATA\\HEAD.DAT", "DATA\\\\HEAD.DAT: Input past end of file"},
                        Case{"DATA\\LONG.DAT", "DATA\\\\LONG.DAT: Data longer than its buffer"}}) {
    std::array<uint8_t, 768> buffer{};
    // The line goes to the console; the test also copies it to stderr, where death tests look.
    const auto run = [&] {
      // This runs in the child process of the death test, so the test program's own stdout is not
      // redirected.
      dup2(2, 1);  // the line goes to stdout; death tests look at stderr
      LoadBsaveData(c.file, buffer);
    };
    // Passes only if LoadBsaveData itself ends the process with status 1; returning to the caller
    // counts as a failure.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), c.line);
  }
}
