// LoadLevelPart on a DATA tree of our own: the shipped levels compiled, plain pictures beside them, the
// kit headless and the fifteen blocks allocated as start-up does; failures, the loading screen, the
// temporary sprite files and how parts and levels are entered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "media/media.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "state/game_state.h"
#include "shell/shell.h"
#include "tools/levels/level_compiler.h"
#include "world/level_files.h"
#include "world/level_loader.h"

namespace {

namespace fs = std::filesystem;

// Builds a temporary DATA tree, makes it the current directory and runs LoadLevelPart against it,
// then compares the screen, game, the memory blocks and the files in DATA/TEMP with what the load
// should leave. The tree, the kit and the blocks are set up once for the suite; SetUp gives each
// test a reset game, an empty TEMP directory and cleared layers. Loads that end the program run in
// child processes, whose memory is their own but whose file changes land on the shared disk.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Binary mode keeps CR LF as two characters, which the comparisons with "0\r\n" rely on. A file
// that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture of w x h whose pixels never repeat along a row, so a misplaced copy shows.
void WritePicture(const fs::path& path, int w, int h, int seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    // Values run from 1 to 250 and skip 0, so a drawn picture cannot be mistaken for a cleared
    // layer. Neighbours differ by 7 modulo 250: with seed 0, row 0 starts 1, 8, 15.
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(1 + (x * 7 + y * 3 + seed) % 250);
  }
  WriteBytes(path, EncodeBsavePicture(pixels.data(), w, h, nullptr));
}

// A small part of our own: a 3 x 3 room, one world triangle, and the sprite counts given.
void WriteSmallPart(const fs::path& data, int16_t level, int16_t part, int spriteVertices, int sprites) {
  std::vector<VertexRecord> sv(static_cast<size_t>(spriteVertices), VertexRecord{150, 0, 150});
  // Each sprite names vertex 0 for all three corners, so a part with sprites needs at least one
  // sprite vertex.
  std::vector<TriangleRecord> st(static_cast<size_t>(sprites), TriangleRecord{{0, 0, 0, 2, 2, 0, 301}});
  IniRecord ini;
  ini.texture = {"t1.bsv", "t2.bsv", "t3.bsv", "t4.bsv", "t5.bsv"};
  ini.floorColour = 229;
  // Walls all round one open cell, which is row 2, column 2 in the 1-based level map.
  const std::vector<std::vector<int16_t>> cells = {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}};
  auto file = [&](LevelFileKind kind) { return data / LevelFileRelativePath(kind, level, part); };
  WriteText(file(kVerFile), FormatVertexFile({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}));
  WriteText(file(kTriFile), FormatTriangleFile({TriangleRecord{{0, 1, 2, 0, 0, 0, 0}}}));
  WriteText(file(kMapFile), FormatMapFile(MapHeader{3, 3, 1, 1}, cells));
  WriteText(file(kIniFile), FormatIniFile(ini));
  WriteText(file(kSpvFile), FormatVertexFile({}));
  WriteText(file(kSptFile), FormatTriangleFile({}));
  WriteText(file(kSprvFile), FormatVertexFile(sv));
  WriteText(file(kSprtFile), FormatTriangleFile(st));
}

