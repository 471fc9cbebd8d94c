// Pick-ups and keys. Until the items are built these steps do nothing.
#include "game/items.h"

void PickUpCheck(int16_t) {}
void RemoveSpritesOfKind(int16_t) {}
