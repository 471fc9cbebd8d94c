// The status bar, composed in layer 6 whenever something on it changes, and the frame-rate text.
#include "render/status_bar.h"

#include <string>

#include "platform/arith.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "rules/sprite_sheet.h"
#include "state/game_state.h"

namespace {

constexpr int16_t kBarLayer = 6;
constexpr int16_t kSheet = kStatusBarSheet;  // spr2.bsv
constexpr int16_t kSilhouetteColour = 208;

// Faces by health, tested from the top.
struct Face {
  int16_t lowest, highest;
  SheetRect picture;
};
constexpr Face kFaces[] = {
    {81, 100, kFacePictures[0]}, {61, 80, kFacePictures[1]}, {41, 60, kFacePictures[2]},
    {21, 40, kFacePictures[3]},  {-10, 20, kFacePictures[4]},
};

struct KeyIcon {
  SheetRect picture;
  int16_t x, y;
};
constexpr KeyIcon kKeyIcons[4] = {
    {}, {kKeyPictures[0], 230, 175}, {kKeyPictures[1], 255, 175}, {kKeyPictures[2], 280, 175}};

void Cut(const SheetRect& p) { GetBlock(kSheet, p.x1, p.y1, p.x2, p.y2, game.spriteBuffer); }

}  // namespace

void DrawStatusBar() {
  ClearLayer(kBarLayer);
  Cut(kBarTile);
  for (int16_t x = 0; x <= 300; x = static_cast<int16_t>(x + 30)) {
    PutBlockScaled(kBarLayer, x, 170, game.spriteBuffer, 30, 30);
  }
  Cut(kHealthIcon);
  PutBlockScaled(kBarLayer, 5, 170, game.spriteBuffer, 30, 25);

  PrintText(kBarLayer, std::to_string(game.health), 40, 182, 40);
  PrintText(kBarLayer, "AMMO:", 120, 182, 110);
  if (game.currentWeapon >= 1 && game.currentWeapon <= 3) {
    PrintText(kBarLayer, std::to_string(game.ammo[static_cast<size_t>(game.currentWeapon)]), 175, 182, 187);
  }

  // A strike can take health well below zero in the frame before the player falls: below zero it shows as
  // zero, so the face never goes missing.
  const int16_t shown = game.health < 0 ? int16_t{0} : game.health;
  for (const Face& face : kFaces) {
    if (shown < face.lowest || shown > face.highest) continue;
    Cut(face.picture);
    PutBlock(kBarLayer, 80, 168, game.spriteBuffer);
    break;
  }

  for (size_t k = 1; k <= 3; ++k) {
    const KeyIcon& key = kKeyIcons[k];
    Cut(key.picture);
    if (game.keyHeld[k] == 1) {
      PutBlock(kBarLayer, key.x, key.y, game.spriteBuffer);
    } else {
      PutBlockSolid(kBarLayer, key.x, key.y, game.spriteBuffer, kSilhouetteColour);
    }
  }
}

void DrawFpsOverlay() {
  game.fpsFrameCount = Wrap16(game.fpsFrameCount + 1);
  const int32_t now = RoundHalfEven(ClockSeconds());
  if (now > game.fpsNextSecond) {
    // One second on, not the clock's second: after a pause the count catches up a second a frame.
    game.fpsNextSecond += 1;
    game.fpsShown = game.fpsFrameCount;
    game.fpsFrameCount = 0;
  }
  // A signed number's text keeps a blank where a minus sign would go.
  const std::string number = (game.fpsShown >= 0 ? " " : "") + std::to_string(game.fpsShown);
  PrintText(1, "FPS:" + number, 0, 0, 222);
}
