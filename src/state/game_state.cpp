// The single game state and the one fatal exit.
#include "state/game_state.h"

#include <string>

#include "platform/fatal.h"
#include "platform/kit.h"
#include "platform/xms.h"

GameState game;

// Start-up has read the palette and placed the staging buffers before the initial values are set:
// those, and the command line, survive the reset.
void ResetGameState() {
  const std::string keptCommandLine = game.commandLine;
  const std::array<uint8_t, 768> keptPalette = game.palette;
  const uint32_t keptTextureAddress = game.textureBufferAddress;
  const uint32_t keptSpriteAddress = game.spriteBufferAddress;
  game = GameState{};
  game.commandLine = keptCommandLine;
  game.palette = keptPalette;
  game.textureBufferAddress = keptTextureAddress;
  game.spriteBufferAddress = keptSpriteAddress;
  game.weaponOwned[1] = 1;
  game.ammo[1] = 70;
  game.health = 100;
  game.currentWeapon = 1;
  game.restoreSlot = 1;
}

void StopMotionAndDoors() {
  game.forwardSpeed = 0;
  game.strafeSpeed = 0;
  game.quickTurnFrames = 0;
  game.wireframeOn = 0;
  for (size_t door = 20; door <= 23; ++door) {
    game.doorCounter[door] = 0;
    game.doorOpen[door] = 0;
  }
}

// The fifteen blocks in their allocation order, sizes in kilobytes; then the five textures of 6 KB.
namespace {
struct BlockSize16 {
  int16_t GameState::*handle;
  int16_t kilobytes;
};
constexpr BlockSize16 kGeometryBlocks[] = {
    {&GameState::xmsWorldVertices, 128}, {&GameState::xmsWorldView, 128},
    {&GameState::xmsWorldTriangles, 128}, {&GameState::xmsDrawList, 256},
    {&GameState::xmsDoorView, 20},        {&GameState::xmsSpriteView, 20},
    {&GameState::xmsSpriteVertices, 20},  {&GameState::xmsSprites, 20},
    {&GameState::xmsDoorVertices, 20},    {&GameState::xmsDoorTriangles, 20},
};
constexpr int16_t kTextureBlockKB = 6;
}  // namespace

void AllocateGameMemory(GameState& state) {
  // Every way out from here on frees the blocks, after the line is printed.
  AddFatalCleanup(FreeGameMemory, FatalStage::kAfterLine);
  for (const BlockSize16& block : kGeometryBlocks) state.*block.handle = XmsAlloc(block.kilobytes);
  for (size_t k = 1; k <= 5; ++k) state.xmsTexture[k] = XmsAlloc(kTextureBlockKB);
}

// The shutdown order of the fifteen blocks.
void FreeGameMemory() {
  const int16_t handles[] = {game.xmsWorldVertices, game.xmsWorldView,      game.xmsWorldTriangles,
                             game.xmsDrawList,      game.xmsDoorView,       game.xmsSpriteView,
                             game.xmsTexture[1],    game.xmsTexture[2],     game.xmsTexture[3],
                             game.xmsTexture[4],    game.xmsTexture[5],     game.xmsSpriteVertices,
                             game.xmsSprites,       game.xmsDoorVertices,   game.xmsDoorTriangles};
  for (int16_t h : handles) XmsFree(h);
}

// The line is made before the kit closes: closing it must not change the line.
[[noreturn]] void FatalError() { FatalExit(KitFailureLine()); }
