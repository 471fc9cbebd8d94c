// The headless world of the gameplay tests.
#include "game_test_support.h"

#include <cstdlib>

#include "game/collision_map.h"
#include "game/gameplay_step.h"
#include "game/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/xms.h"
#include "state/game_state.h"
#include "shell/shell.h"

namespace gameplay_test {

namespace {

// The handles start-up gave, kept across the per-test resets of the state.
GameState handles;

}  // namespace

// A failed ASSERT returns from this function only: the caller carries on, and since the flag is
// set last, the next call tries the whole start-up again.
void StartKitOnce() {
  static bool started = false;
  if (started) return;
  setenv("BRASK_VIDEO", "headless", 1);
  ASSERT_EQ(InitKit(13, 0, 0), 0) << KitErrorText();
  ASSERT_EQ(InitVideo(), 0) << KitErrorText();
  InstallKeyboard();
  XmsInit();
  // The handles go into the saved copy, not into game, so a test must call FreshState before it
  // touches XMS through game.
  AllocateGameMemory(handles);
  InstallGameHooks();
  started = true;
}

// Needs StartKitOnce first. The reset comes before the copying, or it would wipe the handles just
// put back.
void FreshState(int16_t rows, int16_t cols) {
  ResetGameState();
  game.xmsWorldVertices = handles.xmsWorldVertices;
  game.xmsWorldView = handles.xmsWorldView;
  game.xmsWorldTriangles = handles.xmsWorldTriangles;
  game.xmsDrawList = handles.xmsDrawList;
  game.xmsDoorView = handles.xmsDoorView;
  game.xmsSpriteView = handles.xmsSpriteView;
  game.xmsSpriteVertices = handles.xmsSpriteVertices;
  game.xmsSprites = handles.xmsSprites;
  game.xmsDoorVertices = handles.xmsDoorVertices;
  game.xmsDoorTriangles = handles.xmsDoorTriangles;
  game.xmsTexture = handles.xmsTexture;
  game.mapRows = rows;
  game.mapCols = cols;
  game.horizonRow = 100;
  game.currentLevel = 1;
  game.currentPart = 1;
  for (int16_t l = 0; l <= 13; ++l) ClearLayer(l);
  LetGoAll();
}

// Cells count from 1 and inner ones keep their codes. The probes read pixels, so DrawCollisionMap
// must follow.
void WallTheEdge() {
  for (int r = 1; r <= game.mapRows; ++r) {
    for (int c = 1; c <= game.mapCols; ++c) {
      if (r == 1 || c == 1 || r == game.mapRows || c == game.mapCols) game.levelMap[r][c] = 1;
    }
  }
}

// Keys stay down across frames until let go.
void Hold(std::initializer_list<int16_t> keys) {
  for (int16_t k : keys) KitKeyEvent(k, true);
}

void LetGo(std::initializer_list<int16_t> keys) {
  for (int16_t k : keys) KitKeyEvent(k, false);
}

void LetGoAll() {
  for (int k = 1; k < 128; ++k) KitKeyEvent(k, false);
}

// Each record fills 14 bytes of a 16-byte slot: sprite 3 starts at byte 48.
void PutSprite(int s, int16_t corner3, int16_t a4, int16_t a5, int16_t a6, int16_t kind) {
  const int16_t record[7] = {corner3, corner3, corner3, a4, a5, a6, kind};
  ASSERT_EQ(XmsFromHost(game.xmsSprites, 16u * static_cast<uint32_t>(s), record, 14), 1);
}

// Vertices take 6 bytes of every 8, so vertex 5 starts at byte 40.
void PutSpriteVertex(int v, int16_t x, int16_t y, int16_t z) {
  const int16_t vertex[3] = {x, y, z};
  ASSERT_EQ(XmsFromHost(game.xmsSpriteVertices, 8u * static_cast<uint32_t>(v), vertex, 6), 1);
}

void FillLayer(int16_t layer, uint8_t colour) {
  uint8_t* pixels = LayerPixels(layer);
  for (int i = 0; i < kLayerBytes; ++i) pixels[i] = colour;
}

// Nothing is drawn here; EnemySoak calls RenderScene itself.
void Frame() {
  ReadPlayerInput();
  GameplayStep();
}

}  // namespace gameplay_test
