// Sprite pictures cut from the sheets and scaled onto the frame; enemies and explosions advance as drawn.
#pragma once

#include <cstdint>

// What drawing an enemy or an explosive object does beyond its picture. The renderer knows the pictures,
// the game what drawing them sets going: the game hands its steps over at start-up. stepExplosive is called for
// every explosive draw record met, stepEnemy for every enemy draw record whose state is drawn, each after
// the picture (if any) is put; a null step does nothing.
struct SpriteActions {
  void (*stepEnemy)(int16_t sprite, int16_t kind, int16_t state, int16_t h);  // h = Y1 - Y3
  void (*stepExplosive)(int16_t sprite, int16_t state);
};
void SetSpriteActions(const SpriteActions& actions);

// One sprite draw record (its ten words, 1-based in w[1..10]) met by DrawFaces.
void DrawSprite(const int16_t (&w)[11]);
bool IsSpriteKind(int16_t kind);
// Whether drawing a sprite of this kind may run one of the game's steps (enemies and explosive objects); the
// others only put their picture.
bool SpriteActs(int16_t kind);
