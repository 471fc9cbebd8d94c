// The camera transform: every vertex of a set moved into camera space, slot for slot.
#pragma once

#include <cstdint>

void TransformVertices(int16_t sourceBlock, int16_t destinationBlock, int16_t count);