// The tree every test runs in: level files as the compiler writes them, and every picture the loader reads.
fs::path MakeTree() {
  // The process number keeps test programs running at the same time out of each other's trees;
  // leftovers under the same name are removed first.
  const fs::path root = fs::temp_directory_path() / ("brask_loader_" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path data = root / "DATA";
  std::vector<CompiledPart> parts;
  std::string error;
  // EXPECT is used here because ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(CompileDirectory(std::string(BRASK_SOURCE_DIR) + "/content/levels", parts, error)) << error;
  std::set<std::string> textures = {"t1.bsv", "t2.bsv", "t3.bsv", "t4.bsv", "t5.bsv"};
  for (const CompiledPart& p : parts) {
    EXPECT_TRUE(WritePart(p, data.string(), error)) << error;
    // Collecting the names in a set writes a texture shared by several parts only once.
    textures.insert(p.ini.texture.begin(), p.ini.texture.end());
  }
  // All five get the same size and seed and so the same pixels. Whichever one a load shows, the
  // tests can compare the screen with l0.bsv; different seeds here would break them.
  for (int n = 0; n < 5; ++n) WritePicture(data / "LOADS" / ("l" + std::to_string(n) + ".bsv"), 256, 140, 0);
  for (int level = 1; level <= 9; ++level) {
    for (int half = 1; half <= 2; ++half) {
      WritePicture(data / "BACKGR" / ("b" + std::to_string(level) + "_" + std::to_string(half) + ".bsv"), 320, 200,
                   level * 10 + half);
    }
  }
  for (const char* sheet : {"spr1", "spr2", "enemy1", "enemy2", "enemy3"}) {
    WritePicture(data / "SPRITES" / (std::string(sheet) + ".bsv"), 320, 200, sheet[0]);
  }
  int seed = 0;
  for (const std::string& name : textures) WritePicture(data / "TEXTURES" / name, 64, 64, ++seed);
  fs::create_directories(data / "TEMP");
  // Part 1 has no sprites at all and part 2 has three vertices with one sprite, for the tests on
  // the text of the temporary files.
  WriteSmallPart(data, 8, 1, 0, 0);
  WriteSmallPart(data, 8, 2, 3, 1);
  return root;
}

class LevelLoader : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = MakeTree();
    home = fs::current_path();
    // The loader's file names are relative and begin with DATA, so the tree has to be the current
    // directory during every load.
    fs::current_path(root);
    // The expected loading screens contain the default author line and a bare E-mail line; values
    // from the caller's environment would change them.
    unsetenv("BRASK_AUTHOR");
    unsetenv("BRASK_CONTACT");
    setenv("BRASK_VIDEO", "headless", 1);
    ASSERT_EQ(InitKit(13, 0, 0), 0) << KitErrorText();
    ASSERT_EQ(InitVideo(), 0) << KitErrorText();
    XmsInit();
    // The handles go into a GameState of their own, because every test resets game and the blocks
    // are allocated only once.
    AllocateGameMemory(handles);
    InstallGameHooks();
  }
  static void TearDownTestSuite() {
    CloseKit();
    fs::current_path(home);
    // Setting BRASK_KEEP_RUNS leaves the tree on disk for a look after the run. The directory has
    // been changed back before this, so the removal does not take away the current one.
    if (std::getenv("BRASK_KEEP_RUNS") == nullptr) fs::remove_all(root);
  }

  // Program start: nothing loaded yet, the blocks as start-up gave them, no sprite state left over.
  void SetUp() override {
    ResetGameState();
    // Only the block handles are copied back. A new block in the game needs its line here too, or
    // its handle is lost after the reset.
    const GameState& kept = handles;
    game.xmsWorldVertices = kept.xmsWorldVertices;
    game.xmsWorldView = kept.xmsWorldView;
    game.xmsWorldTriangles = kept.xmsWorldTriangles;
    game.xmsDrawList = kept.xmsDrawList;
    game.xmsDoorView = kept.xmsDoorView;
    game.xmsSpriteView = kept.xmsSpriteView;
    game.xmsSpriteVertices = kept.xmsSpriteVertices;
    game.xmsSprites = kept.xmsSprites;
    game.xmsDoorVertices = kept.xmsDoorVertices;
    game.xmsDoorTriangles = kept.xmsDoorTriangles;
    game.xmsTexture = kept.xmsTexture;
    // Files left by the test before would turn up in TempFiles and spoil the exact lists expected
    // there.
    fs::remove_all(root / "DATA" / "TEMP");
    fs::create_directories(root / "DATA" / "TEMP");
    for (int16_t l = 0; l <= 13; ++l) ClearLayer(l);
  }

  // The names come back as a set, since a directory is listed in no fixed order.
  static std::set<std::string> TempFiles() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(root / "DATA" / "TEMP")) names.insert(e.path().filename().string());
    return names;
  }
  // Reads the seven words of one sprite from its 16-byte slot, so slot 1 starts at byte 16.
  // PutSprite writes the same 14 bytes back, which lets a test change a sprite as play would.
  static TriangleRecord Sprite(int16_t slot) {
    TriangleRecord t;
    XmsToHost(t.w.data(), game.xmsSprites, static_cast<uint32_t>(slot) * 16, 14);
    return t;
  }
  static void PutSprite(int16_t slot, const TriangleRecord& t) {
    XmsFromHost(game.xmsSprites, static_cast<uint32_t>(slot) * 16, t.w.data(), 14);
  }
  // True while layer 0 is all zero. After a clear this shows that a load drew no loading screen,
  // as the pictures contain no zero pixel.
  static bool ScreenBlank() {
    const uint8_t* screen = LayerPixels(0);
    for (int i = 0; i < kLayerBytes; ++i) {
      if (screen[i] != 0) return false;
    }
    return true;
  }

  static inline fs::path root, home;
  static inline GameState handles;
};

