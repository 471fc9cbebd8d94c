// Sculpted scenes framed to fill a picture of any size, for the launcher's menu pictures and the loading
// screens.
#include <algorithm>

#include "tools/data/sprites.h"
#include "tools/data/textures.h"

namespace art {

Canvas RenderShowcase(const std::string& which, int width, int height) {
  Scene scene;
  if (which == "soldier") scene = EnemyScene(321, false);
  else if (which == "brute") scene = EnemyScene(322, true);
  else if (which == "trooper") scene = EnemyScene(323, true);
  else scene = ObjectScene(which);
  // Frame the bounding spheres with a margin of two pixels.
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const Shape& s : scene.shapes) {
    x0 = std::min(x0, s.boundCentre.x - s.boundRadius * 0.8);
    x1 = std::max(x1, s.boundCentre.x + s.boundRadius * 0.8);
    y0 = std::min(y0, s.boundCentre.y - s.boundRadius * 0.8);
    y1 = std::max(y1, s.boundCentre.y + s.boundRadius * 0.8);
  }
  const double units = std::max((x1 - x0) / (width - 4), (y1 - y0) / (height - 4));
  OrthoView v;
  v.width = width;
  v.height = height;
  v.unitsPerPixel = units;
  v.left = (x0 + x1) / 2 - units * width / 2;
  v.top = (y0 + y1) / 2 + units * height / 2;
  v.elevation = 10;
  return Render(scene, v);
}

}  // namespace art
