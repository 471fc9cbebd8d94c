// The single game state and the one fatal exit.
#include "shell/game_state.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

// The shutdown order of the fifteen blocks.
void FreeGameMemory() {
  const int16_t handles[] = {game.xmsWorldVertices, game.xmsWorldView,      game.xmsWorldTriangles,
                             game.xmsDrawList,      game.xmsDoorView,       game.xmsSpriteView,
                             game.xmsTexture[1],    game.xmsTexture[2],     game.xmsTexture[3],
                             game.xmsTexture[4],    game.xmsTexture[5],     game.xmsSpriteVertices,
                             game.xmsSprites,       game.xmsDoorVertices,   game.xmsDoorTriangles};
  for (int16_t h : handles) XmsFree(h);
}

[[noreturn]] void FatalError() {
  std::string text = KitErrorText();
  CloseKit();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  FreeGameMemory();
  std::exit(1);
}
