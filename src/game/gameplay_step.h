// The per-frame gameplay update, called by the frame loop after ReadPlayerInput.
#pragma once

// In this order: the player's map position once, the four movement probes (forward, backward, right,
// left), the pick-up under that position, the movement integration with speed decay and quick turn, the
// map overlay when on, the doors 23, 21, 22, 20, and the weapon's picture and firing sequences.
void GameplayStep();
