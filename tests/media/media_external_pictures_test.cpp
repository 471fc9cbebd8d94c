// BMP and PCX files made by ImageMagick and netpbm, read through LoadImage: the colours those tools
// report for each pixel where the formats' rules agree, and our own odd-width rule where they do not.
#include <gtest/gtest.h>

#include <cstdio>

#include "media/media.h"
#include "media_kit_fixture.h"
#include "media_test_files.h"

using namespace media_test;

namespace {
// A true-colour picture of exactly 256 colours, written as a binary PPM.
void WritePpm(const std::string& path, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (int i = 0; i < width * height; ++i) {
    const int k = (i * 7 + i / width) % 256;
    out.put(static_cast<char>(k * 37 % 256)).put(static_cast<char>(k * 91 % 256)).put(static_cast<char>((k * 13 + 7) % 256));
  }
}

// What ImageMagick reads from the file: 8-bit R, G, B per pixel.
std::vector<uint8_t> ToolPixels(const std::string& path) {
  std::vector<uint8_t> rgb;
  FILE* pipe = popen(("convert " + path + " -depth 8 rgb:-").c_str(), "r");
  if (pipe == nullptr) return rgb;
  for (int c; (c = std::fgetc(pipe)) != EOF;) rgb.push_back(static_cast<uint8_t>(c));
  pclose(pipe);
  return rgb;
}

struct Maker { const char* name; const char* tool; const char* command; const char* ext; };
constexpr Maker kMakers[] = {
    {"ImageMagick BMP", "convert", "convert IN -type Palette -compress None BMP3:OUT", ".bmp"},
    {"netpbm BMP", "ppmtobmp", "ppmtobmp -bpp 8 IN > OUT 2>/dev/null", ".bmp"},
    {"ImageMagick PCX", "convert", "convert IN -type Palette PCX:OUT", ".pcx"},
    {"netpbm PCX", "ppmtopcx", "ppmtopcx -8bit IN > OUT 2>/dev/null", ".pcx"},
};

std::string Make(const Maker& m, const std::string& in, const std::string& out) {
  std::string command = m.command;
  command.replace(command.find("IN"), 2, in);
  command.replace(command.find("OUT"), 3, out);
  return command;
}

using ExternalPicturesTest = MediaKitTest;
}  // namespace

TEST_F(ExternalPicturesTest, ToolFilesGiveTheColoursTheToolsReport) {
  if (!HaveProgram("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  struct Size { int width, height; };
  for (const Maker& m : kMakers) {
    if (!HaveProgram(m.tool)) continue;
    // BMP rows agree with ours when the width is a multiple of 4, PCX lines when it is even (both tools
    // write odd PCX lines for odd widths: see below).
    for (const Size s : {Size{320, 200}, Size{32, 16}, Size{20, 5}}) {
      SCOPED_TRACE(std::string(m.name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
      const std::string ppm = (dir / "in.ppm").string(), out = (dir / ("DATA/pic" + std::string(m.ext))).string();
      WritePpm(ppm, s.width, s.height);
      ASSERT_EQ(std::system(Make(m, ppm, out).c_str()), 0);
      const auto rgb = ToolPixels(out);
      ASSERT_EQ(rgb.size(), static_cast<size_t>(s.width * s.height * 3));
      std::array<uint8_t, 768> palette{};
      int16_t w = 0, h = 0;
      ClearLayer(1);
      ASSERT_EQ(LoadImage(1, 0, 0, std::string("DATA\\PIC") + m.ext, palette.data(), &w, &h), 0);
      EXPECT_EQ(w, s.width);
      EXPECT_EQ(h, s.height);
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          const uint8_t index = LayerPixels(1)[y * 320 + x];
          const size_t at = static_cast<size_t>(y * s.width + x) * 3;
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(palette[3 * index + c], rgb[at + c] >> 2) << x << "," << y << " component " << c;
        }
    }
  }
}

TEST_F(ExternalPicturesTest, OddWidthBmpFromAToolIsReadByOurRowRule) {
  if (!HaveProgram("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  // The tool pads 13-pixel rows to 16 bytes; our reader takes 14 bytes a row from offset 1078 on and
  // draws a 14th column.
  const std::string ppm = (dir / "in.ppm").string();
  WritePpm(ppm, 13, 6);
  ASSERT_EQ(std::system(Make(kMakers[0], ppm, (dir / "DATA/odd.bmp").string()).c_str()), 0);
  const auto file = Read("DATA/odd.bmp");
  ASSERT_EQ(file.size(), 1078u + 16 * 6);
  std::fill_n(LayerPixels(1), kLayerBytes, 0xEE);
  int16_t w = 0;
  ASSERT_EQ(LoadImage(1, 0, 0, "DATA\\ODD.BMP", nullptr, &w), 0);
  EXPECT_EQ(w, 13);
  for (int k = 0; k < 6; ++k)
    for (int c = 0; c < 14; ++c) ASSERT_EQ(LayerPixels(1)[(5 - k) * 320 + c], file[1078 + k * 14 + c]) << c << "," << k;
  EXPECT_EQ(LayerPixels(1)[14], 0xEE);
}

TEST_F(ExternalPicturesTest, OddWidthPcxFromAToolIsReadWithEvenLines) {
  // The tools store 13 bytes a line; our reader lays the run-length stream out 14 to a line, and goes on
  // into the palette marker and palette until all six lines are full.
  for (const Maker& m : {kMakers[2], kMakers[3]}) {
    if (!HaveProgram(m.tool)) continue;
    SCOPED_TRACE(m.name);
    const std::string ppm = (dir / "in.ppm").string();
    WritePpm(ppm, 13, 6);
    ASSERT_EQ(std::system(Make(m, ppm, (dir / "DATA/odd.pcx").string()).c_str()), 0);
    const auto file = Read("DATA/odd.pcx");
    std::vector<uint8_t> stream;
    for (size_t at = 128; at < file.size() && stream.size() < 14 * 6;) {
      const uint8_t b = file[at++];
      if (b >= 0xC0) {
        stream.insert(stream.end(), b - 0xC0u, file[at++]);
      } else {
        stream.push_back(b);
      }
    }
    ASSERT_GE(stream.size(), 14u * 6);
    std::fill_n(LayerPixels(1), kLayerBytes, 0xEE);
    ASSERT_EQ(LoadImage(1, 0, 0, "DATA\\ODD.PCX", nullptr), 0);
    for (size_t i = 0; i < 14 * 6; ++i) ASSERT_EQ(LayerPixels(1)[i / 14 * 320 + i % 14], stream[i]) << i;
    EXPECT_EQ(LayerPixels(1)[14], 0xEE);
  }
}
