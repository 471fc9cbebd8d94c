// The credits: the table as it is read (the end row, cut and padded texts, style words, the national
// letter of row 31), which rows a frame draws and how, and how RunCredits ends and starts again.
#include <cstring>
#include <set>

#include "launcher_fixture.h"

namespace {

using LauncherCredits = LauncherTest;

std::string Trimmed(const std::string& t) {
  const size_t a = t.find_first_not_of(' ');
  return a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The colours of a 13x13 texture's first 64 pixels: what a textured glyph can show.
std::set<uint8_t> TextureColours(std::vector<uint16_t>& block) {
  const std::span<uint8_t> b = BlockBytes(block);
  return std::set<uint8_t>(b.begin() + 4, b.begin() + 68);
}

bool SameLayers(int16_t a, int16_t b) { return std::memcmp(LayerPixels(a), LayerPixels(b), kLayerBytes) == 0; }

TEST_F(LauncherCredits, StyleWordsGiveTheirStylesAndAnythingElseIsPlain) {
  const struct {
    const char* word;
    int16_t style;
  } cases[] = {{"tt", 32}, {"ti", 36}, {"bb", 2}, {"tu", 40}, {"uu", 8}, {"ii", 4}, {"nn", 0},
               {"TT", 0},  {"t", 0},   {"tti", 0}, {"it", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(CreditsStyle(c.word), c.style) << c.word;
}

TEST_F(LauncherCredits, TheTableIsReadToItsEndRowWhichIsStoredButNotCounted) {
  EXPECT_EQ(launcher.creditsRowCount, 51);
  EXPECT_EQ(Trimmed(launcher.creditsTable[52].text), "xxx");
  int spacing = 0;
  for (int i = 1; i <= 52; ++i) {
    EXPECT_EQ(launcher.creditsTable[i].text.size(), 35u) << "row " << i;
    if (i <= 51) spacing += launcher.creditsTable[i].spacing;
  }
  EXPECT_EQ(spacing, 100);  // the text is 1000 pixels tall
  // The quoted rows, with their colours, styles, spacings and textures.
  const CreditsRow& first = launcher.creditsTable[1];
  EXPECT_EQ(Trimmed(first.text), "Programing:");
  EXPECT_EQ(first.colour, 50);
  EXPECT_EQ(first.style, 32);
  EXPECT_EQ(first.spacing, 0);
  EXPECT_EQ(first.texture, 2);
  EXPECT_EQ(Trimmed(launcher.creditsTable[10].text), "Various authors who I don't know");
  EXPECT_EQ(Trimmed(launcher.creditsTable[11].text), "***  Thanks to You all  ***");
  EXPECT_EQ(Trimmed(launcher.creditsTable[27].text), std::string(20, '*'));
  EXPECT_EQ(launcher.creditsTable[27].spacing, 5);
  EXPECT_EQ(Trimmed(launcher.creditsTable[37].text), "for his game kit library");
  EXPECT_EQ(Trimmed(launcher.creditsTable[45].text), "ideas about 3D programing");
  EXPECT_EQ(launcher.creditsTable[15].text.find_last_not_of(' '), 34u);  // a full 35-character line
  // The 43-underscore separators are kept cut to 35, bold, in colour 67.
  for (int i : {3, 6, 12, 16, 19, 22, 38, 42, 46}) {
    EXPECT_EQ(launcher.creditsTable[i].text, std::string(35, '_')) << "row " << i;
    EXPECT_EQ(launcher.creditsTable[i].style, 2);
    EXPECT_EQ(launcher.creditsTable[i].colour, 67);
    EXPECT_EQ(launcher.creditsTable[i].texture, 0);
  }
}

TEST_F(LauncherCredits, RowThirtyOneGetsTheNationalGlyphAsItsThirteenthLetter) {
  const std::string& t = launcher.creditsTable[31].text;
  EXPECT_EQ(static_cast<uint8_t>(t[12]), 152);
  EXPECT_EQ(Trimmed(t).size(), 20u);
  for (size_t i = 0; i < t.size(); ++i) {
    if (i != 12) {
      EXPECT_LT(static_cast<uint8_t>(t[i]), 128) << "only the 13th letter is national";
    }
  }
  // Glyph 152 is that letter: an s with a caron over it.
  const uint8_t* font = KitFont();
  const uint8_t* s = font + 's' * 8;
  const uint8_t* national = font + 152 * 8;
  EXPECT_EQ(s[0] | s[1], 0);
  EXPECT_NE(national[0] | national[1], 0);
  EXPECT_EQ(0, std::memcmp(s + 2, national + 2, 6));
}

TEST_F(LauncherCredits, ReadingCutsPadsAndRewritesEveryRowThatMatchesRowThirtyOne) {
  const CreditsSource table[] = {
      {"An overlong line that goes well past thirty-five characters", 50, "tt", 0, 2},
      {"  Tested in Kosice, SK  ", 50, "ti", 1, 1},
      {"misspelt", 51, "tj", 1, 0},
      {"xxx", 50, "tt", 2, 2},
      {"after the end", 50, "tt", 2, 2},
  };
  ReadCreditsTable(table);
  EXPECT_EQ(launcher.creditsRowCount, 3);
  EXPECT_EQ(launcher.creditsTable[1].text, std::string(table[0].text).substr(0, 35));
  EXPECT_EQ(static_cast<uint8_t>(launcher.creditsTable[2].text[12]), 152);  // the field's 13th character
  EXPECT_EQ(launcher.creditsTable[3].text, "misspelt" + std::string(27, ' '));
  EXPECT_EQ(launcher.creditsTable[3].style, 0);
  // A table that never ends stops at the 60 rows the launcher has.
  std::vector<CreditsSource> endless(70, CreditsSource{"row", 50, "tt", 1, 0});
  ReadCreditsTable(endless);
  EXPECT_EQ(launcher.creditsRowCount, 60);
}

TEST_F(LauncherCredits, TheFirstFrameShowsOnlyRowOneAtTheBottomWithItsShadow) {
  DrawCreditsFrame(179);
  // The same picture drawn by hand: "Programing:" is 88 pixels wide, so it starts at x 116.
  CopyLayer(5, 3);
  SetTextTexture(BlockBytes(launcher.textureD2));
  PrintTextStyled(3, "Programing:", 131, 186, 0, 2);
  PrintTextStyled(3, "Programing:", 116, 179, 50, 32);
  EXPECT_TRUE(SameLayers(1, 3));
  // Nothing above the line, and the line in the gold texture.
  EXPECT_EQ(0, std::memcmp(LayerPixels(1), LayerPixels(5), 179 * kLayerWidth));
  const std::set<uint8_t> gold = TextureColours(launcher.textureD2);
  int textured = 0;
  for (int y = 179; y < 186; ++y) {
    for (int x = 116; x < 206; ++x) {
      if (Pixel(1, x, y) != Pixel(5, x, y) && Pixel(1, x, y) != 0) {
        EXPECT_TRUE(gold.count(Pixel(1, x, y))) << "x " << x << " y " << y;
        ++textured;
      }
    }
  }
  EXPECT_GT(textured, 10);
}

TEST_F(LauncherCredits, RowsAtMinusTenAndOneEightyAreLeftOutMinusNineAndOneSeventyNineDrawn) {
  const CreditsSource table[] = {{"WWWW", 50, "nn", 0, 0}, {"xxx", 50, "tt", 2, 2}};
  ReadCreditsTable(table);
  for (const int16_t y : {int16_t{-10}, int16_t{180}}) {
    DrawCreditsFrame(y);
    EXPECT_TRUE(SameLayers(1, 5)) << "y " << y;
  }
  for (const int16_t y : {int16_t{-9}, int16_t{179}}) {
    DrawCreditsFrame(y);
    EXPECT_FALSE(SameLayers(1, 5)) << "y " << y;  // at -9 only the shadow's lower rows are on screen
  }
}

TEST_F(LauncherCredits, SeparatorsAreMeasuredPlainAtTwoEightyAndDrawnBoldFromXTwenty) {
  // Row 3 is the first separator, 30 pixels below row 1: at scroll 70 it stands at y 100.
  DrawCreditsFrame(70);
  const int y = 100 + 7;  // the underscore's row of the glyph
  EXPECT_NE(Pixel(1, 19, y), 67);
  EXPECT_EQ(Pixel(1, 20, y), 67);
  EXPECT_EQ(Pixel(1, 300, y), 67);  // past the plain width: bold advances 9 a letter
  EXPECT_EQ(Pixel(1, 319, y), 67);  // and runs off the right edge
  EXPECT_EQ(Pixel(1, 40, y + 7), 0);  // the black shadow, 15 right and 7 down
}

TEST_F(LauncherCredits, ARowsTextureIsTakenEvenWhenTheRowIsNotSeen) {
  const CreditsSource table[] = {{"AAAA", 50, "tt", 0, 1}, {"BBBB", 50, "tt", 10, 0}, {"xxx", 50, "tt", 2, 2}};
  ReadCreditsTable(table);
  SetTextTexture(BlockBytes(launcher.textureD2));
  DrawCreditsFrame(-50);  // AAAA at -50 is not drawn, BBBB at 50 is, in AAAA's texture
  CopyLayer(5, 3);
  SetTextTexture(BlockBytes(launcher.textureTex8));
  PrintTextStyled(3, "BBBB", 159, 57, 0, 2);
  PrintTextStyled(3, "BBBB", 144, 50, 50, 32);
  EXPECT_TRUE(SameLayers(1, 3));
}

// The frame whose InKey sees the key: each frame ends on its InKey after four retraces.
int64_t FrameEndMs(int frame) { return static_cast<int64_t>(frame) * 4 * 1000 / 70; }

TEST_F(LauncherCredits, ShiftAloneAndFunctionKeysGoOnAnArrowEndsTheCredits) {
  Start("100ms down LShift\n400ms up LShift\n500ms down F1\n700ms up F1\n1000ms down Up\n1100ms up Up\n");
  RunCredits();
  // It came back, so a key with a character ended it: the arrow, some fifteen frames in (the wait for
  // F1's release holds the credits for a while). Shift would have ended it by frame 7, F1 at frame 9.
  EXPECT_LT(launcher.creditsScroll, 180 - 9);
  EXPECT_GE(launcher.creditsScroll, 180 - 19);
  EXPECT_EQ(launcher.creditsRunning, 0);
}

TEST_F(LauncherCredits, OneCycleIsTwelveHundredElevenFrames) {
  struct Case {
    int frame;       // the frame whose InKey sees the key
    int16_t scroll;  // the scroll it ends with
  };
  for (const Case c : {Case{1210, -1030}, Case{1211, 180}}) {
    const int64_t at = FrameEndMs(c.frame) - 20;
    Start(std::to_string(at) + "ms down Space\n" + std::to_string(at + 30) + "ms up Space\n");
    RunCredits();
    EXPECT_EQ(launcher.creditsScroll, c.scroll) << "frame " << c.frame;
  }
  // After the text has gone the screen is only the tiles.
  DrawCreditsFrame(-1030);
  EXPECT_TRUE(SameLayers(1, 5));
}

}  // namespace
