// The three weapons. Until the weapons are built these steps do nothing.
#include "game/weapons.h"

void SelectWeapon(int16_t) {}
void PullTrigger() {}
void WeaponStep() {}
void FireShot() {}
