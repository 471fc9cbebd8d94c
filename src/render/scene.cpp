// The scene of one frame composed in layer 1: sky, floor, and every face and sprite in view, back to front.
#include "render/scene.h"

#include "platform/kit.h"
#include "render/camera.h"
#include "render/faces.h"
#include "render/paint_list.h"
#include "render/projection.h"
#include "state/game_state.h"

void RenderScene() {
  // The frame is noted first and painted at the end, from the nearest face back (see paint_list.h).
  OpenPaintList();
  // The sky panorama becomes the background; the floor runs from the horizon row to the last row.
  PaintBackground(3, 1, game.horizonRow, game.floorColour);

  // World, door and sprite vertices into camera space.
  TransformVertices(game.xmsWorldVertices, game.xmsWorldView, game.worldVertexCount);
  TransformVertices(game.xmsDoorVertices, game.xmsDoorView, game.doorVertexCount);
  TransformVertices(game.xmsSpriteVertices, game.xmsSpriteView, game.spriteVertexCount);

  // This frame's face list, ordered by depth and painted back to front.
  game.faceCount = 0;
  ProjectFaces(game.xmsWorldView, game.xmsWorldTriangles, game.worldTriangleCount);
  ProjectFaces(game.xmsDoorView, game.xmsDoorTriangles, game.doorTriangleCount);
  ProjectFaces(game.xmsSpriteView, game.xmsSprites, game.spriteCount);
  SortRecords(game.faceOrder.data(), game.faceCount, 4, 0);
  DrawFaces();
  ClosePaintList();
}
