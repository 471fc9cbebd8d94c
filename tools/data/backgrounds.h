// Sky panoramas (two 320x200 halves of a 640-wide picture per level) and the loading pictures.
#pragma once

#include <utility>

#include "tools/data/art.h"

namespace art {

constexpr int kSkyLevels = 4;
// The panorama of level 1..4 as its two halves; it wraps at both joins and holds no colour 0.
std::pair<Canvas, Canvas> BuildSky(int level);
// Loading picture n (0..4): 256x148, loaded at (32, 0).
Canvas BuildLoadingPicture(int n);
// The ending picture, shown when the last level is done: 256x148, loaded at (32, 0) like the loading pictures.
Canvas BuildEndingPicture();

}  // namespace art
