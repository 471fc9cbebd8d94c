// The five sprite sheets (spr1, spr2, enemy1..3): every rectangle the renderer and the status bar cut.
#pragma once

#include <string>
#include <vector>

#include "rules/sprite_sheet.h"
#include "tools/data/art.h"
#include "tools/data/sculpt.h"

namespace art {

struct Rect {
  int x1, y1, x2, y2;
  int W() const { return x2 - x1 + 1; }
  int H() const { return y2 - y1 + 1; }
};

// The rectangles come from the renderer's own table: the sheets are painted where it cuts.
inline Rect SheetPicture(const SheetRect& r) { return {r.x1, r.y1, r.x2, r.y2}; }
inline Rect StaticPicture(int16_t kind) { return SheetPicture(FindStaticSprite(kind)->rect); }
inline Rect ExplosionPicture(int16_t state) { return SheetPicture(FindExplosionFrame(state)->rect); }

// A 320x200 sheet that remembers which picture owns each pixel, so two rectangles that share an edge
// never paint over each other.
struct SheetBuilder {
  std::string name;
  Canvas canvas{320, 200, 0};
  std::vector<int> owner = std::vector<int>(64000, -1);
  struct Cut {
    Rect rect;
    std::string label;
  };
  std::vector<Cut> cuts;
  std::vector<std::string> errors;
  void Place(Rect r, const Canvas& picture, const std::string& label);
  // A rectangle the tables cut a second time (the health icon is the large health pick-up): only listed.
  void Note(Rect r, const std::string& label) { cuts.push_back({r, label}); }
};

// How a picture is put: worldHeight units fill the rectangle's rows; the put is widthFactor x h wide with
// its left edge centre x h left of the sprite's position. The sculpted point x = 0 lands on that position
// where the figure fits, else as near as it can (halfWidth units of figure on either side).
struct SpritePut {
  double worldHeight = 57;
  double widthFactor = 1;
  double centre = 0.5;
  double halfWidth = 10;
  double elevation = 8;
};
Canvas RenderSprite(const Scene& scene, const Rect& r, const SpritePut& put, const RenderOptions& options = {});

struct SpriteSheets {
  SheetBuilder spr1, spr2, enemy[3];
};
SpriteSheets BuildSpriteSheets();

void DrawEnemySheet(SheetBuilder& sheet, int kind);  // kind 321..323
// The sculpted scenes, for pictures drawn at other sizes (launcher, loading screens).
Scene EnemyScene(int kind, bool aiming);
Scene ObjectScene(const std::string& name);  // "brazier", "barrel", "skull", "crate", "tank"
void DrawObjectSheets(SheetBuilder& spr1, SheetBuilder& spr2);

}  // namespace art
