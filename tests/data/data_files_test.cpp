// Every file the game and the launcher open, read back from the generated tree with the kit's own readers:
// screen pictures into whole layers, block pictures at their positions, every rectangle the renderer and
// the status bar cut, the sounds of the sound table, the palette and the two animations.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data_tree_fixture.h"
#include "media/media.h"
#include "platform/kit.h"

namespace {

using data_test::GeneratedTreeTest;

// Loads generated pictures, palette, sounds and animations through the kit and checks what comes
// back against the positions, sizes and colours that the programs count on. Picture tests go
// through Load into a kit layer and then read palette indexes with GetPixel or LayerPixels, index
// 0 counting as transparent. Layers belong to the kit and not to a test, so a test loads what it
// reads before looking at it. The rectangles of Cut include both corners and are shared by the two
// sheet tests, which rely on LoadSheets having put the sheets into layers 7 to 11.
struct Cut {
  int layer;  // 7..11 as the game loads the sheets
  int x1, y1, x2, y2;
  const char* what;
};

// Every rectangle cut from the sheets: the static pictures, the barrel, the three enemies, the status bar.
const Cut kCuts[] = {
    {10, 0, 0, 31, 64, "50-53"},       {10, 32, 0, 55, 48, "54-57"},     {10, 190, 0, 230, 56, "60"},
    {10, 20, 100, 84, 164, "61"},      {11, 60, 0, 100, 72, "62"},       {10, 0, 100, 16, 164, "63"},
    {11, 20, 0, 52, 72, "64"},         {10, 90, 100, 120, 164, "65"},    {10, 140, 0, 180, 72, "66"},
    {10, 170, 100, 194, 132, "67"},    {10, 130, 100, 162, 140, "68"},   {10, 56, 0, 88, 40, "69"},
    {11, 60, 100, 92, 124, "301"},     {11, 60, 150, 76, 166, "302"},    {11, 100, 140, 124, 172, "303"},
    {11, 60, 170, 92, 186, "304"},     {11, 100, 100, 116, 108, "305"},  {11, 100, 110, 156, 134, "306"},
    {11, 100, 40, 163, 56, "307"},     {11, 260, 60, 316, 76, "308"},    {11, 100, 180, 116, 196, "309"},
    {11, 120, 180, 136, 196, "310"},   {11, 140, 180, 156, 196, "311"},  {11, 110, 0, 134, 32, "300 s10"},
    {11, 150, 0, 190, 40, "300 s8"},   {11, 200, 0, 256, 56, "300 s5"},  {11, 260, 0, 319, 56, "300 s2"},
    {11, 260, 141, 319, 199, "tile"},  {11, 170, 120, 194, 152, "face1"}, {11, 130, 140, 154, 172, "face2"},
    {11, 170, 160, 194, 192, "face3"}, {11, 200, 60, 224, 92, "face4"},  {11, 230, 60, 254, 92, "face5"},
    // Enemies: the rows common to the three sheets, then each sheet's own.
    {7, 0, 0, 48, 56, "321 s1"},       {8, 0, 0, 48, 56, "322 s1"},      {9, 0, 0, 48, 56, "323 s1"},
    {7, 50, 0, 90, 56, "321 s3"},      {8, 50, 0, 90, 56, "322 s3"},     {9, 50, 0, 90, 56, "323 s3"},
    {7, 100, 0, 140, 56, "321 s5"},    {8, 100, 0, 132, 56, "322 s5"},   {9, 100, 0, 140, 56, "323 s5"},
    {7, 150, 0, 190, 56, "321 s7"},    {8, 150, 0, 190, 56, "322 s7"},   {9, 150, 0, 190, 56, "323 s7"},
    {7, 200, 0, 232, 56, "321 s9"},    {8, 200, 0, 232, 56, "322 s9"},   {9, 200, 0, 232, 56, "323 s9"},
    {7, 240, 0, 272, 56, "321 s11"},   {8, 240, 0, 272, 56, "322 s11"},  {9, 240, 0, 272, 56, "323 s11"},
    {7, 280, 0, 319, 56, "321 s14"},   {8, 280, 0, 319, 56, "322 s14"},  {9, 280, 0, 319, 56, "323 s14"},
    {7, 0, 100, 40, 156, "321 s16"},   {8, 0, 100, 40, 164, "322 s16"},  {9, 0, 100, 40, 156, "323 s16"},
    {7, 50, 92, 90, 148, "321 s18"},   {8, 50, 100, 90, 156, "322 s18"}, {9, 50, 92, 98, 148, "323 s18"},
    {7, 100, 84, 148, 140, "321 s20"}, {8, 100, 84, 148, 140, "322 s20"}, {9, 100, 92, 140, 148, "323 s20"},
    {7, 150, 76, 198, 132, "321 s22"}, {8, 150, 76, 198, 132, "322 s22"}, {9, 150, 84, 198, 140, "323 s22"},
    {7, 200, 68, 248, 124, "321 s24"}, {8, 200, 68, 248, 124, "322 s24"}, {9, 200, 68, 248, 124, "323 s24"},
};

// The palette goes into a scratch buffer of 256 x 3 bytes that is dropped on return, so the tests
// compare palette indexes and not colours. The result is LoadImage's own, with 0 taken as success;
// w and h stay null where a test has no use for the size.
int16_t Load(int16_t layer, int16_t x, int16_t y, const std::string& file, int16_t* w = nullptr,
             int16_t* h = nullptr) {
  std::vector<uint8_t> palette(768, 0);
  return LoadImage(layer, x, y, file, palette.data(), w, h);
}

// Decodes a picture without drawing it, for tests that need its width and height before placing
// it. The path has forward slashes because the standard stream opens it directly, not the kit. A
// file that cannot be opened reaches the decoder as zero bytes, and the decoder's reason is not
// passed on.
bool ReadPicture(const std::string& hostPath, Picture& p) {
  std::ifstream in(hostPath, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string reason;
  return DecodePicture(bytes, p, reason);
}

// The sheets into layers 7..11 as the level loader puts them.
void LoadSheets() {
  // The order sets the layer: index 0 goes to layer 7, so the enemies land in 7, 8 and 9 and the
  // two other sheets in 10 and 11, the numbers used in kCuts. Moving a name here would make the
  // rectangles look at the wrong sheet.
  const char* sheets[] = {"DATA\\SPRITES\\enemy1.bsv", "DATA\\SPRITES\\enemy2.bsv", "DATA\\SPRITES\\enemy3.bsv",
                          "DATA\\SPRITES\\spr1.bsv", "DATA\\SPRITES\\spr2.bsv"};
  for (int16_t i = 0; i < 5; ++i) {
    int16_t w = 0, h = 0;
    // ASSERT_EQ compiles only in a function returning void, and on failure it leaves this helper,
    // not the test that called it.
    ASSERT_EQ(Load(int16_t(7 + i), 0, 0, sheets[i], &w, &h), 0) << sheets[i];
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
  }
}

TEST_F(GeneratedTreeTest, SpriteSheetsLoadAsScreensAndEveryCutHoldsAPicture) {
  LoadSheets();
  for (const Cut& c : kCuts) {
    int drawn = 0;
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) drawn += GetPixel(int16_t(c.layer), int16_t(x), int16_t(y)) != 0;
    // Both corners belong to the cut, hence the + 1: the first one, (0, 0) to (31, 64), is 32 x 65
    // = 2080 pixels and needs more than 260 of them set.
    const int area = (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
    EXPECT_GT(drawn, area / 8) << c.what << " is (nearly) empty";
  }
}

TEST_F(GeneratedTreeTest, EnemiesStandOnTheBottomRowOfTheirPictures) {
  // The put scales the rectangle to the sprite's height, so the feet must reach the last row.
  LoadSheets();
  for (const Cut& c : kCuts) {
    // Layers 10 and 11 hold the static pictures and the status bar, which need not touch their
    // last row. For an enemy one set pixel in row y2 is enough.
    if (c.layer > 9) continue;
    int bottom = 0;
    for (int x = c.x1; x <= c.x2; ++x) bottom += GetPixel(int16_t(c.layer), int16_t(x), int16_t(c.y2)) != 0;
    EXPECT_GT(bottom, 0) << c.what;
  }
}

TEST_F(GeneratedTreeTest, BackgroundsAreWholeScreensWithoutTransparentPixels) {
  for (int level = 1; level <= 4; ++level)
    for (int half = 1; half <= 2; ++half) {
      const std::string file = "DATA\\BACKGR\\b" + std::to_string(level) + "_" + std::to_string(half) + ".bsv";
      int16_t w = 0, h = 0;
      // Half 1 goes to layer 4 and half 2 to layer 5. The size is checked before the pixel scan
      // because a smaller picture would leave part of the layer as it was.
      ASSERT_EQ(Load(int16_t(3 + half), 0, 0, file, &w, &h), 0) << file;
      EXPECT_EQ(w, 320);
      EXPECT_EQ(h, 200);
      // The layer is read as one run of 320 x 200 = 64000 bytes, row after row. A single zero byte
      // fails the file, since it would be a transparent spot in the sky.
      const uint8_t* p = LayerPixels(int16_t(3 + half));
      int zeros = 0;
      for (int i = 0; i < 64000; ++i) zeros += p[i] == 0;
      EXPECT_EQ(zeros, 0) << file;
    }
}

TEST_F(GeneratedTreeTest, PanoramasJoinWithoutASeam) {
  // Across both joins (half 1 to half 2 and back round) neighbouring columns differ no more than
  // columns inside a half do.
  for (int level = 1; level <= 4; ++level) {
    const std::string l = std::to_string(level);
    ASSERT_EQ(Load(4, 0, 0, "DATA\\BACKGR\\b" + l + "_1.bsv"), 0);
    ASSERT_EQ(Load(5, 0, 0, "DATA\\BACKGR\\b" + l + "_2.bsv"), 0);
    const uint8_t* a = LayerPixels(4);
    const uint8_t* b = LayerPixels(5);
    // Sums, over the 200 rows, how far the palette indexes of two columns lie apart. The columns
    // may come from different layers, which lets the same measure serve inside a half and across a
    // join.
    auto step = [](const uint8_t* left, int lx, const uint8_t* right, int rx) {
      int d = 0;
      for (int y = 0; y < 200; ++y) d += std::abs(int(left[y * 320 + lx]) - int(right[y * 320 + rx]));
      return d;
    };
    // The largest of ten neighbouring steps, columns 100 to 110 of the first half, is the
    // yardstick for both joins.
    int inside = 0;
    for (int x = 100; x < 110; ++x) inside = std::max(inside, step(a, x, a, x + 1));
    // A join may be twice as rough as the yardstick plus 200, which is one index per row. With
    // inside = 300 the limit is 800; in a flat stretch with inside = 0 it is still 200, so slight
    // dithering at the join passes.
    EXPECT_LE(step(a, 319, b, 0), inside * 2 + 200) << "level " << level << " middle join";
    EXPECT_LE(step(b, 319, a, 0), inside * 2 + 200) << "level " << level << " wrap join";
  }
}

// The size must be exactly 64 x 64, and the pixels are then counted in layer 2, which the next
// texture overwrites.
TEST_F(GeneratedTreeTest, TexturesAreBlocksWhoseTopLeft64IsTheTexture) {
  const char* names[] = {"stone1", "brick1", "metal1", "wood1", "tech1", "rock1", "panel1", "door1", "door2",
                         "grille1", "h1"};
  for (const char* n : names) {
    const std::string file = std::string("DATA\\TEXTURES\\") + n + ".bsv";
    int16_t w = 0, h = 0;
    ASSERT_EQ(Load(2, 0, 0, file, &w, &h), 0) << file;
    EXPECT_EQ(w, 64) << file;
    EXPECT_EQ(h, 64) << file;
    int holes = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) holes += GetPixel(2, int16_t(x), int16_t(y)) == 0;
    // The grille is the one texture here that must have holes: more than 1024 and fewer than 3072
    // of its 4096 pixels, so that it neither closes up nor vanishes.
    if (std::string(n) == "grille1") {
      EXPECT_GT(holes, 64 * 64 / 4) << "the grille is see-through";
      EXPECT_LT(holes, 64 * 64 * 3 / 4);
    } else {
      EXPECT_EQ(holes, 0) << file << " would show holes where it is drawn opaque";
    }
  }
}

TEST_F(GeneratedTreeTest, TexturesTileWithoutASeam) {
  // The doors and the grille of the previous test are left out: their edges are not required to
  // meet.
  for (const char* n : {"stone1", "brick1", "metal1", "wood1", "tech1", "rock1", "panel1", "h1"}) {
    ASSERT_EQ(Load(2, 0, 0, std::string("DATA\\TEXTURES\\") + n + ".bsv"), 0);
    // Sums the index differences of two columns over the 64 rows of whatever layer 2 holds, so the
    // texture must be loaded before the call. rowStep does the same for two rows.
    auto colStep = [](int x1, int x2) {
      int d = 0;
      for (int y = 0; y < 64; ++y) d += std::abs(GetPixel(2, int16_t(x1), int16_t(y)) - GetPixel(2, int16_t(x2), int16_t(y)));
      return d;
    };
    auto rowStep = [](int y1, int y2) {
      int d = 0;
      for (int x = 0; x < 64; ++x) d += std::abs(GetPixel(2, int16_t(x), int16_t(y1)) - GetPixel(2, int16_t(x), int16_t(y2)));
      return d;
    };
    // The roughest of the 63 neighbouring pairs inside the texture sets the limit, so a coarse
    // pattern such as brick is measured by its own contrast.
    int worstCol = 0, worstRow = 0;
    for (int i = 0; i < 63; ++i) {
      worstCol = std::max(worstCol, colStep(i, i + 1));
      worstRow = std::max(worstRow, rowStep(i, i + 1));
    }
    // Column 63 meets column 0 when the texture repeats. That step may exceed the roughest inner
    // one by an eighth: a worst step of 400 allows 450. The division drops fractions, so below 8
    // there is no extra room.
    EXPECT_LE(colStep(63, 0), worstCol + worstCol / 8) << n << " left and right edges do not meet";
    EXPECT_LE(rowStep(63, 0), worstRow + worstRow / 8) << n << " top and bottom edges do not meet";
  }
}

TEST_F(GeneratedTreeTest, LauncherPicturesHoldTheRegionsTheLauncherCuts) {
  struct Region {
    const char* file;
    int x1, y1, x2, y2;
  };
  // Corners are inclusive, and most regions start at (1, 1), so row 0 and column 0 of those
  // pictures are not looked at.
  const Region regions[] = {{"DATA\\TEXTURES\\d2.bsv", 1, 1, 13, 13},   {"DATA\\TEXTURES\\tex8.bsv", 1, 1, 13, 13},
                            {"DATA\\TEXTURES\\h1.bsv", 0, 0, 63, 63},   {"DATA\\TEXTURES\\b6.bsv", 1, 1, 63, 63},
                            {"DATA\\TEXTURES\\b7.bsv", 1, 1, 63, 63},   {"DATA\\TEXTURES\\b8.bsv", 1, 1, 63, 63}};
  for (const Region& r : regions) {
    ASSERT_EQ(Load(2, 0, 0, r.file), 0) << r.file;
    int drawn = 0;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) drawn += GetPixel(2, int16_t(x), int16_t(y)) != 0;
    // A region of 13 x 13 has 169 pixels and 169 / 10 gives 16, so at least 17 must be set. This
    // only rules out a blank region; the two text textures get a stricter check below.
    EXPECT_GT(drawn, (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1) / 10) << r.file;
  }
  // The text textures colour every glyph row: the 64 pixels read from the 13-wide block are all set.
  for (const char* f : {"DATA\\TEXTURES\\d2.bsv", "DATA\\TEXTURES\\tex8.bsv"}) {
    ASSERT_EQ(Load(2, 0, 0, f), 0);
    // Index i runs along rows of 13 starting at (1, 1): i = 12 is (13, 1), i = 13 is (1, 2) and i
    // = 63 is (12, 5). The check therefore covers four full rows and twelve pixels of the fifth.
    for (int i = 0; i < 64; ++i) EXPECT_NE(GetPixel(2, int16_t(1 + i % 13), int16_t(1 + i / 13)), 0) << f << " " << i;
  }
}

