// Contact sheets: labelled, enlarged views of the generated pictures on a neutral background.
#include "tools/data/sheets.h"

#include <algorithm>
#include <cctype>

namespace art {
namespace {

// Lays pictures out on a grey sheet, each above its caption. The sheet builders share one pattern:
// work out the cell positions and the canvas size, paint the backdrop, then draw each picture and
// its label on top. Sprites and textures go through Scaled at twice their size, with colour 0
// letting the cell colour show, while frames are copied at their own size.
constexpr uint8_t kBackdrop = kGrey + 6;
constexpr uint8_t kCell = kGrey + 3;
constexpr uint8_t kInk = kGrey + 28;

void Scaled(Canvas& dst, const Canvas& src, int x, int y, int s, bool transparent) {
  for (int j = 0; j < src.height * s; ++j)
    for (int i = 0; i < src.width * s; ++i) {
      const uint8_t c = src.Get(i / s, j / s);
      if (transparent && c == 0) continue;
      dst.Set(x + i, y + j, c);
    }
}

}  // namespace

// Each character advances 6 pixels, 5 of glyph and 1 of gap. Text is upper-cased first, and the
// cast to unsigned char is needed because toupper is undefined for most negative values.
void DrawLabel(Canvas& canvas, const std::string& text, int x, int y, uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& g = Glyph5x7(char(std::toupper(static_cast<unsigned char>(text[i]))));
    // Bit 16 is the leftmost of the five columns, so a row value of 17 sets the first and the
    // last.
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if (g[size_t(r)] & (16 >> c)) canvas.Set(x + int(i) * 6 + c, y + r, colour);
  }
}

Canvas SpriteContactSheet(const SheetBuilder& sheet) {
  // Flow layout: cells of the enlarged rectangle plus a label line, wrapped at 1024 pixels.
  const int width = 1024;
  int x = 8, y = 20, rowH = 0;
  struct Spot {
    int x, y;
  };
  // Positions are settled in a first pass, because the canvas needs its final height before
  // anything is drawn.
  std::vector<Spot> spots;
  for (const auto& cut : sheet.cuts) {
    const int w = std::max(cut.rect.W() * 2, int(cut.label.size()) * 6) + 10;
    const int h = cut.rect.H() * 2 + 14;
    if (x + w > width) {
      x = 8;
      y += rowH + 6;
      rowH = 0;
    }
    spots.push_back({x, y});
    x += w;
    rowH = std::max(rowH, h);
  }
  Canvas out(width, y + rowH + 8, kBackdrop);
  DrawLabel(out, sheet.name, 8, 6, kInk);
  for (size_t i = 0; i < sheet.cuts.size(); ++i) {
    const auto& cut = sheet.cuts[i];
    Canvas pic(cut.rect.W(), cut.rect.H());
    for (int j = 0; j < pic.height; ++j)
      for (int k = 0; k < pic.width; ++k) pic.At(k, j) = sheet.canvas.Get(cut.rect.x1 + k, cut.rect.y1 + j);
    const Spot s = spots[i];
    out.FillRect(s.x, s.y, s.x + pic.width * 2 - 1, s.y + pic.height * 2 - 1, kCell);
    Scaled(out, pic, s.x, s.y, 2, true);
    DrawLabel(out, cut.label, s.x, s.y + pic.height * 2 + 4, kInk);
  }
  return out;
}

Canvas TextureContactSheet(const std::vector<std::pair<std::string, Canvas>>& textures) {
  const int cellW = 2 * 64 * 2 + 12, cellH = 2 * 64 * 2 + 20, perRow = 4;
  // Rounds up, so five textures take (5 + 3) / 4 = 2 rows.
  const int rows = int((textures.size() + perRow - 1) / perRow);
  Canvas out(perRow * cellW + 8, rows * cellH + 8, kBackdrop);
  for (size_t i = 0; i < textures.size(); ++i) {
    const int cx = 8 + int(i % perRow) * cellW, cy = 8 + int(i / perRow) * cellH;
    const Canvas& t = textures[i].second;
    out.FillRect(cx, cy, cx + 255, cy + 255, kCell);
    for (int ty = 0; ty < 2; ++ty)
      for (int tx = 0; tx < 2; ++tx) Scaled(out, t, cx + tx * t.width * 2, cy + ty * t.height * 2, 2, true);
    DrawLabel(out, textures[i].first, cx, cy + 2 * t.height * 2 + 4, kInk);
  }
  return out;
}

Canvas FrameContactSheet(const std::vector<std::pair<std::string, Canvas>>& frames) {
  // A 320x200 frame leaves 10 pixels beside it and 14 below, enough for a 7-pixel label set 3
  // pixels under the frame.
  const int cellW = 330, cellH = 214;
  const int rows = int((frames.size() + 1) / 2);
  Canvas out(2 * cellW + 8, rows * cellH + 8, kBackdrop);
  for (size_t i = 0; i < frames.size(); ++i) {
    const int cx = 8 + int(i % 2) * cellW, cy = 8 + int(i / 2) * cellH;
    out.Blit(frames[i].second, cx, cy, false);
    DrawLabel(out, frames[i].first, cx, cy + frames[i].second.height + 3, kInk);
  }
  return out;
}

}  // namespace art
