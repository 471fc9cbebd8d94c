// What the benchmarks time: one frame from the camera transform to the status-bar copy, on a machine set up
// as start-up sets it (headless kit, the game's layers and extended-memory blocks).
#pragma once

#include <chrono>
#include <cstdlib>

#include "platform/kit.h"
#include "platform/xms.h"
#include "render/camera.h"
#include "render/faces.h"
#include "render/projection.h"
#include "render/status_bar.h"
#include "shell/game_state.h"

namespace render_bench {

// The kit headless with 13 layers and no sound, the start-up game values, the fifteen blocks in their order.
inline bool StartMachine() {
  setenv("BRASK_VIDEO", "headless", 1);
  if (InitKit(13, 0, 0) != 0) return false;
  XmsInit();
  ResetGameState();
  game.xmsWorldVertices = XmsAlloc(128);
  game.xmsWorldView = XmsAlloc(128);
  game.xmsWorldTriangles = XmsAlloc(128);
  game.xmsDrawList = XmsAlloc(256);
  game.xmsDoorView = XmsAlloc(20);
  game.xmsSpriteView = XmsAlloc(20);
  game.xmsSpriteVertices = XmsAlloc(20);
  game.xmsSprites = XmsAlloc(20);
  game.xmsDoorVertices = XmsAlloc(20);
  game.xmsDoorTriangles = XmsAlloc(20);
  for (size_t k = 1; k <= 5; ++k) game.xmsTexture[k] = XmsAlloc(6);
  return true;
}

// Frame steps 1 to 11 without the player's input and the gameplay step.
inline void RenderFrame() {
  CopyLayer(3, 1);
  FillBox(1, 0, game.horizonRow, 319, 199, game.floorColour);
  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, game.worldVertexCount);
  TransformVertices(game.xmsDoorVertices, game.xmsDoorView, game.doorVertexCount);
  TransformVertices(game.xmsSpriteVertices, game.xmsSpriteView, game.spriteVertexCount);
  game.faceCount = 0;
  ProjectFaces(game.xmsWorldView, game.xmsWorldTriangles, game.worldTriangleCount);
  ProjectFaces(game.xmsDoorView, game.xmsDoorTriangles, game.doorTriangleCount);
  ProjectFaces(game.xmsSpriteView, game.xmsSprites, game.spriteCount);
  SortRecords(game.faceOrder.data(), game.faceCount, 4, 0);
  DrawFaces();
  if (game.fpsOverlayOn != 0) DrawFpsOverlay();
  CopyRegion(6, 0, 169, 319, 199, 1, 0, 169);
}

// Microseconds per frame: the best of several rounds of frames each (the least disturbed by the machine).
inline double MicrosecondsPerFrame(int frames, int rounds = 5) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) RenderFrame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / frames);
  }
  return best;
}

}  // namespace render_bench
