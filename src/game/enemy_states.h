// What drawing an enemy or an explosive object does to it: one step of its state a frame it is drawn,
// handed to the sprite drawing at start-up as its SpriteActions.
#pragma once

#include <cstdint>

#include "render/sprites.h"

// The enemy state table: a drawn enemy moves on by one step (walk, aim, strike, flinch, fall).
void StepEnemy(int16_t sprite, int16_t kind, int16_t state, int16_t h);
// The blast of an explosive object counts down a step a drawn frame; at 1 the object is gone.
void StepExplosive(int16_t sprite, int16_t state);
// Start-up and the fixtures that draw sprites hand these to the renderer.
constexpr SpriteActions kGameSpriteActions{StepEnemy, StepExplosive};
