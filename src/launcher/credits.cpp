// The credits: PrepareCredits (palette, text textures, the tiled background, the solid layer of the menu,
// the table) and RunCredits (the lines scrolling up over the tiles until a key with a character).
#include <algorithm>
#include <cstring>

#include "launcher/launcher.h"
#include "media/media.h"
#include "platform/harness.h"
#include "platform/kit.h"

namespace {

constexpr int16_t kMixRate = 22050;
constexpr int16_t kNationalGlyph = 152;
// Row 31 as the table writes it; its 13th letter is drawn with the font's national glyph.
constexpr const char* kNationalRowText = "Tested in Kosice, SK";
constexpr size_t kNationalLetter = 12;

struct StyleWord {
  const char* word;
  int16_t style;
};
constexpr StyleWord kStyleWords[] = {
    {"tt", 32}, {"ti", 36}, {"bb", 2}, {"tu", 40}, {"uu", 8}, {"ii", 4}, {"nn", 0},
};

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void LoadPicture(const char* fileName) {
  int16_t w = 0, h = 0;
  if (LoadImage(2, 0, 0, fileName, launcher.palette.data(), &w, &h) != 0) LauncherExitWithError();
}

}  // namespace

int16_t CreditsStyle(const std::string& word) {
  for (const StyleWord& s : kStyleWords) {
    if (word == s.word) return s.style;
  }
  return 0;
}

void ReadCreditsTable(std::span<const CreditsSource> table) {
  launcher.creditsRowCount = 0;
  bool ended = false;
  // The table must end with "xxx" within the 60 rows; a row beyond them is never stored.
  for (const CreditsSource& source : table) {
    if (launcher.creditsRowCount == kCreditsRows) break;
    ++launcher.creditsRowCount;
    CreditsRow& row = launcher.creditsTable[static_cast<size_t>(launcher.creditsRowCount)];
    row.text = source.text;
    row.text.resize(kCreditsTextLength, ' ');
    row.colour = source.colour;
    row.style = CreditsStyle(source.styleWord);
    row.spacing = source.spacing;
    row.texture = source.texture;
    const std::string trimmed = Trim(row.text);
    if (trimmed == kNationalRowText) row.text[kNationalLetter] = static_cast<char>(kNationalGlyph);
    if (trimmed == "xxx") {
      ended = true;
      break;
    }
  }
  if (ended) --launcher.creditsRowCount;  // the "xxx" row is stored, not counted
}

void PrepareCredits() {
  // 1-2. The launcher's palette on screen, the screen and the work layer cleared.
  LoadBsaveData("DATA\\mainpal.dat", launcher.palette);
  SetPalette(launcher.palette.data());
  ClearLayer(0);
  ClearLayer(1);

  // 3-5. The two text textures and the background tile, laid five across and three down.
  LoadPicture("DATA\\TEXTURES\\d2.bsv");
  GetBlock(2, 1, 1, 13, 13, BlockBytes(launcher.textureD2));
  LoadPicture("DATA\\TEXTURES\\h1.bsv");
  GetBlock(2, 0, 0, 63, 63, BlockBytes(launcher.tileH1));
  for (int16_t x = 0; x <= 256; x = static_cast<int16_t>(x + 64)) {
    for (int16_t y = 0; y <= 128; y = static_cast<int16_t>(y + 64)) PutBlockFast(5, x, y, BlockBytes(launcher.tileH1));
  }
  LoadPicture("DATA\\TEXTURES\\tex8.bsv");
  GetBlock(2, 1, 1, 13, 13, BlockBytes(launcher.textureTex8));

  // 6. The solid colour the menu cuts its highlight square from.
  ClearLayer(4);
  FillBox(4, 0, 0, 319, 199, 208);

  // 7-9. The menu starts at NEW GAME; the table.
  launcher.menuItem = 1;
  ReadCreditsTable(CreditsSourceTable());
}

void DrawCreditsFrame(int16_t scroll) {
  CopyLayer(5, 1);
  int16_t y = scroll;
  for (int16_t i = 1; i <= launcher.creditsRowCount; ++i) {
    const CreditsRow& row = launcher.creditsTable[static_cast<size_t>(i)];
    y = static_cast<int16_t>(y + 10 * row.spacing);
    // A row's texture is taken as it is passed, whether it is seen or not.
    if (row.texture == 1) SetTextTexture(BlockBytes(launcher.textureTex8));
    if (row.texture == 2) SetTextTexture(BlockBytes(launcher.textureD2));
    if (y > -10 && y < 180) {
      const std::string t = Trim(row.text);
      const auto cx = static_cast<int16_t>((320 - TextWidth(t)) / 2);
      PrintTextStyled(1, t, static_cast<int16_t>(cx + 15), static_cast<int16_t>(y + 7), 0, kStyleBold);
      PrintTextStyled(1, t, cx, y, row.colour, row.style);
    }
  }
}

void RunCredits() {
  int32_t spacings = 0;
  for (int16_t i = 1; i <= launcher.creditsRowCount; ++i) {
    spacings += launcher.creditsTable[static_cast<size_t>(i)].spacing;
  }
  const int32_t total = 10 * spacings;
  launcher.creditsScroll = 180;
  launcher.creditsRunning = 1;
  for (;;) {
    HarnessFrameStart();
    launcher.creditsScroll = static_cast<int16_t>(launcher.creditsScroll - 1);
    DrawCreditsFrame(launcher.creditsScroll);
    CopyLayer(1, 0);
    WaitRetrace(4);
    // After the last line has left the top the text starts again from the bottom.
    if (launcher.creditsScroll < -total - 30) launcher.creditsScroll = 180;
    const std::string key = InKey();
    if (LauncherFrameEnd()) LauncherEnd();
    if (!key.empty()) break;
  }
  launcher.creditsRunning = 0;
  if (launcher.launcherSoundOn == 1) PlaySound(2, 1, kMixRate, 0);
  SetTextTexture(BlockBytes(launcher.textureD2));
  WaitRetrace(5);
}
