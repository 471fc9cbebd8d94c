// Painting the frame's draw list from the farthest face to the nearest: flat, shaded, textured and
// see-through faces, sprite pictures, or every record as an outline while the wireframe is on.
#include "render/faces.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/arith.h"
#include "platform/kit.h"
#include "platform/xms.h"
#include "render/paint_list.h"
#include "render/projection.h"
#include "render/sprites.h"
#include "state/game_state.h"

namespace {

constexpr int16_t kDrawLayer = 1;
constexpr int16_t kSeeThroughLayer = 13;
constexpr int16_t kWireColour = 15;

// Texture corners by corner code 0..3: (u, v).
constexpr int16_t kCornerUV[4][2] = {{0, 63}, {63, 63}, {63, 0}, {0, 0}};

// A texture load copies the texture's block into textureBuffer. Inside the loop the fills read the texels
// straight from the block instead (the blocks stay as they are all frame, the buffer does not) and the copy
// is made once, when the loop hands over to code that might look at the buffer (the game's steps that an
// enemy's or explosive object's drawing runs) and at the end: the buffer holds what the loads leave whenever
// anyone else can see it. Nothing a sprite's drawing does writes the buffer, so after the copy the block
// still holds what the buffer holds; the other sprites only cut and put their pictures.
struct TextureState {
  int16_t lastCode = 0;
  int16_t uv[6] = {};  // each corner's u and v, kept for corner codes outside 0..3
  const uint8_t* texels = game.textureBuffer.data();  // the texture the fills read
  bool copyOwed = false;
};

void SettleTexture(TextureState& state) {
  if (!state.copyOwed) return;
  std::memcpy(game.textureBuffer.data(), state.texels, kStagingBytes);
  state.copyOwed = false;
}

void LoadTexture(int texture, TextureState& state) {
  const int16_t handle = game.xmsTexture[static_cast<size_t>(texture)];
  uint32_t size = 0;
  const uint8_t* block = XmsBlockData(handle, &size);
  if (block != nullptr && size >= kStagingBytes) {
    state.texels = block;
    state.copyOwed = true;
    return;
  }
  // A block that cannot give a whole buffer: the move is made (and refused) as it stands.
  SettleTexture(state);
  XmsToHost(game.textureBuffer.data(), handle, 0, kStagingBytes);
  state.texels = game.textureBuffer.data();
}

}  // namespace

// The load tests in their order; codes 13 and 28 pass none of them and draw with whatever the buffer holds.
int TextureToLoad(int16_t code, int16_t last) {
  if (code == 10 && last != 10) return 5;
  if (code == 11 && last != 11) return 1;
  if (code == 12 && last != 12) return 2;
  if (code > 13 && code < 28 && (last < 13 || last > 27)) return 4;
  if (code > 399 && last < 400) return 5;
  return 0;
}

namespace {

void DrawTexturedFace(const int16_t (&w)[11], TextureState& state) {
  const int16_t code = w[10];
  // The corners' (u, v) taken in registers (u in the low half of each corner's 32 bits) and written as the
  // draw reads them back, the first two corners together: stored corner by corner, they would be waited for.
  uint64_t firstTwo;
  uint32_t third;
  std::memcpy(&firstTwo, state.uv, 8);
  std::memcpy(&third, state.uv + 4, 4);
  const auto cornerUV = [&](int c, uint32_t kept) {
    const int16_t corner = w[7 + c];
    if (corner < 0 || corner > 3) return kept;
    uint32_t uv;
    std::memcpy(&uv, kCornerUV[corner], 4);
    return uv;
  };
  const uint32_t first = cornerUV(0, static_cast<uint32_t>(firstTwo));
  firstTwo = first | uint64_t{cornerUV(1, static_cast<uint32_t>(firstTwo >> 32))} << 32;
  third = cornerUV(2, third);
  std::memcpy(state.uv, &firstTwo, 8);
  std::memcpy(state.uv + 4, &third, 4);
  // A face with the code of the face before loads nothing.
  if (code != state.lastCode) {
    if (const int texture = TextureToLoad(code, state.lastCode); texture != 0) LoadTexture(texture, state);
    state.lastCode = code;
  }

  int16_t xy[6];
  std::memcpy(xy, &w[1], sizeof xy);
  // The buffer changes with the next load or settling; a texture block stays as it is all frame.
  const bool inBuffer = state.texels == game.textureBuffer.data();
  const std::span<const uint8_t> texels(state.texels, kStagingBytes);
  // Texels of colour 0 leave the frame as it was: the grille shows what lies behind. It is drawn through
  // layer 13, which ends the frame holding the last see-through face alone.
  const bool seeThrough = code >= 400;
  PaintTriangleTextured(kDrawLayer, xy, state.uv, texels, inBuffer, seeThrough, seeThrough ? kSeeThroughLayer : int16_t{-1});
}

}  // namespace

void DrawFaces() {
  uint32_t drawListSize = 0;
  const uint8_t* drawList = XmsBlockData(game.xmsDrawList, &drawListSize);
  TextureState texture;
  int16_t w[11] = {};  // the record's words, 1-based
  OpenPaintList();
  for (int k = game.faceCount - 1; k >= 0; --k) {
    const int64_t offset = int64_t{kDrawRecordSlot} * game.faceOrder[static_cast<size_t>(k)].face;
    if (drawList != nullptr && offset >= 0 && offset + 20 <= int64_t{drawListSize}) {
      std::memcpy(&w[1], drawList + offset, 20);
    }

    if (game.wireframeOn != 0) {
      FlushPaintList();
      DrawLine(kDrawLayer, w[1], w[2], w[3], w[4], kWireColour);
      DrawLine(kDrawLayer, w[3], w[4], w[5], w[6], kWireColour);
      DrawLine(kDrawLayer, w[5], w[6], w[1], w[2], kWireColour);
      continue;
    }

    const int16_t code = w[10];
    if (code == 0) {
      // The third corner one row lower.
      PaintTriangle(kDrawLayer, w[1], w[2], w[3], w[4], w[5], Wrap16(w[6] + 1), w[7]);
    } else if (code == 1) {
      PaintTriangleShaded(kDrawLayer, w[1], w[2], w[7], w[3], w[4], w[8], w[5], w[6], w[9]);
    } else if ((code >= 10 && code <= 28) || (code >= 400 && code <= 405)) {
      DrawTexturedFace(w, texture);
    } else if (IsSpriteKind(code)) {
      if (SpriteActs(code)) SettleTexture(texture);
      DrawSprite(w);
    }
  }
  ClosePaintList();
  SettleTexture(texture);
}
