// Projection and face list: visible triangles become draw records and depth keys of this frame.
#pragma once

#include <cstdint>

// Draw record words, 1-based as the design numbers them, in a 32-byte slot of xmsDrawList.
constexpr int kDrawRecordWords = 10;
constexpr int kDrawRecordSlot = 32;

void ProjectFaces(int16_t viewBlock, int16_t triangleBlock, int16_t count);
