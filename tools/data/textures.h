// The 64x64 wall, door and grille textures of DATA\TEXTURES, and the launcher's pictures kept there.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/data/art.h"

namespace art {

// stone1, brick1, metal1, wood1, tech1, rock1, panel1, door1, door2, grille1 (64x64, tiling).
std::vector<std::pair<std::string, Canvas>> BuildWallTextures();
// d2, h1, tex8, b6, b7, b8 (64x64 block pictures).
std::vector<std::pair<std::string, Canvas>> BuildLauncherTextures();
// A sculpted picture for the launcher and the loading screens: "face", "skull", "barrel", "brazier",
// "soldier", "brute", "trooper".
Canvas RenderShowcase(const std::string& which, int width, int height);

}  // namespace art
