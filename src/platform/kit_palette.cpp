// The DAC: palettes sent unchanged, single entries, the nearest colour and fades toward one colour.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kit_internal.h"

void SetPalette(const uint8_t* palette) {
  if (palette == nullptr) return;
  std::memcpy(kitState.dac, palette, sizeof kitState.dac);
  kitState.screenChanged = true;
}

const uint8_t* KitDac() { return kitState.dac; }

void SetDacEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 0 || index > 255) return;
  kitState.dac[index * 3] = r;
  kitState.dac[index * 3 + 1] = g;
  kitState.dac[index * 3 + 2] = b;
  kitState.screenChanged = true;
}

int16_t NearestColour(int16_t r, int16_t g, int16_t b) {
  // An entry wins when none of its three differences is larger than the current answer's; later ones win ties.
  int best = 0, bestR = 64, bestG = 64, bestB = 64;
  for (int i = 0; i < 256; ++i) {
    const int dr = std::abs(kitState.dac[i * 3] - r);
    const int dg = std::abs(kitState.dac[i * 3 + 1] - g);
    const int db = std::abs(kitState.dac[i * 3 + 2] - b);
    if (dr <= bestR && dg <= bestG && db <= bestB) {
      best = i;
      bestR = dr;
      bestG = dg;
      bestB = db;
    }
  }
  return static_cast<int16_t>(best);
}

namespace {

// One unit of every component toward the target; true when something moved.
bool FadeStep(int16_t r, int16_t g, int16_t b) {
  // Targets beyond the DAC's 6 bits are held at its ends, so a component never wraps around.
  const int target[3] = {std::clamp<int>(r, 0, 63), std::clamp<int>(g, 0, 63), std::clamp<int>(b, 0, 63)};
  bool moved = false;
  for (int i = 0; i < 768; ++i) {
    const int t = target[i % 3];
    if (kitState.dac[i] < t) {
      ++kitState.dac[i];
      moved = true;
    } else if (kitState.dac[i] > t) {
      --kitState.dac[i];
      moved = true;
    }
  }
  if (moved) kitState.screenChanged = true;
  return moved;
}

}  // namespace

void FadeStepToColour(int16_t r, int16_t g, int16_t b) { FadeStep(r, g, b); }

void FadeToColour(int16_t r, int16_t g, int16_t b) {
  for (;;) {
    WaitRetrace(1);
    if (!FadeStep(r, g, b)) break;
  }
}
