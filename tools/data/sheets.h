// Contact sheets for reviewing the art: every sprite rectangle at twice its size with its label, the
// textures tiled two by two, the weapons over a sample view.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/data/art.h"
#include "tools/data/sprites.h"

namespace art {

void DrawLabel(Canvas& canvas, const std::string& text, int x, int y, uint8_t colour);
Canvas SpriteContactSheet(const SheetBuilder& sheet);
Canvas TextureContactSheet(const std::vector<std::pair<std::string, Canvas>>& textures);
// Each frame is a full 320x200 view; shown side by side at their real size, two a row.
Canvas FrameContactSheet(const std::vector<std::pair<std::string, Canvas>>& frames);

}  // namespace art
