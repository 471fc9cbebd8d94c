// The thirteen pictures of DATA\WEAPONS: pistol, rifle and machine gun as the player holds them, their
// recoil and pump phases and the muzzle flashes, each a block picture for its stated screen position.
#pragma once

#include <string>
#include <vector>

#include "tools/data/art.h"

namespace art {

struct WeaponPicture {
  std::string file;  // e.g. "pistol1.bsv"
  int x, y;          // where the game loads it
  Canvas picture;    // fits inside 320x200 from (x, y); colour 0 transparent
};

std::vector<WeaponPicture> BuildWeapons();

}  // namespace art
