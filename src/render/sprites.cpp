// Sprite pictures cut from the sheets and scaled onto the frame at the sprite's projected height; drawing an
// explosive object or an enemy also hands it to the game's step for it (SpriteActions).
#include "render/sprites.h"

#include "platform/arith.h"
#include "platform/kit.h"
#include "render/paint_list.h"
#include "rules/sprite_sheet.h"
#include "state/game_state.h"

namespace {

constexpr int16_t kDrawLayer = 1;

// The measures of one sprite draw record.
struct Placement {
  int16_t x1, x2, x3, y3;
  int16_t h;  // Y1 - Y3
};

int16_t RoundedFraction(int16_t h, int16_t num, int16_t den) {
  return Wrap16(RoundHalfEven(static_cast<double>(h) * num / den));
}

int16_t RoundedLessHalf(const Placement& p) { return Wrap16(RoundHalfEven(p.x3 - p.h / 2.0)); }

// Cuts the picture into spriteBuffer and puts it scaled with its top row at Y3. A width or height below 1
// (a sprite seen edge-on, or turned over behind the camera) puts nothing.
void PutPicture(int16_t layer, const SheetRect& r, int16_t x, int16_t y, int16_t width, int16_t height) {
  GetBlock(layer, r.x1, r.y1, r.x2, r.y2, game.spriteBuffer);
  if (width < 1 || height < 1) return;
  PaintBlockScaled(kDrawLayer, x, y, game.spriteBuffer, width, height);
}

SpriteActions actions{};

int16_t StaticX(const StaticSprite& s, const Placement& p) {
  switch (s.placeX) {
    case PlaceX::kAtX3: return p.x3;
    case PlaceX::kLessHalf: return Wrap16(p.x3 - DivTrunc(p.h, 2));
    case PlaceX::kLessQuarter: return Wrap16(p.x3 - DivTrunc(p.h, 4));
    case PlaceX::kLessEighth: return Wrap16(p.x3 - DivTrunc(p.h, 8));
    case PlaceX::kLessH: return Wrap16(p.x3 - p.h);
    case PlaceX::kLessTwoH: return Wrap16(p.x3 - 2 * p.h);
    case PlaceX::kRoundLessHalf: return RoundedLessHalf(p);
  }
  return p.x3;
}

int16_t StaticWidth(const StaticSprite& s, const Placement& p) {
  switch (s.width) {
    case Width::kBottomSpan: {
      const int16_t span = Wrap16(p.x2 - p.x1);
      return Wrap16((span < 0 ? -span : span) + 1);
    }
    case Width::kFifthPlusOne: return Wrap16(DivTrunc(p.h, 5) + 1);
    case Width::kFraction: return RoundedFraction(p.h, s.num, s.den);
    case Width::kTimes: return Wrap16(s.num * p.h);
  }
  return p.h;
}

void DrawStatic(int16_t kind, const Placement& p) {
  if (const StaticSprite* s = FindStaticSprite(kind)) PutPicture(s->layer, s->rect, StaticX(*s, p), p.y3, StaticWidth(*s, p), p.h);
}

void DrawExplosive(int16_t t, int16_t state, const Placement& p) {
  if (const ExplosionFrame* f = FindExplosionFrame(state)) {
    const int16_t side = Wrap16(p.h + f->grow);
    PutPicture(kExplosiveLayer, f->rect, Wrap16(p.x3 - DivTrunc(p.h, 2)), p.y3, side, side);
  }
  if (actions.stepExplosive != nullptr) actions.stepExplosive(t, state);
}

void DrawEnemy(int16_t t, int16_t kind, int16_t state, const Placement& p) {
  const EnemyFrame* frame = FindEnemyFrame(state);
  if (frame == nullptr) return;  // 0, 13 and above 24: neither drawn nor advanced

  const EnemyPicture& picture = frame->kind[kind - kFirstEnemyKind];
  const int16_t width = picture.den == 0 ? p.h : RoundedFraction(p.h, picture.num, picture.den);
  PutPicture(EnemySheetLayer(picture, kind), picture.rect, RoundedLessHalf(p), p.y3, width, p.h);
  if (actions.stepEnemy != nullptr) actions.stepEnemy(t, kind, state, p.h);
}

}  // namespace

void SetSpriteActions(const SpriteActions& steps) { actions = steps; }

bool IsSpriteKind(int16_t kind) {
  return (kind >= 50 && kind <= 57) || (kind >= 60 && kind <= 69) || (kind >= 300 && kind <= 311) ||
         (kind >= kFirstEnemyKind && kind <= kLastEnemyKind);
}

bool SpriteActs(int16_t kind) { return kind == kExplosiveKind || (kind >= kFirstEnemyKind && kind <= kLastEnemyKind); }

void DrawSprite(const int16_t (&w)[11]) {
  const Placement p{w[1], w[3], w[5], w[6], Wrap16(w[2] - w[6])};
  const int16_t t = w[7];
  const int16_t state = w[9];
  const int16_t kind = w[10];
  if (kind == kExplosiveKind) {
    DrawExplosive(t, state, p);
  } else if (kind >= kFirstEnemyKind && kind <= kLastEnemyKind) {
    DrawEnemy(t, kind, state, p);
  } else {
    DrawStatic(kind, p);
  }
}
