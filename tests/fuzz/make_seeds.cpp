// Writes the fuzzers' small seed corpus with our own writers: a few pictures, sounds and animations, level
// files in the game's line format and key scripts. (The part maps are the shipped ones, copied by run_fuzz.sh.)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/media.h"
#include "world/level_files.h"

namespace {
// The default of -1 means no leading byte, because 0 is itself a valid kind; the script seeds rely
// on this, as their target reads text from the first byte.
void SaveText(const std::string& path, const std::string& text, int kind = -1) {
  std::ofstream out(path, std::ios::binary);
  // The field target picks the file by its first byte.
  if (kind >= 0) out.put(static_cast<char>(kind));
  out << text;
}
// With a prefix of 2 the bytes are 0 and 4, which FuzzPicture turns into the origin x = 0, y = 8.
void Save(const std::string& path, const std::vector<uint8_t>& bytes, size_t prefix = 0) {
  std::ofstream out(path, std::ios::binary);
  // Picture targets take an origin from their first two bytes.
  for (size_t i = 0; i < prefix; ++i) out.put(static_cast<char>(4 * i));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  const std::filesystem::path dir = argv[1];
  // An ofstream does not create missing directories, so these must exist before the first save.
  for (const char* kind : {"bsave", "bmp", "pcx", "wav", "fli", "fields", "script"}) {
    std::filesystem::create_directories(dir / kind);
  }
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i % 64);
  std::vector<uint8_t> small(12 * 5), screen(64000);
  for (size_t i = 0; i < small.size(); ++i) small[i] = static_cast<uint8_t>(i / 4);
  // Eight column bands plus eight bands of 25 rows give values from 0 to 14.
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i % 320 / 40 + i / 8000);
  Save((dir / "bsave/block").string(), EncodeBsavePicture(small.data(), 12, 5, palette.data()), 2);
  Save((dir / "bsave/bare").string(), EncodeBsavePicture(small.data(), 12, 5, nullptr), 2);
  Save((dir / "bsave/screen").string(), EncodeBsavePicture(screen.data(), 320, 200, nullptr), 2);
  Save((dir / "bmp/small").string(), EncodeBmp(small.data(), 12, 5, palette.data()), 2);
  // A width of 5 makes each BMP row carry three padding bytes, which a width of 12 does not need.
  Save((dir / "bmp/odd").string(), EncodeBmp(small.data(), 5, 3, palette.data()), 2);
  // A PCX of 12 x 5 pixels in runs, then the palette.
  std::vector<uint8_t> pcx(128, 0);
  // Bytes 8 and 10 hold the last column and row, inclusive, so 11 and 4 mean 12 x 5.
  pcx[0] = 0x0A, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[8] = 11, pcx[10] = 4;
  // The top two bits of 0xC4 mark a run and the low six give its length, 4. Fifteen runs make 60
  // pixels, and three fill a row exactly.
  for (int i = 0; i < 15; ++i) pcx.insert(pcx.end(), {0xC4, static_cast<uint8_t>(i)});
  pcx.push_back(0x0C);
  for (int i = 0; i < 768; ++i) pcx.push_back(static_cast<uint8_t>(i));
  Save((dir / "pcx/runs").string(), pcx, 2);
  Save((dir / "wav/short").string(), EncodeWav(std::vector<uint8_t>(40, 0x90), 11025));
  std::vector<FliFrame> frames(3);
  frames[0].pixels = screen;
  frames[0].palette = palette;
  // Copied only once pixels and palette are both set, so the frames differ just by the edits
  // below: scattered pixels in row 100, then a cleared screen with one palette byte changed.
  frames[1] = frames[0];
  for (int x = 0; x < 320; x += 9) frames[1].pixels[100 * 320 + x] = 7;
  frames[2] = frames[1];
  std::fill(frames[2].pixels.begin(), frames[2].pixels.end(), 0);
  frames[2].palette[5] = 1;
  Save((dir / "fli/three").string(), EncodeFli(frames, 2));

  const std::vector<VertexRecord> vertices = {{-142, 0, 0}, {-42, 100, 200}, {958, -5, 1300}};
  SaveText((dir / "fields/vertices").string(), FormatVertexFile(vertices), 0);
  const std::vector<TriangleRecord> triangles = {{{0, 1, 2, 1, 0, 64, 1}}, {{2, 1, 0, 3, 2, 1, -1}}};
  // The byte serves twice in the target: 7 % 6 = 1 picks the triangle reader, and 7 itself is the
  // vertex count.
  SaveText((dir / "fields/triangles").string(), FormatTriangleFile(triangles), 7);  // 7: corners below 7
  SaveText((dir / "fields/map").string(), FormatMapFile({3, 4, 1, 1}, {{1, 1, 1, 1}, {1, 0, 20, 1}, {1, 24, 1, 1}}), 2);
  IniRecord ini;
  ini.door[0] = {-42, 58, 143, 2, 3};
  ini.exit[0] = {-42, 58, 265, 2, 1};
  ini.texture = {"wall1.bsv", "wall2.bsv", "wall3.bsv", "door.bsv", "grille.bsv"};
  ini.floorColour = 229;
  SaveText((dir / "fields/ini").string(), FormatIniFile(ini), 3);
  // Starting from 4, the target's bits go 4, 21, 106: two text reads, then a number read. The
  // later values are the ends of the int16_t range.
  SaveText((dir / "fields/mixed").string(), " 12 , -7,name one ,\r\n-32768,32767\r\ntext\r\n", 4);
  SaveText((dir / "script/keys").string(),
           "# walk, look, save a screen\nf1 down Up\nf5 up Up\nf6 tap Space\n250ms down 42\n300ms up LShift\n"
           "f8 shot first\nf9 state after_walk\nf10 quit\n");
  // Unlike the script above, this one has times with a part after the dot, and a check both with
  // and without values.
  SaveText((dir / "script/recording").string(),
           "# brask recording, in the window\n# command line: NOSFX\nf0.1 down Enter\nf1.65 exec brask.exe NOSFX\n"
           "f0.0 seed 17205486\nf0.1 audio 1\nf1 check cameraX=300 faceOrder~0ce2edb4\nf2 check\nf4.1 down Up\n"
           "f30 screen f0b9c1d16bf671b1\nf50.1 clock 36002.9648\nf119.281 up W\nf135.1 end\n");
  return 0;
}
