// The three weapons (1 pistol, 2 rifle, 3 machine gun): selection, the trigger, the firing sequences and
// the shot's hit test against this frame's draw records.
#pragma once

#include <cstdint>

// Keys 1, 2, 3: weapon `w` in hand when owned, its resting picture in layer 12.
void SelectWeapon(int16_t w);
// "/" or Ctrl: the sequence of the weapon in hand starts when idle and loaded, else the empty click.
void PullTrigger();
// GameplayStep step 7: the resting picture or each weapon's sequence frame onto layer 1.
void WeaponStep();
// One hit test over the frame's draw records in the order they were made: enemies and barrels whose
// centre lies within 14 columns of 164 are hit, a barrel absorbing the shot.
void FireShot();
// Layer 12 cleared, then weapon w's resting picture loaded at its place (selection and the weapon pick-ups).
void LoadRestingPicture(int16_t w);
