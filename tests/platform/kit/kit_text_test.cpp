// Text in the kit's font: centring, the four styles, clipping, widths, the texture, and the font itself.
#include <cstdio>
#include <set>

#include "kit_fixture.h"

namespace {

constexpr char kBlock = static_cast<char>(219);  // the full block: every bit of every row set

// Writes a layer as an 8-bit BMP with a grey palette (for looking at the font by eye).
void WriteLayerBmp(const char* path, int16_t layer) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return;
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 255), f); };
  auto put16 = [&](uint16_t v) { std::fputc(v & 255, f); std::fputc(v >> 8, f); };
  std::fputc('B', f);
  std::fputc('M', f);
  put32(14 + 40 + 1024 + kLayerBytes);
  put32(0);
  put32(14 + 40 + 1024);
  put32(40);
  put32(kLayerWidth);
  put32(kLayerHeight);
  put16(1);
  put16(8);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int i = 0; i < 256; ++i) put32(i == 0 ? 0x101010u : 0xF0F0F0u);
  for (int y = kLayerHeight - 1; y >= 0; --y) std::fwrite(LayerPixels(layer) + y * kLayerWidth, 1, kLayerWidth, f);
  std::fclose(f);
}

}  // namespace

using KitTextTest = KitTest;

TEST_F(KitTextTest, WidthAndCentring) {
  EXPECT_EQ(TextWidth(""), 0);
  EXPECT_EQ(TextWidth("NEW GAME"), 64);
  EXPECT_EQ(TextWidth("R A V O V"), 72);
  struct Case {
    std::string text;
    int left;  // (320 - width) div 2
  };
  const Case cases[] = {{"NEW GAME", 128}, {"R A V O V", 124}, {std::string(3, kBlock), 148},
                        {std::string(45, kBlock), -20}};
  for (const Case& c : cases) {
    ClearLayer(1);
    ClearLayer(2);
    PrintText(1, c.text, kCentreText, 20, 5);
    PrintText(2, c.text, static_cast<int16_t>(c.left), 20, 5);
    EXPECT_EQ(0, std::memcmp(LayerPixels(1), LayerPixels(2), kLayerBytes)) << c.text;
  }
}

TEST_F(KitTextTest, PlainTextSetsOnlyTheGlyphsBits) {
  FillBox(1, 0, 0, 40, 20, 9);
  PrintText(1, "Ab", 3, 2, 5);
  const uint8_t* font = KitFont();
  for (int ch = 0; ch < 2; ++ch) {
    const uint8_t* glyph = font + static_cast<uint8_t>("Ab"[ch]) * 8;
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        const bool set = (glyph[row] & (0x80 >> bit)) != 0;
        ASSERT_EQ(Px(1, 3 + ch * 8 + bit, 2 + row), set ? 5 : 9) << ch << " " << row << " " << bit;
      }
    }
  }
}

TEST_F(KitTextTest, StylesAsDescribed) {
  // One full block per case; the expected rows of set pixels as [first, last] columns from x = 10.
  struct Case {
    const char* what;
    int16_t style;
    int first[8], last[8];
  };
  const Case cases[] = {
      {"plain", 0, {0, 0, 0, 0, 0, 0, 0, 0}, {7, 7, 7, 7, 7, 7, 7, 7}},
      {"bold: one more to the right", kStyleBold, {0, 0, 0, 0, 0, 0, 0, 0}, {8, 8, 8, 8, 8, 8, 8, 8}},
      {"italic: 2, 1, 1, 1, 1, 0, 0, 0", kStyleItalic, {2, 1, 1, 1, 1, 0, 0, 0}, {9, 8, 8, 8, 8, 7, 7, 7}},
      {"bold italic", kStyleBold | kStyleItalic, {2, 1, 1, 1, 1, 0, 0, 0}, {10, 9, 9, 9, 9, 8, 8, 8}},
  };
  for (const Case& c : cases) {
    ClearLayer(1);
    PrintTextStyled(1, std::string(1, kBlock), 10, 30, 4, c.style);
    for (int row = 0; row < 8; ++row) {
      for (int x = -2; x < 14; ++x) {
        const bool in = x >= c.first[row] && x <= c.last[row];
        ASSERT_EQ(Px(1, 10 + x, 30 + row), in ? 4 : 0) << c.what << " row " << row << " x " << x;
      }
    }
    for (int x = 0; x < 20; ++x) ASSERT_EQ(Px(1, x, 38), 0) << c.what;  // no underline
  }
}

