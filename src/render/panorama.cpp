// The scrolling sky: layer 3 composed from the two halves of the part's background in layers 4 and 5,
// for the current heading and pitch.
#include "render/panorama.h"

#include <utility>

#include "platform/arith.h"
#include "platform/kit.h"
#include "state/game_state.h"

namespace {
constexpr int16_t kKeyRightShift = 54;
}  // namespace

// The sky is 640 columns wide, the two panorama layers side by side, and wraps around; panoramaColumn is
// where the view starts in the first of them. It sinks one row for every 7 rows the horizon rises.
void ScrollPanorama(int16_t count, int16_t direction) {
  if (KeyDown(kKeyRightShift) != 0) count = Wrap16(count * 2);
  auto& layers = game.panoramaLayers;
  for (int16_t i = 0; i < count; ++i) {
    game.panoramaColumn = Wrap16(game.panoramaColumn + direction);
    if (game.panoramaColumn == -1) {
      std::swap(layers[0], layers[1]);
      game.panoramaColumn = 319;
    } else if (game.panoramaColumn == 320) {
      std::swap(layers[0], layers[1]);
      game.panoramaColumn = 0;
    }
  }
  const int16_t dy = static_cast<int16_t>(RoundHalfEven(game.horizonRow / 7.0 - 30.0));
  const int16_t col = game.panoramaColumn;
  // Colour 0 is not copied and layer 3 is not cleared: where the sky is transparent, or where the shifted
  // bands do not reach, the previous sky stays.
  for (int16_t y = 0; y < 200; y = static_cast<int16_t>(y + 50)) {
    const int16_t to = Wrap16(y + dy);
    CopyRegion(layers[0], col, y, 319, static_cast<int16_t>(y + 49), 3, 0, to);
    CopyRegion(layers[1], 0, y, col, static_cast<int16_t>(y + 49), 3, static_cast<int16_t>(319 - col), to);
  }
}
