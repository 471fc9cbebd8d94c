// The status bar, composed in layer 6 whenever something on it changes, and the frame-rate text.
#include "render/status_bar.h"

#include <string>

#include "platform/arith.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "state/game_state.h"

namespace {

constexpr int16_t kBarLayer = 6;
constexpr int16_t kSheet = 11;  // spr2.bsv
constexpr int16_t kSilhouetteColour = 208;

struct Picture {
  int16_t x1, y1, x2, y2;
};

constexpr Picture kTile{260, 141, 319, 199};
constexpr Picture kHealthIcon{60, 100, 92, 124};

// Faces by health, tested from the top.
struct Face {
  int16_t lowest, highest;
  Picture picture;
};
constexpr Face kFaces[] = {
    {81, 100, {170, 120, 194, 152}}, {61, 80, {130, 140, 154, 172}}, {41, 60, {170, 160, 194, 192}},
    {21, 40, {200, 60, 224, 92}},    {-10, 20, {230, 60, 254, 92}},
};

struct KeyIcon {
  Picture picture;
  int16_t x, y;
};
constexpr KeyIcon kKeyIcons[4] = {
    {}, {{100, 180, 116, 196}, 230, 175}, {{120, 180, 136, 196}, 255, 175}, {{140, 180, 156, 196}, 280, 175}};

void Cut(const Picture& p) { GetBlock(kSheet, p.x1, p.y1, p.x2, p.y2, game.spriteBuffer); }

}  // namespace

void DrawStatusBar() {
  ClearLayer(kBarLayer);
  Cut(kTile);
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

  for (const Face& face : kFaces) {
    if (game.health < face.lowest || game.health > face.highest) continue;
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