TEST_F(GeneratedTreeTest, WeaponPicturesFitAtTheirPositions) {
  struct Weapon {
    const char* file;
    int x, y;
  };
  // x and y are the screen position of the picture's top left corner. The limits below depend on
  // them: pistol1 at x = 110 may be at most 210 wide.
  const Weapon weapons[] = {{"pistol1", 110, 115}, {"pistols1", 133, 97}, {"pistol2", 110, 100},
                            {"riffle1", 100, 105}, {"riffles1", 143, 95}, {"riffles2", 138, 83},
                            {"riffle2", 20, 40},   {"riffle3", 30, 20},   {"riffle4", 10, 35},
                            {"machin1", 100, 115}, {"machins1", 114, 99}, {"machin2", 100, 115},
                            {"machins2", 116, 99}};
  for (const Weapon& wp : weapons) {
    Picture p;
    ASSERT_TRUE(ReadPicture(std::string("DATA/WEAPONS/") + wp.file + ".bsv", p)) << wp.file;
    EXPECT_LE(wp.x + p.width, 320) << wp.file;
    EXPECT_LE(wp.y + p.height, 200) << wp.file;
    // The layer is cleared before each weapon; otherwise pixels of the one before would count as
    // visible or as touching the edge.
    ClearLayer(12);
    ASSERT_EQ(Load(12, int16_t(wp.x), int16_t(wp.y), std::string("DATA\\WEAPONS\\") + wp.file + ".bsv"), 0);
    // Drawn on colour 0, and something visible above the status bar (rows 169 on are covered).
    int visible = 0;
    for (int y = 0; y < 169; ++y)
      for (int x = 0; x < 320; ++x) visible += GetPixel(12, int16_t(x), int16_t(y)) != 0;
    EXPECT_GT(visible, 40) << wp.file;
    // A picture cut off by its own top or left edge shows a straight line where the muzzle flash or gun
    // was clipped: those edges stay transparent.
    int edge = 0;
    // The corner pixel is counted in both loops, which does not matter because the sum has to be
    // 0.
    for (int x = wp.x; x < wp.x + p.width; ++x) edge += GetPixel(12, int16_t(x), int16_t(wp.y)) != 0;
    for (int y = wp.y; y < wp.y + p.height; ++y) edge += GetPixel(12, int16_t(wp.x), int16_t(y)) != 0;
    EXPECT_EQ(edge, 0) << wp.file << " is clipped at its top or left edge";
  }
}

