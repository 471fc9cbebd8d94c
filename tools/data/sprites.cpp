// Sheet assembly and the sprite put rule shared by objects and enemies.
#include "tools/data/sprites.h"

#include <algorithm>
#include <cmath>

namespace art {

void SheetBuilder::Place(Rect r, const Canvas& picture, const std::string& label) {
  // The cut is listed before any check, so a picture that fails keeps its entry and id stays a
  // valid index into cuts for the messages below.
  cuts.push_back({r, label});
  const int id = int(cuts.size()) - 1;
  if (picture.width != r.W() || picture.height != r.H()) {
    errors.push_back(name + ": picture " + label + " does not fit its rectangle");
    return;
  }
  for (int y = 0; y < r.H(); ++y)
    for (int x = 0; x < r.W(); ++x) {
      const uint8_t c = picture.Get(x, y);
      // Colour 0 is transparent: it neither paints nor claims the pixel, so pictures may share
      // ground where one of them is empty.
      if (c == 0) continue;
      const size_t at = size_t((r.y1 + y) * 320 + r.x1 + x);
      // Sharing a pixel is an error only when the colours differ; an equal colour passes and the
      // later picture becomes the owner.
      if (owner[at] >= 0 && owner[at] != id && canvas.pixels[at] != c) {
        errors.push_back(name + ": " + label + " paints over " + cuts[size_t(owner[at])].label);
        return;
      }
      owner[at] = id;
      canvas.pixels[at] = c;
    }
}

Canvas RenderSprite(const Scene& scene, const Rect& r, const SpritePut& put, const RenderOptions& options) {
  OrthoView v;
  v.width = r.W();
  v.height = r.H();
  v.unitsPerPixelY = put.worldHeight / r.H();
  v.unitsPerPixel = put.worldHeight * put.widthFactor / r.W();
  v.elevation = put.elevation;
  double column = r.W() * put.centre / put.widthFactor;
  const double half = put.halfWidth / v.unitsPerPixel;
  // Keeps the whole figure and one pixel of margin inside the picture. The r.W() / 2.0 terms hold
  // the lower bound at or below the upper one, as std::clamp requires; a figure too wide for the
  // picture ends up in its middle.
  column = std::clamp(column, std::min(half + 1.0, r.W() / 2.0), std::max(r.W() - half - 1.0, r.W() / 2.0));
  v.left = -column * v.unitsPerPixel;
  v.top = put.worldHeight;
  return Render(scene, v, options);
}

SpriteSheets BuildSpriteSheets() {
  SpriteSheets s;
  s.spr1.name = "spr1";
  s.spr2.name = "spr2";
  for (int k = 0; k < 3; ++k) {
    s.enemy[k].name = "enemy" + std::to_string(k + 1);
    DrawEnemySheet(s.enemy[k], 321 + k);
  }
  DrawObjectSheets(s.spr1, s.spr2);
  return s;
}

}  // namespace art
