// Painting a list of draws from the nearest to the farthest: a pixel painted once belongs to a draw that
// comes later in the list, so no earlier draw may change it. Painting the list backwards through these forms
// leaves every pixel as painting it forwards with the plain operations would, and paints each pixel at most
// once: the frame costs what the screen holds, not what lies hidden behind its walls.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Which pixels of a layer are already final, a bit a pixel, and which rows are final throughout.
struct Coverage {
  static constexpr int kWords = 5;  // 320 pixels a row
  std::array<std::array<uint64_t, kWords>, 200> rows;
  std::array<uint8_t, 200> fullRow;
  int fullRows = 0;
};

void ClearCoverage(Coverage& coverage);
// Whether every pixel a fill of this triangle could touch (its corners' box: an edge walk never leaves the
// span of its two ends) is final already: the fills below then paint nothing. Their caller asks first (most
// faces of a busy view lie behind nearer ones); a fill called anyway walks its rows to no effect.
bool TriangleCovered(const Coverage& coverage, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3);
// Every pixel of rows top..bottom (clamped to the layer) final.
bool CoverageFull(const Coverage& coverage, int top, int bottom);

// The fills, painting only the pixels the coverage leaves free and marking them final. The see-through form of
// the textured fill paints (and marks) only the pixels whose texel is not colour 0.
void FillTriangleBehind(Coverage& coverage, int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                        int16_t y3, int16_t c);
void FillTriangleShadedBehind(Coverage& coverage, int16_t l, int16_t x1, int16_t y1, int16_t c1, int16_t x2,
                              int16_t y2, int16_t c2, int16_t x3, int16_t y3, int16_t c3);
void FillTriangleTexturedBehind(Coverage& coverage, int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                int16_t x3, int16_t y3, int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3,
                                int16_t v3, std::span<const uint8_t> texture, bool seeThrough);

// ClearLayer(l) and FillTriangleTextured(l, ...) as they would be made now, made instead when layer l is next
// used, read or written, by anyone (a layer that is not there, or the screen, is done at once). A later call
// for the same layer replaces a fill not made yet: its clear would wipe it.
void FillLayerTexturedLater(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                            int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                            std::span<const uint8_t> texture);

// PutBlockScaled painting only free pixels; its colour-0 pixels stay free.
void PutBlockScaledBehind(Coverage& coverage, int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block,
                          int16_t newWidth, int16_t newHeight);
// Whether PutBlockScaled of this block and size would paint anything; when it would not, the plain operation
// is called (for its error) instead of the deferred one.
bool ScaledPutPaints(std::span<const uint8_t> block, int16_t newWidth, int16_t newHeight);

// CopyLayer of src onto the free pixels of dst, then FillBox of rows top..bottom (all columns) in colour c
// onto what is still free: the sky and the floor under a frame painted from the nearest face back.
void PaintBackgroundBehind(Coverage& coverage, int16_t src, int16_t dst, int top, int16_t c);