TEST_F(GeneratedTreeTest, LoadingPicturesLeaveTheTextRowsFree) {
  for (int n = 0; n <= 4; ++n) {
    Picture p;
    ASSERT_TRUE(ReadPicture("DATA/LOADS/l" + std::to_string(n) + ".bsv", p));
    // The picture is placed at x = 32, so it may be at most 288 wide. It starts at row 0, so a
    // height of 150 fills rows 0 to 149 and stops just above the texts.
    EXPECT_LE(32 + p.width, 320);
    EXPECT_LE(p.height, 150) << "rows 150..199 carry the loading texts";
    // Decoding alone does not show that the kit can place the picture, so it is also loaded at
    // that position.
    ASSERT_EQ(Load(0, 32, 0, "DATA\\LOADS\\l" + std::to_string(n) + ".bsv"), 0);
  }
}

TEST_F(GeneratedTreeTest, PaletteHasTheColoursTheProgramsAskFor) {
  std::vector<uint8_t> pal(768);
  // 768 bytes are 256 entries of red, green and blue, and a shorter file fails here before entries
  // are read. The components are on the 0 to 63 scale of the VGA palette, not 0 to 255.
  ASSERT_EQ(LoadBsaveData("DATA\\mainpal.dat", pal), 768u);
  for (uint8_t v : pal) EXPECT_LE(v, 63);
  auto rgb = [&](int i) { return std::vector<int>{pal[size_t(3 * i)], pal[size_t(3 * i + 1)], pal[size_t(3 * i + 2)]}; };
  EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(15), (std::vector<int>{63, 63, 63}));
  // Texts printed by number must stand out from black (50 is drawn only with the credits' text textures).
  for (int i : {40, 45, 67, 110, 111, 187, 201, 206, 222}) {
    const auto c = rgb(i);
    // The three components together reach 189 at most, so 60 is a little under a third of full
    // white.
    EXPECT_GE(c[0] + c[1] + c[2], 60) << "colour " << i << " is too dark for text";
  }
  // NearestColour is given no palette, so the one just loaded has to be set before it is asked.
  SetPalette(pal.data());
  EXPECT_NE(NearestColour(40, 0, 0), 0) << "the save message would be black";
  // Nearest is not enough here: the entry found must be exactly (40, 0, 0), so the palette has to
  // contain that colour itself.
  EXPECT_EQ(rgb(NearestColour(40, 0, 0)), (std::vector<int>{40, 0, 0}));
  EXPECT_EQ(rgb(NearestColour(0, 10, 40)), (std::vector<int>{0, 10, 40}));
}