// Death statements print through stdout (the game's way out); the matcher reads stderr.
#define EXPECT_LOAD_FAILS(statement, line)     \
  EXPECT_EXIT(                                 \
      {                                        \
        dup2(2, 1);                            \
        statement;                             \
        std::exit(0);                          \
      },                                       \
      testing::ExitedWithCode(1), line)

TEST_F(LevelLoader, StartUpLoadShowsTheLoadingScreenAndLeavesTheTemporaryFiles) {
  LoadLevelPart(1, 1);
  // The loading picture at (32, 0) and the three centred lines, nothing else.
  ClearLayer(13);
  // The expected screen is put together on layer 13 from the same picture and text calls, then
  // compared with layer 0 over the whole layer, so a stray pixel anywhere fails.
  ASSERT_EQ(LoadImage(13, 32, 0, "DATA\\LOADS\\l0.bsv", nullptr), 0);
  PrintText(13, "Loading level 1 ...", kCentreText, 150, 111);
  PrintText(13, "Author: The brask project", kCentreText, 170, 45);
  PrintText(13, "E-mail: ", kCentreText, 190, 206);
  EXPECT_EQ(0, std::memcmp(LayerPixels(0), LayerPixels(13), kLayerBytes));

  // Nothing was saved before the load: the only state is that of the part entered, as its files hold it.
  EXPECT_EQ(TempFiles(), (std::set<std::string>{"sprv1_1.dat", "sprt1_1.dat"}));
  // Right after the first load the temporary files must equal the level's own, byte for byte,
  // which also ties the game's line format to the level compiler's.
  EXPECT_EQ(ReadText(root / "DATA/TEMP/sprv1_1.dat"), ReadText(root / "DATA/LEVELS/LEVEL1/sprv1_1.dat"));
  EXPECT_EQ(ReadText(root / "DATA/TEMP/sprt1_1.dat"), ReadText(root / "DATA/LEVELS/LEVEL1/sprt1_1.dat"));
  EXPECT_EQ(game.currentLevel, 1);
  EXPECT_EQ(game.currentPart, 1);
  EXPECT_EQ(game.partVisited[1], 1);
  EXPECT_EQ(game.horizonRow, 100);
  EXPECT_EQ(game.cameraY, 50);
}

TEST_F(LevelLoader, AnotherLevelHasItsOwnLoadingLineAndStart) {
  // Level 8 is a part of our own, started at map (1, 1): its line reads with the number after one blank.
  LoadLevelPart(8, 1);
  ClearLayer(13);
  ASSERT_EQ(LoadImage(13, 32, 0, "DATA\\LOADS\\l0.bsv", nullptr), 0);
  PrintText(13, "Loading level 8 ...", kCentreText, 150, 111);
  PrintText(13, "Author: The brask project", kCentreText, 170, 45);
  PrintText(13, "E-mail: ", kCentreText, 190, 206);
  EXPECT_EQ(0, std::memcmp(LayerPixels(0), LayerPixels(13), kLayerBytes));
  // The map header written by WriteSmallPart starts at row 1, column 1, which puts the camera at
  // 100 on both axes.
  EXPECT_EQ(game.cameraX, 100);
  EXPECT_EQ(game.cameraZ, 100);
}

TEST_F(LevelLoader, ComingBackToAPartReadsItsTemporaryFilesWithoutALoadingScreen) {
  LoadLevelPart(1, 1);
  const TriangleRecord first = Sprite(1);
  TriangleRecord taken = first;
  taken.w[6] = -2;  // the first sprite taken before the player leaves
  PutSprite(1, taken);
  game.cameraX = 1234;
  game.cameraZ = 567;
  game.cameraYaw = 90;
  // The first load has drawn its loading screen, so layer 0 is cleared to let the later checks see
  // whether another one appears.
  ClearLayer(0);

  LoadLevelPart(1, 2);
  EXPECT_TRUE(ScreenBlank());
  EXPECT_EQ(game.currentPart, 2);
  EXPECT_EQ(TempFiles(), (std::set<std::string>{"sprv1_1.dat", "sprt1_1.dat", "sprv1_2.dat", "sprt1_2.dat"}));
  // Leaving part 1 writes its sprites out again; the -2 put into the block makes the temporary
  // file differ from the level's own.
  EXPECT_NE(ReadText(root / "DATA/TEMP/sprt1_1.dat"), ReadText(root / "DATA/LEVELS/LEVEL1/sprt1_1.dat"));

  LoadLevelPart(1, 1);
  EXPECT_TRUE(ScreenBlank());
  // The changed sprite must have come from DATA/TEMP, since the level's file still holds the first
  // value. The camera likewise returns to where it stood on leaving, not to the map's start.
  EXPECT_EQ(Sprite(1), taken);
  EXPECT_EQ(game.cameraX, 1234);
  EXPECT_EQ(game.cameraZ, 567);
  EXPECT_EQ(game.cameraYaw, 90);
  EXPECT_EQ(game.partVisited[1], 1);
  EXPECT_EQ(game.partVisited[2], 1);
}

