// The launcher's two intro animations: the studio logo and the 3D title.
#pragma once

#include <vector>

#include "media/media.h"

namespace art {

constexpr int16_t kFliDelay = 4;  // vertical retraces per frame: 17.5 frames a second
std::vector<FliFrame> BuildLogoAnimation();
std::vector<FliFrame> BuildTitleAnimation();

}  // namespace art
