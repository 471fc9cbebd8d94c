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
struct ProjectedVertex {
  int16_t x, y;
};
constexpr size_t kVertexSlots = 32768 / 8;
std::array<uint32_t, kVertexSlots> projectedStamp{};
std::array<ProjectedVertex, kVertexSlots> projected{};
uint32_t projectionCall = 0;

void StartProjection() {
  if (++projectionCall == 0) {  // the stamps wrapped: none may pass for this call's
    projectedStamp.fill(0);
    projectionCall = 1;
  }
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
        std::memcpy(&corner[c], view.data + vertexOffset, 6);
        slot[c] = vertexOffset / 8;
      }
    }
    if (OutsideView(corner)) continue;

    int16_t record[kDrawRecordWords] = {};
    for (int c = 0; c < 3; ++c) {
      corner[c].z = ClampedDepth(corner[c].z);
      const int32_t at = slot[c];
      if (at >= 0 && projectedStamp[static_cast<size_t>(at)] == projectionCall) {
        record[2 * c] = projected[static_cast<size_t>(at)].x;
        record[2 * c + 1] = projected[static_cast<size_t>(at)].y;
        continue;
      }
      record[2 * c] = Wrap16(ScreenX(corner[c].x, corner[c].z));
      record[2 * c + 1] = Wrap16(ScreenY(corner[c].y, corner[c].z));
      if (at >= 0) {
        projectedStamp[static_cast<size_t>(at)] = projectionCall;
        projected[static_cast<size_t>(at)] = ProjectedVertex{record[2 * c], record[2 * c + 1]};
      }
    }

    if (!spritePass) {
      if (Clockwise(record[0], record[1], record[2], record[3], record[4], record[5])) continue;
    }

    // Never more faces than faceOrder holds: the faces past the last entry are left out of this frame.
    if (game.faceCount >= kMaxFaces) continue;

    record[6] = spritePass ? static_cast<int16_t>(t) : triangle[3];
    record[7] = triangle[4];
    record[8] = triangle[5];
    record[9] = triangle[6];

    const int16_t depthSum = Wrap16(corner[0].z + corner[1].z + corner[2].z);
    const int16_t key = static_cast<int16_t>(depthSum / 3);

    const int16_t n = Wrap16(game.faceCount + 1);
    game.faceOrder[static_cast<size_t>(game.faceCount)] = FaceOrderEntry{key, n};
    game.faceCount = n;
    const int64_t recordOffset = int64_t{kDrawRecordSlot} * n;
    if (Fits(drawList, recordOffset, 20)) std::memcpy(drawList.data + recordOffset, record, 20);
  }
}