TEST_F(LevelLoader, AnotherLevelClearsTheVisitsAndLevelOneStartsAfresh) {
  LoadLevelPart(1, 1);
  const TriangleRecord first = Sprite(1);
  TriangleRecord taken = first;
  taken.w[6] = -2;
  PutSprite(1, taken);
  LoadLevelPart(1, 2);
  LoadLevelPart(2, 1);
  // Entering level 2 drops the visits to parts 1 and 2 of level 1; the single mark left belongs to
  // part 1 of the new level.
  for (int p = 1; p <= kMaxParts; ++p) EXPECT_EQ(game.partVisited[p], p == 1 ? 1 : 0) << p;
  EXPECT_EQ(game.currentLevel, 2);

  // A temporary file with the -2 was written when part 1 was left, but the visit marks have been
  // cleared, so this counts as a first entry and reads the level's own sprites.
  LoadLevelPart(1, 1);
  EXPECT_EQ(Sprite(1), first);   // level 1's own sprt file, not the state left in DATA\TEMP
  EXPECT_EQ(game.currentLevel, 1);
  EXPECT_EQ(game.partVisited[1], 1);
  EXPECT_EQ(game.partVisited[2], 0);
}

TEST_F(LevelLoader, APartWithoutSpritesWritesFilesOfTheSingleLineZero) {
  LoadLevelPart(8, 1);
  EXPECT_EQ(ReadText(root / "DATA/TEMP/sprv8_1.dat"), "0\r\n");
  EXPECT_EQ(ReadText(root / "DATA/TEMP/sprt8_1.dat"), "0\r\n");
  LoadLevelPart(8, 2);
  // The count comes first and then one line per record, with no blanks: three vertices give a 3
  // and three equal lines.
  EXPECT_EQ(ReadText(root / "DATA/TEMP/sprv8_2.dat"), "3\r\n150,0,150\r\n150,0,150\r\n150,0,150\r\n");
  EXPECT_EQ(ReadText(root / "DATA/TEMP/sprt8_2.dat"), "1\r\n0,0,0,2,2,0,301\r\n");
  EXPECT_EQ(game.floorColour, 229);
  EXPECT_EQ(game.mapRows, 3);
  EXPECT_EQ(game.levelMap[2][2], 0);
  EXPECT_EQ(game.levelMap[3][3], 1);
}

TEST_F(LevelLoader, MissingFilesAndPartNumbersEndWithTheirLine) {
  // Four backslashes in the source are two in the pattern, which match one in the output.
  EXPECT_LOAD_FAILS(LoadLevelPart(7, 1), "DATA\\\\LEVELS\\\\LEVEL7\\\\ver7_1.dat: File not found");
  // The number is checked before the file is looked for: ver1_0.dat does not exist either, yet the
  // line speaks of the part number.
  EXPECT_LOAD_FAILS(LoadLevelPart(1, 0), "ver1_0.dat: Part number outside 1..20");
  EXPECT_LOAD_FAILS(LoadLevelPart(1, 21), "ver1_21.dat: Part number outside 1..20");
  EXPECT_LOAD_FAILS(LoadLevelPart(1, -3), "Part number outside 1..20");
  // A part visited whose state file has gone.
  EXPECT_LOAD_FAILS(
      {
        LoadLevelPart(1, 1);
        LoadLevelPart(1, 2);
        fs::remove(root / "DATA/TEMP/sprt1_1.dat");
        LoadLevelPart(1, 1);
      },
      "DATA\\\\TEMP\\\\sprt1_1.dat: File not found");
}

