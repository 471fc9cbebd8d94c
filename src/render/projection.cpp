// Projection and face list: view-volume rejection, depth clamp, projection to the screen, winding test,
// and the draw record and depth key of every face kept this frame.
#include "render/projection.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/arith.h"
#include "platform/xms.h"
#include "rules/projection_rule.h"
#include "state/game_state.h"

namespace {

struct Block {
  uint8_t* data = nullptr;
  uint32_t size = 0;
};

Block OpenBlock(int16_t handle) {
  Block b;
  b.data = XmsBlockData(handle, &b.size);
  return b;
}

// One move between a block and a work record; refused (nothing copied) when it would leave the block.
inline bool Fits(const Block& b, int64_t offset, uint32_t length) {
  return b.data != nullptr && offset >= 0 && static_cast<uint64_t>(offset) + length <= b.size;
}

// The screen position of every vertex slot projected in this call: a vertex shared by the faces around it
// is divided once. A slot is known when its stamp is the call's; the view block does not change in a call.
// Stamp and position share one entry, so a look-up touches one place.
struct ProjectedVertex {
  uint32_t stamp;
  int16_t x, y;
};
constexpr size_t kVertexSlots = 32768 / 8;
std::array<ProjectedVertex, kVertexSlots> projected{};
uint32_t projectionCall = 0;

void StartProjection() {
  if (++projectionCall == 0) {  // the stamps wrapped: none may pass for this call's
    for (ProjectedVertex& p : projected) p.stamp = 0;
    projectionCall = 1;
  }
}

inline int16_t WordAt(const uint8_t* p) {
  int16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

// Two words of a draw record at once, stored where they go (gathered on the stack and moved together, the
// move would wait for the narrower stores it reads).
inline void PutPair(uint8_t* out, int32_t first, int32_t second) {
  const uint32_t pair = static_cast<uint16_t>(first) | (static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16);
  std::memcpy(out, &pair, 4);
}

}  // namespace

void ProjectFaces(int16_t viewBlock, int16_t triangleBlock, int16_t count) {
  const bool spritePass = triangleBlock == game.xmsSprites;
  const Block view = OpenBlock(viewBlock);
  const Block triangles = OpenBlock(triangleBlock);
  const Block drawList = OpenBlock(game.xmsDrawList);

  // Whether every move of the loop stays in its block is known before it starts: only the slots of a block
  // too small for them are checked one by one. Vertex offsets never pass 32767.
  const bool allTriangles = Fits(triangles, 16, static_cast<uint32_t>(16 * std::max<int32_t>(count, 1) - 2));
  const bool everyVertexSlot = Fits(view, 0, 32768 + 6);
  int16_t triangle[7] = {};
  ViewVertex corner[3];
  int32_t slot[3];  // the vertex slot each corner was read from, or -1 (a corner left from the face before)
  // The face count is kept here during the loop (nothing else reads it meanwhile), and the records that fit
  // in the draw list are known before it starts: record n takes 20 bytes from byte 32 n.
  int16_t faces = game.faceCount;
  const int64_t recordsThatFit = drawList.data == nullptr || drawList.size < 20 ? -1 : (int64_t{drawList.size} - 20) / kDrawRecordSlot;
  StartProjection();
  for (int32_t t = 1; t <= count; ++t) {
    const int64_t triangleOffset = 16 * static_cast<int64_t>(t);
    if (allTriangles || Fits(triangles, triangleOffset, 14)) {
      std::memcpy(triangle, triangles.data + triangleOffset, 14);
    }
    if (triangle[6] < 0) continue;  // hidden or removed

    for (int c = 0; c < 3; ++c) {
      const int32_t vertexOffset = Wrap16(8 * triangle[c]);  // 16-bit slot arithmetic, as the transform
      slot[c] = -1;
      if (everyVertexSlot ? vertexOffset >= 0 : Fits(view, vertexOffset, 6)) {
        const uint8_t* at = view.data + vertexOffset;
        corner[c] = ViewVertex{WordAt(at), WordAt(at + 2), WordAt(at + 4)};
        slot[c] = vertexOffset / 8;
      }
    }
    if (OutsideView(corner)) continue;

    int32_t sx[3], sy[3];  // the corners on the screen, each kept to 16 bits
    for (int c = 0; c < 3; ++c) {
      corner[c].z = ClampedDepth(corner[c].z);
      const int32_t at = slot[c];
      if (at >= 0 && projected[static_cast<size_t>(at)].stamp == projectionCall) {
        sx[c] = projected[static_cast<size_t>(at)].x;
        sy[c] = projected[static_cast<size_t>(at)].y;
        continue;
      }
      sx[c] = Wrap16(ScreenX(corner[c].x, corner[c].z));
      sy[c] = Wrap16(ScreenY(corner[c].y, corner[c].z));
      if (at >= 0) {
        projected[static_cast<size_t>(at)] =
            ProjectedVertex{projectionCall, static_cast<int16_t>(sx[c]), static_cast<int16_t>(sy[c])};
      }
    }

    if (!spritePass) {
      if (Clockwise(sx[0], sy[0], sx[1], sy[1], sx[2], sy[2])) continue;
    }

    // Never more faces than faceOrder holds: the faces past the last entry are left out of this frame.
    if (faces >= kMaxFaces) continue;

    const int16_t depthSum = Wrap16(corner[0].z + corner[1].z + corner[2].z);
    const int16_t key = static_cast<int16_t>(depthSum / 3);

    const int16_t n = Wrap16(faces + 1);
    game.faceOrder[static_cast<size_t>(faces)] = FaceOrderEntry{key, n};
    faces = n;
    const int64_t recordOffset = int64_t{kDrawRecordSlot} * n;
    if (n > recordsThatFit) continue;
    uint8_t* out = drawList.data + recordOffset;
    PutPair(out, sx[0], sy[0]);
    PutPair(out + 4, sx[1], sy[1]);
    PutPair(out + 8, sx[2], sy[2]);
    PutPair(out + 12, spritePass ? t : triangle[3], triangle[4]);
    PutPair(out + 16, triangle[5], triangle[6]);
  }
  game.faceCount = faces;
}
