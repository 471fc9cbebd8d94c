// The one shared state of the game: camera and player, the loaded level part, doors, weapons, keys,
// toggles, extended-memory handles and staging buffers. Every module reads and writes it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/face_limit.h"   // kMaxFaces: faceOrder entries a frame

constexpr int kMaxMapRows = 30;
constexpr int kMaxMapCols = 50;
constexpr int kMaxParts = 20;
constexpr int kStagingBytes = 5782;     // textureBuffer and spriteBuffer: 2891 words
constexpr int kTextureBlockBytes = 64 * 64 + 4;

// One entry of faceOrder: the depth key, then the 1-based draw-record number.
struct FaceOrderEntry {
  int16_t key;
  int16_t face;
};
static_assert(sizeof(FaceOrderEntry) == 4);

struct GameState {
  // Camera and player. Positions in world units (100 to a map cell), angles in whole degrees.
  int16_t cameraX = 0;         // across the map (columns); level entry: 100 x start X
  int16_t cameraY = 0;         // eye height; level entry: 50
  int16_t cameraZ = 0;         // along the map (rows); level entry: 100 x start Z
  int16_t cameraPitch = 0;     // 0..359; 0 on level entry and after a restore
  int16_t cameraYaw = 0;       // heading 0..359: 0 looks along +Z, 90 along +X
  int16_t cameraRoll = 0;      // kept, never applied
  int16_t horizonRow = 0;      // first row of the floor fill, 20..180; 100 on level entry and restore
  int16_t forwardSpeed = 0;    // units a frame, decays by 1 a frame
  int16_t strafeSpeed = 0;     // positive moves right
  int16_t quickTurnFrames = 0; // frames left of the 180-degree turn
  int16_t health = 0;          // start: 100; at 0 or below the player dies
  std::array<int16_t, 4> ammo{};         // (1..3) rounds; start: weapon 1 has 70
  int16_t currentWeapon = 0;             // 0 none, 1 pistol, 2 rifle, 3 machine gun; start: 1
  std::array<int16_t, 4> weaponOwned{};  // (1..3); start: (1) = 1
  std::array<int16_t, 4> weaponAnim{};   // (1..3) firing frames left; 0 on restore and level entry
  std::array<int16_t, 4> keyHeld{};      // (1..3) keys of this level; 0 on level entry

  // Toggles and counters.
  int16_t wireframeOn = 0;     // faces drawn as outlines; 0 on death and restore
  int16_t mapOverlayOn = 0;    // the collision map over the view
  int16_t fpsOverlayOn = 0;    // the frame-rate text
  int16_t fpsFrameCount = 0;   // frames counted in the current second
  int32_t fpsNextSecond = 0;   // whole seconds of the time of day at which the count is taken
  int16_t fpsShown = 0;        // the frame rate on show
  int16_t soundOn = 0;         // 1 while sound effects are in use
  int16_t restoreSlot = 0;     // the slot saved last, restored on death; start: 1

  // The level part (set by the loader unless noted).
  int16_t currentLevel = 0;    // 0 before the first load; also written by a restore
  int16_t currentPart = 0;
  std::array<int16_t, kMaxParts + 1> partVisited{};  // (1..20) parts of this level already entered
  int16_t mapRows = 0;         // used size of levelMap, at most 30 x 50
  int16_t mapCols = 0;
  std::array<std::array<int16_t, kMaxMapCols + 1>, kMaxMapRows + 1> levelMap{};  // (row 1..30, col 1..50)
  int16_t floorColour = 0;
  std::array<std::array<int16_t, 3>, 24> doorTrigger{};  // (20..23): low bound, high bound, line
  std::array<std::array<int16_t, 2>, 24> doorCell{};     // (20..23): row, column of the door's cell
  std::array<std::array<int16_t, 5>, 28> exitTrigger{};  // (24..27): low, high, line, target level, part
  std::array<int16_t, 24> doorCounter{};    // (20..23) 22..1 opening, -22..-1 closing; 0 on death/restore
  std::array<int32_t, 24> doorOpenTime{};   // (20..23) whole seconds at which the door finished opening
  std::array<int16_t, 24> doorOpen{};       // (20..23) 1 while open
  int16_t worldVertexCount = 0;
  int16_t worldTriangleCount = 0;
  int16_t doorVertexCount = 0;
  int16_t doorTriangleCount = 0;
  int16_t spriteVertexCount = 0;
  int16_t spriteCount = 0;

  // Per frame.
  int16_t faceCount = 0;                              // entries of faceOrder made this frame
  std::array<FaceOrderEntry, kMaxFaces> faceOrder{};  // (0..2000)

  // The sky panorama's scroll position, kept for the whole run.
  int16_t panoramaColumn = 0;                    // 0..319
  std::array<int16_t, 2> panoramaLayers{4, 5};   // the two halves, swapped at both ends

  // Buffers and text.
  std::array<uint8_t, 768> palette{};                 // the game palette, 6-bit (R, G, B)
  std::array<uint8_t, kStagingBytes> textureBuffer{}; // one 64x64 texture in block layout
  std::array<uint8_t, kStagingBytes> spriteBuffer{};  // one sprite picture in block layout
  uint32_t textureBufferAddress = 0;                  // conventional-memory address of textureBuffer
  uint32_t spriteBufferAddress = 0;
  std::string commandLine;                            // trimmed, upper-cased command-line tail

  // Extended-memory handles, held for the whole run.
  int16_t xmsWorldVertices = 0;   // 128 KB, 8-byte vertex slots from 1
  int16_t xmsWorldView = 0;       // 128 KB, the same in camera space
  int16_t xmsWorldTriangles = 0;  // 128 KB, 16-byte triangle slots
  int16_t xmsDrawList = 0;        // 256 KB, 32-byte draw records of this frame
  int16_t xmsDoorView = 0;        // 20 KB
  int16_t xmsSpriteView = 0;      // 20 KB
  int16_t xmsSpriteVertices = 0;  // 20 KB
  int16_t xmsSprites = 0;         // 20 KB, 16-byte sprite records
  int16_t xmsDoorVertices = 0;    // 20 KB
  int16_t xmsDoorTriangles = 0;   // 20 KB
  std::array<int16_t, 6> xmsTexture{};  // (1..5) 6 KB each, one textureBuffer at byte 0
};

// The single instance, created at start-up and living until the program ends.
extern GameState game;

// Program start: everything zero, then the initial values (start-up step 3). The palette, the staging
// buffers' addresses and commandLine are kept: start-up has already filled them.
void ResetGameState();

// The player stops and the doors go idle where they stand (the end of a level, the death, a restore):
// forwardSpeed, strafeSpeed, quickTurnFrames and wireframeOn 0, doorCounter and doorOpen of 20..23 0.
void StopMotionAndDoors();

// Allocates the fifteen extended-memory blocks in their order and sizes into the handles of state
// (start-up step 11; the results are not examined).
void AllocateGameMemory(GameState& state);
// Frees the fifteen extended-memory blocks in the shutdown order.
void FreeGameMemory();

// Ends the game after a kit failure through the fatal path: the kit closed, the failure's line printed
// (the file it was about, then KitErrorText without its trailing blanks), the blocks freed, exit code 1.
[[noreturn]] void FatalError();
