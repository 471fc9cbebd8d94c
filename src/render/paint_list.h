// The frame's paint list. While it is open, the faces and pictures of the frame are noted in their order
// instead of painted; closing it paints them from the last to the first, each pixel once, onto the pixels no
// later draw has taken, which leaves the layer exactly as painting them in order would. Closed, every call
// paints at once. While the list is open, whatever draws on the list's layer goes through it (a sprite's
// actions during DrawFaces draw on other layers only), or calls FlushPaintList first.
#pragma once

#include <cstdint>
#include <span>

// Opens the list (calls nest: the outermost close paints).
void OpenPaintList();
void ClosePaintList();
// Paints what is noted so far, so that what comes next lies over it.
void FlushPaintList();

// The sky layer copied onto the frame, and the floor from row top down in colour c.
void PaintBackground(int16_t skyLayer, int16_t l, int16_t top, int16_t c);
void PaintTriangle(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t c);
void PaintTriangleShaded(int16_t l, int16_t x1, int16_t y1, int16_t c1, int16_t x2, int16_t y2, int16_t c2,
                         int16_t x3, int16_t y3, int16_t c3);
// texels must stay as they are until the list is painted unless copy is set (a buffer that changes on).
// seeThrough: texels of colour 0 leave the frame as it is. scratch (-1: none): the layer a see-through face
// goes through; when the list is painted, the last such face of the list is left there alone, on a cleared
// layer, as drawing each face there in turn leaves it.
void PaintTriangleTextured(int16_t l, const int16_t (&xy)[6], const int16_t (&uv)[6], std::span<const uint8_t> texels,
                           bool copy, bool seeThrough, int16_t scratch = -1);
// PutBlockScaled of a block buffer (copied: the buffer may be used again at once).
void PaintBlockScaled(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t newWidth,
                      int16_t newHeight);