TEST_F(GeneratedTreeTest, EverySoundOfTheTableLoadsAndStaysInsideItsHeadroom) {
  // A second list of the names in slot order, kept apart from kSoundFiles; a sound added or moved
  // there has to be changed here as well. It counts from 0, so slot 1 is files[0].
  const char* files[31] = {"pistol", "shotgun", "gcook", "swpup", "itemup", "kldh", "scream", "srlaunch",
                           "doorcls", "tnmov", "stop", "logo", "deth2", "machine", "1", "boing", "1key", "2key",
                           "3key", "nlevel", "opdoor", "e1hit", "e2hit", "e3hit", "e1die", "e2die", "e3die",
                           "eattack", "eweap1", "eweap2", "hitme"};
  for (int slot = 1; slot <= 31; ++slot) {
    const std::string name = files[slot - 1];
    EXPECT_EQ(LoadSound(int16_t(slot), "DATA\\SFX\\" + name + ".wav"), 0) << name;
    std::ifstream in("DATA/SFX/" + name + ".wav", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first 44 bytes are taken as the WAV header and what follows as samples of one byte, so
    // at least 1001 samples are needed.
    ASSERT_GT(bytes.size(), 44u + 1000u) << name << " is too short to hear";
    int peak = 0;
    // Unsigned 8-bit samples rest at 128, and the peak is the largest distance from there to
    // either side. The upper limit of 64 keeps the bytes within 64 to 192, half of the full swing;
    // the lower one of 40 asks for a byte at or below 88, or at or above 168.
    for (size_t i = 44; i < bytes.size(); ++i) peak = std::max(peak, std::abs(int(bytes[i]) - 128));
    EXPECT_GE(peak, 40) << name << " is too quiet";
    EXPECT_LE(peak, 64) << name << " leaves no headroom for the other voices";
  }
}

TEST_F(GeneratedTreeTest, AnimationsPlayInTheKitAndInFfmpeg) {
  for (const char* f : {"logo", "3d"}) {
    EXPECT_EQ(PlayFLI(std::string("DATA\\FLIS\\") + f + ".fli", 1, 0, 0), 0) << f;
    // With -v error ffmpeg prints only errors, and 2>&1 brings them into the pipe; the decoded
    // frames go to the null output. The test needs ffmpeg on the path of the machine that runs it.
    const std::string cmd = std::string("ffmpeg -v error -i DATA/FLIS/") + f + ".fli -f null - 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // The pipe is read to its end first, so the exit status and the whole text are both known.
    // Both are checked because ffmpeg can report a damaged frame and still exit with 0.
    EXPECT_EQ(pclose(p), 0) << f << ": " << out;
    EXPECT_TRUE(out.empty()) << f << ": " << out;
  }
}

}  // namespace
