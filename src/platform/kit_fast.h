// Narrow forms of kit operations for the frame's hot loops: the same pixels as the whole-layer operations
// wherever those could change anything, when the caller knows the rest of the layer is already clear.
#pragma once

#include <cstdint>

// ClearLayer on rows top..bottom only (clamped to the layer).
void ClearLayerRows(int16_t l, int top, int bottom);
// CopyLayerTransparent on the rectangle x1..x2, y1..y2 only (clamped to the layer).
void CopyLayerTransparentRect(int16_t src, int16_t dst, int x1, int y1, int x2, int y2);

// Textured spans sixteen pixels at a time where the processor can (AVX-512 byte permutes): on by default where
// supported. Off, or where not supported, the eight-at-a-time form paints the same pixels. Returns whether the
// wide form is now in use (the tests paint both ways and compare).
bool UseWideTexels(bool on);
