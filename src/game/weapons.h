// The three weapons: selection, the trigger, the firing sequences and the shot's hit test.
#pragma once

#include <cstdint>

void SelectWeapon(int16_t w);   // keys 1, 2, 3
void PullTrigger();             // "/" or Ctrl
void WeaponStep();              // GameplayStep step 7
void FireShot();
// Layer 12 cleared, then weapon w's resting picture loaded at its place (selection and the weapon pick-ups).
void LoadRestingPicture(int16_t w);
