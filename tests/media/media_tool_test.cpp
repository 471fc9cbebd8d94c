// brask-media run as a program: info, convert (round trips, --no-palette, --palette), fli-frames and
// fli-make, and its one-line errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "media/media.h"
#include "media_test_files.h"

using namespace media_test;
namespace fs = std::filesystem;

namespace {
// Gives each test its own scratch directory and runs the built tool there through the shell. Run
// leaves the exit code as its result and the printed text in out and err, which hold the last run
// only, so a test must check them before it calls Run again.
class MediaToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/brask-media-tool-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs the tool with the arguments; returns its exit code, with what it printed.
  int Run(const std::string& args) {
    // The arguments reach the shell unquoted, so a space splits them; a test must not put one
    // inside a file name.
    const std::string command = std::string(BRASK_BINARY_DIR) + "/tools/media/brask-media " + args + " >" +
                                (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    out = Text("out.txt");
    err = Text("err.txt");
    // A tool killed by a signal shows up as -1 here, or as a code above 128 if the shell reports
    // it, and neither can pass for the tool's own 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Text(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string P(const std::string& name) { return (dir / name).string(); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
  }
  Picture Decode(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture picture;
    std::string reason;
    // A failed decode is recorded but does not stop the test, so the caller still gets a picture
    // and its own comparisons run too.
    EXPECT_TRUE(DecodePicture(bytes, picture, reason)) << name << ": " << reason;
    return picture;
  }
  fs::path dir;
  std::string out, err;
};
}  // namespace