TEST_F(KitTextTest, BoldAdvancesNineAndUnderlineSpansTheText) {
  PrintTextStyled(1, std::string(2, kBlock), 0, 0, 6, kStyleBold | kStyleUnderline);
  for (int x = 0; x < 18; ++x) EXPECT_EQ(Px(1, x, 0), 6) << x;  // 0..8 and 9..17
  EXPECT_EQ(Px(1, 18, 0), 0);
  for (int x = 0; x < 18; ++x) EXPECT_EQ(Px(1, x, 8), 6) << x;  // the row below the glyphs
  EXPECT_EQ(Px(1, 18, 8), 0);
  ClearLayer(1);
  PrintTextStyled(1, "  ", 4, 0, 3, kStyleUnderline);  // blanks are underlined too
  EXPECT_EQ(Px(1, 3, 8), 0);
  EXPECT_EQ(Px(1, 4, 8), 3);
  EXPECT_EQ(Px(1, 19, 8), 3);
  EXPECT_EQ(Px(1, 20, 8), 0);
}

TEST_F(KitTextTest, TexturedPixelsTakeTheTextureByRowAndBit) {
  std::vector<uint8_t> tex(64);
  for (int i = 0; i < 64; ++i) tex[i] = static_cast<uint8_t>(100 + i);
  tex[9] = 0;  // colour 0 of the texture is drawn too
  SetTextTexture(MakeBlock(13, 13, tex));
  FillBox(1, 0, 0, 30, 30, 9);
  PrintTextStyled(1, std::string(1, kBlock), 5, 5, 42, kStyleTextured);
  for (int row = 0; row < 8; ++row) {
    for (int bit = 0; bit < 8; ++bit) ASSERT_EQ(Px(1, 5 + bit, 5 + row), tex[row * 8 + bit]);
  }
  // Underline keeps the colour even when textured.
  PrintTextStyled(1, std::string(1, kBlock), 5, 15, 42, kStyleTextured | kStyleUnderline);
  EXPECT_EQ(Px(1, 5, 23), 42);
}

TEST_F(KitTextTest, TextIsClippedAtEveryEdge) {
  PrintText(1, std::string(3, kBlock), -4, -4, 7);
  EXPECT_EQ(Px(1, 0, 0), 7);
  EXPECT_EQ(Px(1, 19, 3), 7);
  EXPECT_EQ(Px(1, 20, 0), 0);
  PrintText(1, std::string(1, kBlock), 316, 196, 8);
  EXPECT_EQ(Px(1, 319, 199), 8);
  PrintText(1, "far away", 32000, -32000, 1);
  PrintText(1, std::string(5000, 'x'), -30000, 100, 1);
}

TEST_F(KitTextTest, TheFontDrawsEveryPrintableCharacterDistinctly) {
  const uint8_t* font = KitFont();
  auto glyph = [&](int code) { return std::string(reinterpret_cast<const char*>(font + code * 8), 8); };
  EXPECT_EQ(glyph(' '), std::string(8, '\0'));
  std::set<std::string> seen;
  for (int code = 33; code < 127; ++code) {
    EXPECT_NE(glyph(code), std::string(8, '\0')) << code;
    EXPECT_TRUE(seen.insert(glyph(code)).second) << "glyph " << code << " repeats another";
  }
  // Code 152 is the s with a caron: the small s with a mark above it.
  EXPECT_EQ(glyph(152).substr(2), glyph('s').substr(2));
  EXPECT_NE(font[152 * 8] | font[152 * 8 + 1], 0);
  for (int code = 128; code < 255; ++code) EXPECT_NE(glyph(code), std::string(8, '\0')) << code;
}

TEST_F(KitTextTest, SampleSheetForTheEye) {
  // Set KIT_FONT_SAMPLE=/some/file.bmp to look at the whole font and its styles.
  for (int code = 0; code < 256; ++code) {
    PrintText(1, std::string(1, static_cast<char>(code)), static_cast<int16_t>(8 + (code % 32) * 9),
              static_cast<int16_t>(4 + (code / 32) * 10), 15);
  }
  PrintTextStyled(1, "Plain Bold Italic", 8, 90, 15, 0);
  PrintTextStyled(1, "Bold text here", 8, 102, 15, kStyleBold);
  PrintTextStyled(1, "Italic text here", 8, 114, 15, kStyleItalic);
  PrintTextStyled(1, "Underlined, 0123456789", 8, 126, 15, kStyleUnderline);
  PrintText(1, "The quick brown fox jumps over", kCentreText, 146, 15);
  PrintText(1, "the lazy dog. PACK MY BOX!", kCentreText, 158, 15);
  std::string name = "Tester Sokol";
  name[7] = static_cast<char>(152);
  PrintText(1, name, kCentreText, 174, 15);
  if (const char* path = std::getenv("KIT_FONT_SAMPLE")) WriteLayerBmp(path, 1);
  EXPECT_NE(Px(1, 8 + 1 * 9, 4 + 1), 0);  // the smiling face of code 1 has its frame
}
