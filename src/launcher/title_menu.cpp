// The title menu: the textured title, three entries with their shadows, the pulsing and rotating
// highlight square behind the selected one and its picture beside it; arrows move, Enter or Space choose.
#include <cmath>

#include "launcher/launcher.h"
#include "media/media.h"
#include "platform/arith.h"
#include "platform/harness.h"
#include "platform/kit.h"

namespace {

constexpr int16_t kKeyEsc = 1;
constexpr int16_t kKeyEnter = 28;
constexpr int16_t kKeySpace = 57;
constexpr int16_t kKeyUp = 72;
constexpr int16_t kKeyDown = 80;
constexpr int16_t kMixRate = 22050;

struct MenuEntry {
  const char* text;  // eight characters, the trailing blanks included
  int16_t textY;
  int16_t shadowY;
  const char* picture;
  int16_t pictureY;
  float highlightBaseY;
};

constexpr MenuEntry kEntries[4] = {
    {},
    {"NEW GAME", 50, 57, "DATA\\TEXTURES\\b8.bsv", 20, 25.0f},
    {"CREDITS ", 80, 87, "DATA\\TEXTURES\\b7.bsv", 50, 55.0f},
    {"QUIT    ", 110, 117, "DATA\\TEXTURES\\b6.bsv", 80, 85.0f},
};

constexpr const char* kTitleMeasured = "R A V O V";  // places the title
constexpr const char* kTitleDrawn = "R  A  V  O  V";

void Click() {
  if (launcher.launcherSoundOn == 1) PlaySound(2, 1, kMixRate, 0);
}

// QUIT: the click, a pause, the scream, and 65 steps to pure red that nothing interrupts.
[[noreturn]] void Quit() {
  Click();
  WaitRetrace(10);
  if (launcher.launcherSoundOn == 1) PlaySound(3, 2, kMixRate, 0);
  for (int step = 0; step < 65; ++step) {
    FadeStepToColour(63, 0, 0);
    WaitRetrace(2);
  }
  LauncherEnd();
}

// The menu's reals: single-precision constants, the sum in extended precision, halves to even.
int16_t RoundExtended(long double v) {
  long double f = std::floor(v);
  const long double d = v - f;
  if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0.0L)) f += 1.0L;
  return static_cast<int16_t>(f);
}

}  // namespace

int16_t HighlightX(int16_t zoom) {
  return RoundExtended(static_cast<long double>(zoom - 50) * static_cast<long double>(0.3f) +
                       static_cast<long double>(65.0f));
}

int16_t HighlightY(int16_t zoom, int16_t baseY) {
  return RoundExtended(static_cast<long double>(zoom - 50) * static_cast<long double>(0.15f) +
                       static_cast<long double>(static_cast<float>(baseY)));
}

int16_t HighlightZoom(int16_t zoom) {
  return RoundExtended(static_cast<long double>(zoom) +
                       static_cast<long double>(zoom) * static_cast<long double>(0.05f));
}

void RunTitleMenu() {
  std::span<uint8_t> scratch = BlockBytes(launcher.tileH1);
  SetTextTexture(BlockBytes(launcher.textureD2));
  const auto itemX = static_cast<int16_t>((320 - TextWidth("NEW GAME")) / 2);
  const auto titleX = static_cast<int16_t>((320 - TextWidth(kTitleMeasured)) / 2);
  launcher.menuPictureItem = 0;
  launcher.menuAngle = 0;
  launcher.menuZoom = 100;
  launcher.menuZoomStep = -1;

  for (;;) {
    HarnessFrameStart();
    // 1-2. The pulse runs 99 .. 50 .. 100 and the turn goes on by four.
    launcher.menuZoom = static_cast<int16_t>(launcher.menuZoom + launcher.menuZoomStep);
    if (launcher.menuZoom == 100 || launcher.menuZoom == 50) {
      launcher.menuZoomStep = static_cast<int16_t>(-launcher.menuZoomStep);
    }
    launcher.menuAngle = static_cast<int16_t>((launcher.menuAngle + 4) % 256);

    // 3-4. Background, the title's shadow and the title.
    CopyLayer(5, 1);
    PrintText(1, kTitleDrawn, static_cast<int16_t>(titleX + 15), 17, 208);
    PrintTextStyled(1, kTitleDrawn, titleX, 10, 90, kStyleTextured);

    // 5. The highlight square, cut from the solid layer.
    const MenuEntry& selected = kEntries[launcher.menuItem];
    GetBlock(4, 1, 1, 63, 63, scratch);
    const int16_t hx = HighlightX(launcher.menuZoom);
    const int16_t hy = HighlightY(launcher.menuZoom, static_cast<int16_t>(selected.highlightBaseY));
    PutBlockRotoZoom(1, hx, hy, scratch, launcher.menuAngle, HighlightZoom(launcher.menuZoom));

    // 6-7. Shadows, then the entries; the selected one leans and takes the other colour.
    for (int16_t item = 1; item <= 3; ++item) {
      const bool chosen = item == launcher.menuItem;
      PrintTextStyled(1, kEntries[item].text, static_cast<int16_t>(itemX + 15), kEntries[item].shadowY, 208,
                      chosen ? kStyleItalic : 0);
    }
    for (int16_t item = 1; item <= 3; ++item) {
      const bool chosen = item == launcher.menuItem;
      PrintTextStyled(1, kEntries[item].text, itemX, kEntries[item].textY, chosen ? 45 : 42,
                      chosen ? kStyleTextured | kStyleItalic : kStyleTextured);
    }

    // 8-9. The picture of the selection, loaded only when the selection moved to it.
    if (launcher.menuItem != launcher.menuPictureItem) {
      int16_t w = 0, h = 0;
      if (LoadImage(2, 0, 0, kEntries[launcher.menuItem].picture, launcher.palette.data(), &w, &h) != 0) {
        LauncherExitWithError();
      }
      launcher.menuPictureItem = launcher.menuItem;
      ++launcher.menuPictureLoads;
    }
    GetBlock(2, 1, 1, 63, 63, scratch);
    PutBlockRotoZoom(1, 60, kEntries[launcher.menuItem].pictureY, scratch, launcher.menuAngle,
                     launcher.menuZoom);

    // 10-12. The wait, then the keys: both arrows held cancel out, with two clicks.
    WaitRetrace(7);
    if (KeyDown(kKeyDown) != 0) {
      launcher.menuItem = static_cast<int16_t>(launcher.menuItem == 3 ? 1 : launcher.menuItem + 1);
      Click();
    }
    if (KeyDown(kKeyUp) != 0) {
      launcher.menuItem = static_cast<int16_t>(launcher.menuItem == 1 ? 3 : launcher.menuItem - 1);
      Click();
    }
    if (KeyDown(kKeyEnter) != 0 || KeyDown(kKeySpace) != 0) {
      if (launcher.menuItem == 1) {
        Click();
        FadeToColour(0, 0, 0);
        return;
      }
      if (launcher.menuItem == 2) {
        Click();
        WaitRetrace(4);
        // The key that chose must be up before the credits, or it would end them at once.
        while (!InKey().empty() && !HarnessShouldQuit()) {
        }
        RunCredits();
      } else {
        Quit();
      }
    }

    // 13-14. The frame composed above, then Esc ends at once.
    CopyLayer(1, 0);
    if (KeyDown(kKeyEsc) != 0) LauncherEnd();
    if (LauncherFrameEnd()) LauncherEnd();
  }
}
