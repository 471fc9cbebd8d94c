// The generator's common ground: palette ramps, an 8-bit canvas, tileable noise and dithering.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Ramps of the palette (content/palette.md): sixteen entries, darkest first, except kFire (light first).
constexpr int kKhaki = 1;      // 1..10, ten entries
constexpr int kNight = 24;     // 24..31, eight entries
constexpr int kRed = 32;
constexpr int kSkin = 48;
constexpr int kFire = 64;      // 64 white-hot .. 79 ember
constexpr int kBrick = 80;
constexpr int kGreen = 96;
constexpr int kWood = 112;
constexpr int kStone = 128;
constexpr int kSteel = 144;
constexpr int kSky = 160;
constexpr int kAmber = 176;
constexpr int kTeal = 192;
constexpr int kViolet = 208;
constexpr int kGrey = 224;     // 224..255, thirty-two entries
constexpr int kMessageRed = 22;
constexpr int kMessageBlue = 23;
// Entries inside the ramps that the programs use by number and no picture may use.
constexpr int kMapOverlayBlocked = 201;   // everything that blocks, on the map overlay
constexpr int kFpsText = 222;      // the frame-rate text
bool Reserved(int index);

std::array<uint8_t, 768> BuildPalette();

// A palette entry of a ramp for a light level 0..1 (clamped); ramps of every length are handled.
uint8_t Shade(int ramp, double level);
// The same with an ordered dither at pixel (x, y), so that gradients do not band.
uint8_t ShadeDither(int ramp, double level, int x, int y);
int RampLength(int ramp);

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  Canvas() = default;
  Canvas(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  uint8_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint8_t Get(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  void Set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) At(x, y) = c;
  }
  // Copies src with its top-left at (x, y); colour 0 of src is skipped when transparent.
  void Blit(const Canvas& src, int x, int y, bool transparent = true);
  void FillRect(int x1, int y1, int x2, int y2, uint8_t c);
};

// Deterministic hash noise in 0..1, and value noise that tiles with the given periods.
double Hash(int x, int y, int seed);
double TileNoise(double x, double y, int periodX, int periodY, int seed);
// Sum of octaves of TileNoise; period of the first octave as given, doubled frequency each octave.
double TileFractal(double x, double y, int periodX, int periodY, int octaves, int seed);
double Bayer4(int x, int y);  // -0.5 .. 0.5

// A 5x7 capital alphabet for titles (A-Z, 0-9, a few signs); bit 4 is the leftmost column.
const std::array<uint8_t, 7>& Glyph5x7(char c);
// Draws text with the 5x7 letters scaled by s, each set cell a beveled block in the ramp.
void DrawTitle(Canvas& canvas, const std::string& text, int x, int y, int scale, int ramp, int shadowColour);
int TitleWidth(const std::string& text, int scale);

}  // namespace art
