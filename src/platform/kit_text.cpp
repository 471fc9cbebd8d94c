// Text in the kit's 8x8 font: plain, bold, italic, underlined and textured, and the width of a text.
#include <cstring>

#include "platform/kit_internal.h"

namespace {

// Italic leans the top of each glyph right: row 0 by two pixels, rows 1-4 by one.
constexpr int kItalicShift[8] = {2, 1, 1, 1, 1, 0, 0, 0};

}  // namespace

void PrintTextStyled(int16_t l, const std::string& text, int16_t x, int16_t y, int16_t c, int16_t style) {
  uint8_t* p = KitLayerFor(l);
  if (p == nullptr) return;
  const bool bold = (style & kStyleBold) != 0;
  const bool italic = (style & kStyleItalic) != 0;
  const bool underline = (style & kStyleUnderline) != 0;
  const bool textured = (style & kStyleTextured) != 0;
  const int advance = bold ? 9 : 8;
  int left = x;
  if (x == kCentreText) left = (kLayerWidth - TextWidth(text)) / 2;
  const uint8_t* font = KitFont();
  auto plot = [&](int px, int py, uint8_t colour) {
    if (px >= 0 && py >= 0 && px < kLayerWidth && py < kLayerHeight) p[py * kLayerWidth + px] = colour;
  };
  int penX = left;
  for (const char ch : text) {
    const uint8_t* glyph = font + static_cast<uint8_t>(ch) * 8;
    for (int row = 0; row < 8; ++row) {
      const int rowX = penX + (italic ? kItalicShift[row] : 0);
      for (int bit = 0; bit < 8; ++bit) {
        if ((glyph[row] & (0x80 >> bit)) == 0) continue;
        const uint8_t colour = textured ? kitState.textTexture[row * 8 + bit] : static_cast<uint8_t>(c);
        plot(rowX + bit, y + row, colour);
        if (bold) plot(rowX + bit + 1, y + row, colour);
      }
    }
    penX += advance;
  }
  if (underline) {
    const int width = advance * static_cast<int>(text.size());
    for (int i = 0; i < width; ++i) plot(left + i, y + 8, static_cast<uint8_t>(c));
  }
  KitTouched(l);
}

void PrintText(int16_t l, const std::string& text, int16_t x, int16_t y, int16_t c) {
  PrintTextStyled(l, text, x, y, c, 0);
}

int16_t TextWidth(const std::string& text) {
  const size_t width = text.size() * 8;
  return static_cast<int16_t>(width > 32767 ? 32767 : width);
}

void SetTextTexture(std::span<const uint8_t> block) {
  // The 64 bytes after the header; a shorter buffer gives what it has and leaves the rest as it was.
  if (block.size() <= 4) return;
  const size_t have = block.size() - 4;
  std::memcpy(kitState.textTexture, block.data() + 4, have < 64 ? have : 64);
}