TEST_F(LevelLoader, APictureThatDoesNotLoadEndsWithItsNameAndTheKitsText) {
  struct Case {
    const char* what;
    std::vector<const char*> files;   // removed (or spoiled) in a copy of the tree
    // True overwrites the files with text that is no picture; false removes them. The two lead to
    // different kit messages.
    bool spoil;
    const char* line;
  };
  const Case cases[] = {
      {"loading picture", {"LOADS/l0.bsv", "LOADS/l1.bsv", "LOADS/l2.bsv", "LOADS/l3.bsv", "LOADS/l4.bsv"}, false,
       "DATA\\\\LOADS\\\\l[0-4]\\.bsv: Unable to open file\n"},
      {"background", {"BACKGR/b1_2.bsv"}, false, "^DATA\\\\BACKGR\\\\b1_2\\.bsv: Unable to open file\n$"},
      {"sprite sheet", {"SPRITES/enemy3.bsv"}, false, "^DATA\\\\SPRITES\\\\enemy3\\.bsv: Unable to open file\n$"},
      {"texture", {"TEXTURES/brick1.bsv"}, true, "^DATA\\\\TEXTURES\\\\brick1\\.bsv: Unknown or bad file format\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on its own copy, numbered by its place in the table. Files removed in the
    // shared tree would stay gone for the tests that follow, as a child process does not undo
    // changes on disk.
    const fs::path copy = root.string() + "_" + std::to_string(&c - cases);
    fs::remove_all(copy);
    fs::copy(root, copy, fs::copy_options::recursive);
    for (const char* f : c.files) {
      if (c.spoil) WriteText(copy / "DATA" / f, "not a picture");
      else fs::remove(copy / "DATA" / f);
    }
    // The change of directory happens inside the child, so the parent stays in the shared tree.
    // Where a pattern is anchored at both ends, the failure line has to be the whole output.
    EXPECT_LOAD_FAILS(
        {
          fs::current_path(copy);
          LoadLevelPart(1, 1);
        },
        c.line);
    fs::remove_all(copy);
  }
}

TEST_F(LevelLoader, CountsBeyondTheBlocksEndAtTheFirstRecordThatDoesNotFit) {
  struct Case {
    LevelFileKind kind;
    // Used twice: 2560 door vertices must stop at record 2560, and 2559 must load, which pins the
    // limit from both sides.
    int count;   // one more than the block holds
    const char* line;
  };
  const Case cases[] = {
      {kVerFile, 4096, "ver9_1.dat: Record 4096 does not fit"},
      {kTriFile, 8192, "tri9_2.dat: Record 8192 does not fit"},
      {kSpvFile, 2560, "spv9_3.dat: Record 2560 does not fit"},
      {kSptFile, 1280, "spt9_4.dat: Record 1280 does not fit"},
      {kSprvFile, 2560, "sprv9_5.dat: Record 2560 does not fit"},
      {kSprtFile, 1280, "sprt9_6.dat: Record 1280 does not fit"},
  };
  int16_t part = 0;
  for (const Case& c : cases) {
    // A part number for each case keeps the oversized files apart, so a case starts from a small
    // valid part and changes only the file under test.
    ++part;
    SCOPED_TRACE(kLevelFileStems[c.kind]);
    const fs::path data = root / "DATA";
    WriteSmallPart(data, 9, part, 3, 1);
    const fs::path file = data / LevelFileRelativePath(c.kind, 9, part);
    const bool vertices = c.kind == kVerFile || c.kind == kSpvFile || c.kind == kSprvFile;
    if (vertices) {
      WriteText(file, FormatVertexFile(std::vector<VertexRecord>(static_cast<size_t>(c.count), VertexRecord{1, 2, 3})));
    } else {
      WriteText(file, FormatTriangleFile(std::vector<TriangleRecord>(static_cast<size_t>(c.count),
                                                                     TriangleRecord{{0, 0, 0, 0, 0, 0, 11}})));
    }
    if (c.kind == kSptFile) {   // door triangles need door vertices to name
      // WriteSmallPart leaves this file without vertices, so corner 0 of the triangles would be
      // refused before the block could fill up.
      WriteText(data / LevelFileRelativePath(kSpvFile, 9, part), FormatVertexFile({{0, 0, 0}}));
    }
    EXPECT_LOAD_FAILS(LoadLevelPart(9, part), c.line);
    // One record fewer fits.
    if (vertices) {
      WriteText(file,
                FormatVertexFile(std::vector<VertexRecord>(static_cast<size_t>(c.count - 1), VertexRecord{1, 2, 3})));
    } else {
      WriteText(file, FormatTriangleFile(std::vector<TriangleRecord>(static_cast<size_t>(c.count - 1),
                                                                     TriangleRecord{{0, 0, 0, 0, 0, 0, 11}})));
    }
    // The good load runs in a child as well, so a wrongly refused record ends that child and not
    // the test program. Status 0 is the check; the empty pattern matches whatever was printed.
    EXPECT_EXIT(
        {
          LoadLevelPart(9, part);
          std::exit(0);
        },
        testing::ExitedWithCode(0), "");
  }
}

}  // namespace
