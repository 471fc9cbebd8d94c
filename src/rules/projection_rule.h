// The view of one triangle as the renderer makes it: the camera turn, the four side planes of the 90-degree
// view, the depth clamp, the projection onto the 320 x 200 screen, the winding test, and the face limit.
// The renderer draws by these and the level compiler checks its maps by them.
#pragma once

#include <cstdint>

#include "platform/arith.h"
#include "rules/face_limit.h"

// A vertex in camera space: X right, Y up, Z ahead.
struct ViewVertex {
  int16_t x = 0, y = 0, z = 0;
};

// A product pair divided by 256 truncating toward zero; only the low 16 bits are kept.
constexpr int16_t TurnStep(int32_t sum) { return Wrap16(DivTrunc(sum, 256)); }

// A vertex moved by the camera (each difference kept to 16 bits) and turned by the heading, whose cosine
// and sine are entries of the sine table. The pitch turn, when there is one, follows in the renderer.
constexpr ViewVertex TurnByHeading(int32_t x, int32_t y, int32_t z, int32_t cameraX, int32_t cameraY,
                                   int32_t cameraZ, int32_t headingCos, int32_t headingSin) {
  const int16_t dx = Wrap16(x - cameraX), dy = Wrap16(y - cameraY), dz = Wrap16(z - cameraZ);
  return ViewVertex{TurnStep(dx * headingCos - dz * headingSin), dy, TurnStep(dx * headingSin + dz * headingCos)};
}
constexpr ViewVertex TurnByPitch(ViewVertex v, int32_t pitchCos, int32_t pitchSin) {
  const int32_t y = v.y, z = v.z;
  return ViewVertex{v.x, TurnStep(y * pitchCos - z * pitchSin), TurnStep(y * pitchSin + z * pitchCos)};
}

// The four side planes of the view; a triangle is dropped only when all three corners lie beyond the same one.
constexpr bool BelowView(const ViewVertex& v) { return v.z < -v.y; }
constexpr bool AboveView(const ViewVertex& v) { return v.z < v.y; }
constexpr bool LeftOfView(const ViewVertex& v) { return v.x < -v.z; }
constexpr bool RightOfView(const ViewVertex& v) { return v.z < v.x; }
constexpr bool AllBeyond(bool (*beyond)(const ViewVertex&), const ViewVertex (&v)[3]) {
  return beyond(v[0]) && beyond(v[1]) && beyond(v[2]);
}
constexpr bool OutsideView(const ViewVertex (&v)[3]) {
  return AllBeyond(BelowView, v) || AllBeyond(AboveView, v) || AllBeyond(LeftOfView, v) || AllBeyond(RightOfView, v);
}

// No near plane: what lies behind the eye is pushed onto it.
constexpr int16_t ClampedDepth(int16_t z) { return z <= 0 ? int16_t{1} : z; }
// The screen position of a camera-space corner at a clamped depth, before only the low 16 bits are kept
// (the renderer keeps them; the compiler's checks look for positions that would lose bits).
constexpr int32_t ScreenX(int16_t x, int16_t depth) { return DivTrunc(x * 160, depth) + 160; }
constexpr int32_t ScreenY(int16_t y, int16_t depth) { return 100 - DivTrunc(y * 100, depth); }

// Clockwise on the screen means seen from behind; the differences are taken in 16 bits, as stored.
constexpr bool Clockwise(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t p = int32_t{Wrap16(x0 - x1)} * Wrap16(y0 - y2);
  const int32_t q = int32_t{Wrap16(x0 - x2)} * Wrap16(y0 - y1);
  return p > q;
}