// Even fast.wav must exit with 0: info reports the loader's refusal as a verdict in its output,
// and the tool itself has not failed.
TEST_F(MediaToolTest, InfoTellsKindSizePaletteAndVerdict) {
  const auto palette = TestPalette();
  const auto pixels = Pattern(320, 200, 1);
  Write("screen.bsv", EncodeBsavePicture(pixels.data(), 320, 200, palette.data()));
  Write("block.bsv", EncodeBsavePicture(pixels.data(), 10, 4, nullptr));
  Write("shot.bmp", EncodeBmp(pixels.data(), 320, 200, palette.data()));
  Write("ok.wav", EncodeWav(std::vector<uint8_t>(300, 0x80), 11025));
  Write("fast.wav", EncodeWav(std::vector<uint8_t>(300, 0x80), 44100));
  Write("anim.fli", EncodeFli({FliFrame{pixels, palette}, FliFrame{pixels, palette}}, 6));
  struct Case { const char* file; std::vector<const char*> lines; };
  const Case cases[] = {
      {"screen.bsv", {"BSAVE screen picture 320x200, palette present", "LoadImage: 0"}},
      {"block.bsv", {"BSAVE block picture 10x4, palette absent"}},
      {"shot.bmp", {"BMP picture 320x200, palette present"}},
      {"ok.wav", {"WAV sound, 300 samples at 11025 a second", "LoadSound: 0"}},
      {"fast.wav", {"LoadSound: 4 File format not supported"}},
      {"anim.fli", {"FLI animation 320x200, 2 frames, delay 6 retraces", "11 COLOR x1; 16 COPY x1;", "PlayFLI: 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(Run("info " + P(c.file)), 0) << err;
    // Each expected text may stand anywhere in the output, so further lines printed by info do not
    // break the test.
    for (const char* line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << out;
  }
}

TEST_F(MediaToolTest, ConvertRoundTripsThroughBsave) {
  const auto palette = TestPalette();
  // The two sizes cover both BSAVE kinds, the full screen and the block. Width 13 also needs
  // padding in the BMP, whose rows are rounded up to 4 bytes, so 13 pixels take 16.
  for (const auto& [w, h] : {std::pair{320, 200}, std::pair{13, 7}}) {
    SCOPED_TRACE(w);
    const auto pixels = Pattern(w, h, 5);
    Write("in.bmp", EncodeBmp(pixels.data(), w, h, palette.data()));
    ASSERT_EQ(Run("convert " + P("in.bmp") + " " + P("mid.bsv")), 0) << err;
    // The capital extension checks that the output format is picked without regard to case.
    ASSERT_EQ(Run("convert " + P("mid.bsv") + " " + P("out.BMP")), 0) << err;
    const Picture back = Decode("out.BMP");
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, pixels);
    EXPECT_EQ(back.palette, palette);
  }
  ASSERT_EQ(Run("convert " + P("in.bmp") + " " + P("bare.bsv") + " --no-palette"), 0) << err;
  // in.bmp is still the 13 x 7 picture from the last pass. Its file is the 7-byte BSAVE header, 91
  // pixels and the 4 extra bytes of a block, 102 in all, so a palette left in would show in the
  // size.
  EXPECT_EQ(fs::file_size(dir / "bare.bsv"), 7u + 13 * 7 + 4);
}

TEST_F(MediaToolTest, ConvertBringsArtIntoAnotherPalette) {
  // The picture's colours are the game palette's in reverse order: each index maps to 255 - index.
  const auto game = TestPalette();
  // Mapping by colour has one right answer only because no two entries of the test palette are
  // equal. Pixel 3 has the colour of game entry 252, which is (60, 44, 63), and so must come out
  // as 252.
  std::array<uint8_t, 768> reversed{};
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) reversed[3 * i + c] = game[3 * (255 - i) + c];
  const auto pixels = Pattern(16, 16, 0);
  Write("art.bmp", EncodeBmp(pixels.data(), 16, 16, reversed.data()));
  Write("mainpal.dat", EncodeBsaveData(game));
  Write("bare.bsv", EncodeBsavePicture(pixels.data(), 16, 16, nullptr));
  ASSERT_EQ(Run("convert " + P("art.bmp") + " " + P("game.bsv") + " --palette " + P("mainpal.dat")), 0) << err;
  const Picture mapped = Decode("game.bsv");
  ASSERT_EQ(mapped.pixels.size(), pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(mapped.pixels[i], 255 - pixels[i]) << i;
  EXPECT_EQ(mapped.palette, game);
  // A picture with a palette serves as the palette file too; a picture without one just takes it.
  ASSERT_EQ(Run("convert " + P("bare.bsv") + " " + P("bare.bmp") + " --palette " + P("game.bsv")), 0) << err;
  // With no palette of its own the picture has no colours to match, so its indexes stay unchanged
  // and the given palette is attached.
  EXPECT_EQ(Decode("bare.bmp").pixels, pixels);
  EXPECT_EQ(Decode("bare.bmp").palette, game);
}

TEST_F(MediaToolTest, FramesOutAndBackIn) {
  std::vector<FliFrame> frames(3);
  for (int f = 0; f < 3; ++f) {
    frames[f].pixels = Pattern(320, 200, f * 50);
    frames[f].palette = TestPalette();
    // Entry 0 is black in the test palette, and each frame raises a different one of its three
    // components to 63. The palette therefore changes from frame to frame, and a tool that kept
    // only the first would fail.
    frames[f].palette[f] = 63;
  }
  Write("anim.fli", EncodeFli(frames, 4));
  ASSERT_EQ(Run("fli-frames " + P("anim.fli") + " " + P("frames")), 0) << err;
  for (int f = 0; f < 3; ++f) {
    // The frame files are numbered from 001, while f counts from 0.
    const Picture p = Decode("frames/frame00" + std::to_string(f + 1) + ".bmp");
    EXPECT_EQ(p.pixels, frames[f].pixels);
    EXPECT_EQ(p.palette, frames[f].palette);
  }
  ASSERT_EQ(Run("fli-make " + P("frames") + " " + P("again.fli") + " --delay 4"), 0) << err;
  // Compares whole files byte for byte, so frame order, palettes and delay must all survive; the
  // delay of 4 has to be given again because the folder holds only pictures.
  EXPECT_EQ(Text("again.fli"), Text("anim.fli"));
}

TEST_F(MediaToolTest, ErrorsAreOneLineNamingTheFile) {
  // 300 x 300 is 90000 pixels, too many for a block picture, yet a valid BMP to read.
  const auto pixels = Pattern(300, 300, 0);
  const auto palette = TestPalette();
  Write("big.bmp", EncodeBmp(pixels.data(), 300, 300, palette.data()));
  fs::create_directory(dir / "empty");
  struct Case { std::string args; std::string line; };
  // The last case has two faults, an empty folder and a bad delay, and expects the delay to be the
  // one reported.
  const Case cases[] = {
      {"info " + P("none.bsv"), P("none.bsv") + ": cannot open file\n"},
      {"convert " + P("big.bmp") + " " + P("x.png"), P("x.png") + ": the output name must end in .bsv or .bmp\n"},
      {"convert " + P("big.bmp") + " " + P("x.bsv"),
       P("x.bsv") + ": too large for a block picture (width x height + 4 must fit in 65535 bytes)\n"},
      {"fli-make " + P("empty") + " " + P("x.fli"), P("empty") + ": no .bmp, .pcx or .bsv frames\n"},
      {"fli-frames " + P("big.bmp") + " " + P("f"), P("big.bmp") + ": Unknown or bad file format\n"},
      {"fli-make " + P("empty") + " " + P("x.fli") + " --delay soon", "soon: the delay must be a whole number of retraces from 0 to 32767\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), 1);
    // Compares the whole of the error output, so an additional line would fail as well.
    EXPECT_EQ(err, c.line);
  }
  EXPECT_EQ(Run("resize " + P("big.bmp")), 1);
  EXPECT_NE(err.find("usage: brask-media"), std::string::npos);
}

// Whatever it is given (empty, one byte, a header cut short, a folder, nothing at all), every verb answers
// with one line and exit code 1, or with its verdict and 0: never a crash.
TEST_F(MediaToolTest, EveryVerbSurvivesFilesOfAnyKind) {
  const auto palette = TestPalette();
  const auto pixels = Pattern(320, 200, 1);
  const std::vector<uint8_t> screen = EncodeBsavePicture(pixels.data(), 320, 200, palette.data());
  Write("good.bsv", screen);
  Write("empty", {});
  Write("one", {'x'});
  Write("fd", {0xFD});
  Write("bm", {'B', 'M'});
  // A RIFF file that ends right after WAVE, before any format fields.
  Write("riff", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'});
  Write("pcx", {0x0A});
  // Has the FLI signature AF11h at offset 4 but ends inside the frame count that follows it.
  Write("fli", {0, 0, 0, 0, 0x11, 0xAF, 1});
  Write("cut.bsv", std::vector<uint8_t>(screen.begin(), screen.begin() + 100));
  fs::create_directory(dir / "folder");
  fs::create_directory(dir / "frames");
  Write("frames/frame000.bmp", {'B', 'M', 0});
  // "missing" is never created and "folder" is a directory, so failures to open and to read are
  // covered along with bad contents.
  const char* inputs[] = {"empty", "one", "fd", "bm", "riff", "pcx", "fli", "cut.bsv", "folder", "missing"};
  for (const char* in : inputs) {
    // The fourth command feeds the bad input in as the palette beside a good picture; the others
    // use it as the main input.
    const std::string verbs[] = {
        "info " + P(in),
        "convert " + P(in) + " " + P("o.bmp"),
        "convert " + P(in) + " " + P("o.bsv") + " --no-palette",
        "convert " + P("good.bsv") + " " + P("o.bmp") + " --palette " + P(in),
        "fli-frames " + P(in) + " " + P("out"),
        "fli-make " + P(in) + " " + P("o.fli"),
    };
    for (const std::string& v : verbs) {
      const int code = Run(v);
      EXPECT_TRUE(code == 0 || code == 1) << v << " exited " << code;
      if (code == 1) {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << v << ": " << err;
      }
    }
  }
  // Unlike an empty folder, this one holds a frame by name, but its three bytes cannot be decoded.
  EXPECT_EQ(Run("fli-make " + P("frames") + " " + P("o.fli")), 1);
  EXPECT_EQ(Run("info " + P("empty")), 1);
  EXPECT_EQ(err, P("empty") + ": empty file\n");
}
