// LoadLevelPart: the eight files of a part into extended memory and the shared state, its pictures into
// their layers; LoadTextures; SaveSpriteState, which keeps each visited part's sprites in DATA\TEMP\.
#include "world/level_loader.h"

#include <array>

#include <cstdio>
#include <cstdlib>

#include "media/media.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/kit.h"
#include "platform/program.h"
#include "platform/settings.h"
#include "platform/xms.h"
#include "state/game_state.h"
#include "world/level_files.h"
#include "world/saved_games.h"
#include "world/sprite_state.h"

namespace {

// Filled by SetLoaderDrawing, which has to run before the first LoadLevelPart; Draw ends the
// program if an operation it needs is still null.
LoaderDrawing loaderDrawing{};

// The drawing operations are the game's; without them the loader cannot finish a part.
void Draw(void (*operation)()) {
  if (operation == nullptr) {
    std::fprintf(stderr, "The level loader was started before the game handed it its drawing operations\n");
    std::abort();
  }
  operation();
}

// A nonzero result from LoadImage means failure, and FatalError does not return, so callers can go
// on as if the picture were there.
void LoadPictureOrFail(int16_t layer, int16_t x, int16_t y, const std::string& file) {
  if (LoadImage(layer, x, y, file, game.palette.data()) != 0) FatalError();
}

// Each record goes into its slot as soon as it is read; a slot past the block's end fails the move,
// which is how a count too large for its block ends the game. The kit has no error of its own for a
// failed move (its text would be blank), so the line names the file and the record that did not fit.
void RecordDoesNotFit(const FieldFile& file, int16_t slot) {
  FileFailure(file.name, "Record " + NumberText(slot) + " does not fit in its extended-memory block");
}

// The offset is formed in 16 bits and then sign-extended. Slot 4095 gives 32760, the last one that
// works; slot 4096 gives 32768, which turns into -32768 and as an unsigned offset lies far beyond
// the block, so the move fails and the record is reported.
void StoreVertex(const FieldFile& file, int16_t handle, int16_t slot, const VertexRecord& v) {
  const int16_t words[3] = {v.x, v.y, v.z};
  const uint32_t offset = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(slot * 8)));
  if (XmsFromHost(handle, offset, words, kVertexRecordBytes) == 0) RecordDoesNotFit(file, slot);
}

// Corners count from 0 in the file and from 1 in memory, so corner 0 becomes 1, the vertex slot at
// byte 8. The offset is formed in 32 bits here, unlike the one for vertices, which lets slot 8191
// reach byte 131056 of a 128 KB block.
void StoreTriangle(const FieldFile& file, int16_t handle, int16_t slot, const TriangleRecord& t) {
  std::array<int16_t, 7> words = t.w;
  for (int i = 0; i < 3; ++i) words[i] = static_cast<int16_t>(words[i] + 1);
  const uint32_t offset = static_cast<uint32_t>(slot) * kTriangleSlotBytes;
  if (XmsFromHost(handle, offset, words.data(), kTriangleRecordBytes) == 0) RecordDoesNotFit(file, slot);
}

// The test k > 0 ends the loop for a count of 32767, where ++k wraps to a negative number that
// would still be below the count. A count of 0 or less reads nothing.
void ReadVertices(FieldFile& file, int16_t handle, int16_t count) {
  for (int16_t k = 1; k <= count && k > 0; ++k) StoreVertex(file, handle, k, ReadVertexRecord(file));
}

// This serves world triangles, door triangles and sprites alike, as all three have seven fields
// starting with corners. vertexCount must belong to the matching vertex file.
void ReadTriangles(FieldFile& file, int16_t handle, int16_t count, int16_t vertexCount) {
  for (int16_t k = 1; k <= count && k > 0; ++k) StoreTriangle(file, handle, k, ReadTriangleRecord(file, vertexCount));
}

void ShowLoadingScreen(int16_t level) {
  // The product is cut to a whole number, so a draw of 0.5 gives 2.5, then 2, and the picture
  // l2.bsv.
  const int n = static_cast<int>(RandomUniform() * 5.0);
  LoadPictureOrFail(0, 32, 0, "DATA\\LOADS\\l" + std::to_string(n) + ".bsv");
  // The blank takes the place of the minus sign: level 3 shows as "level 3", level -1 as
  // "level-1".
  const std::string number = level < 0 ? NumberText(level) : " " + NumberText(level);
  PrintText(0, "Loading level" + number + " ...", kCentreText, 150, 111);
  PrintText(0, "Author: " + LoadingScreenAuthor(), kCentreText, 170, 45);
  PrintText(0, "E-mail: " + LoadingScreenContact(), kCentreText, 190, 206);
}

}  // namespace

// A non-empty BRASK_AUTHOR takes precedence over the configured author.
std::string LoadingScreenAuthor() {
  const std::string value = Environment("BRASK_AUTHOR");
  return value.empty() ? Settings().author : value;
}

// This works like LoadingScreenAuthor, with BRASK_CONTACT in front of the configured contact.
std::string LoadingScreenContact() {
  const std::string value = Environment("BRASK_CONTACT");
  return value.empty() ? Settings().contact : value;
}

// Moves the game to another part, in the same level or a new one. The level counts as new when it
// differs from game.currentLevel; just then are the camera, keys and weapon animations reset and
// the loading screen shown. Within the same level the player keeps position and heading.
void LoadLevelPart(int16_t level, int16_t part) {
  // partVisited has room for parts 1..20 only: anything else is refused before the old part is touched.
  if (part < 1 || part > kMaxParts) {
    FileFailure(LevelFileName(kVerFile, level, part), "Part number outside 1..20");
  }
  // The visited marks belong to one level. Clearing them on a change makes the new level's parts
  // start from their original sprite files instead of temporary ones.
  if (level != game.currentLevel) game.partVisited.fill(0);
  // The old part's sprites must be saved before the counts and extended-memory blocks are
  // overwritten below, and under the old level and part numbers, which are still in the state
  // here. currentPart is 0 before the first load, when there is nothing to save.
  if (game.currentPart > 0) SaveSpriteState(game.currentLevel, game.currentPart);
  game.currentPart = part;

  std::array<FieldFile, 8> files;
  for (int kind = kVerFile; kind <= kSptFile; ++kind) {
    OpenFieldFile(files[kind], LevelFileName(static_cast<LevelFileKind>(kind), level, part));
  }
  // A first visit takes the sprites from the level's own files; a return takes the pair
  // SaveSpriteState wrote, so changes made to the sprites persist within the level.
  if (game.partVisited[part] == 0) {
    OpenFieldFile(files[kSprvFile], LevelFileName(kSprvFile, level, part));
    OpenFieldFile(files[kSprtFile], LevelFileName(kSprtFile, level, part));
  } else {
    OpenFieldFile(files[kSprvFile], TempSpriteVertexName(level, part));
    OpenFieldFile(files[kSprtFile], TempSpriteName(level, part));
  }

  // Each of these six files starts with its record count, which has to be taken off before the
  // records can be read. The vertex counts are also needed later to check triangle corners.
  game.worldVertexCount = ReadNumberField(files[kVerFile]);
  game.worldTriangleCount = ReadNumberField(files[kTriFile]);
  game.doorVertexCount = ReadNumberField(files[kSpvFile]);
  game.doorTriangleCount = ReadNumberField(files[kSptFile]);
  game.spriteVertexCount = ReadNumberField(files[kSprvFile]);
  game.spriteCount = ReadNumberField(files[kSprtFile]);

  const MapHeader header = ReadMapHeader(files[kMapFile]);
  game.mapRows = header.rows;
  game.mapCols = header.cols;

  // currentLevel still holds the old level up to this test, which is why it is assigned inside the
  // block and not at the top.
  if (level != game.currentLevel) {
    // A start X of 7 puts the camera at 700, on a cell boundary. With the header limited to 30 x
    // 50 the largest value is 5000, well within 16 bits.
    game.cameraX = static_cast<int16_t>(100 * header.startX);
    game.cameraY = 50;
    game.cameraZ = static_cast<int16_t>(100 * header.startZ);
    game.currentLevel = level;
    game.cameraPitch = game.cameraYaw = game.cameraRoll = 0;
    for (int i = 1; i <= 3; ++i) game.keyHeld[i] = game.weaponAnim[i] = 0;
    RememberLevelEntry();
    ShowLoadingScreen(level);
    game.cameraPitch = game.cameraYaw = game.cameraRoll = 0;
    game.horizonRow = 100;
    WaitRetrace(120);
  }

  ReadVertices(files[kVerFile], game.xmsWorldVertices, game.worldVertexCount);
  ReadTriangles(files[kTriFile], game.xmsWorldTriangles, game.worldTriangleCount, game.worldVertexCount);
  ReadVertices(files[kSpvFile], game.xmsDoorVertices, game.doorVertexCount);
  ReadVertices(files[kSprvFile], game.xmsSpriteVertices, game.spriteVertexCount);
  ReadTriangles(files[kSptFile], game.xmsDoorTriangles, game.doorTriangleCount, game.doorVertexCount);
  ReadTriangles(files[kSprtFile], game.xmsSprites, game.spriteCount, game.spriteVertexCount);

  // The cells follow the header in the same file, row by row. Cells outside mapRows x mapCols are
  // not written here and may hold values of an earlier part.
  for (int r = 1; r <= game.mapRows; ++r) {
    for (int c = 1; c <= game.mapCols; ++c) game.levelMap[r][c] = ReadNumberField(files[kMapFile]);
  }

  const IniRecord ini = ReadIni(files[kIniFile]);
  // The checks come before the loop below, so no door or exit number enters the state unless all
  // of them passed.
  CheckIniAgainstMap(files[kIniFile], ini, header);
  for (int k = 0; k < 4; ++k) {
    const auto& d = ini.door[k];
    // The five numbers of a door are split into three for the trigger and two for the cell, and
    // group 0 goes to index 20. Exits keep their five together, starting at index 24.
    game.doorTrigger[kFirstDoor + k] = {d[0], d[1], d[2]};
    game.doorCell[kFirstDoor + k] = {d[3], d[4]};
    game.exitTrigger[kFirstExit + k] = ini.exit[k];
  }
  game.floorColour = ini.floorColour;

  LoadTextures(ini.texture[0], ini.texture[1], ini.texture[2], ini.texture[3], ini.texture[4]);
  Draw(loaderDrawing.drawCollisionMap);
  const std::string l = NumberText(level);
  LoadPictureOrFail(4, 0, 0, "DATA\\BACKGR\\b" + l + "_1.bsv");
  LoadPictureOrFail(5, 0, 0, "DATA\\BACKGR\\b" + l + "_2.bsv");
  Draw(loaderDrawing.scrollPanorama);
  LoadPictureOrFail(10, 0, 0, "DATA\\SPRITES\\spr1.bsv");
  LoadPictureOrFail(11, 0, 0, "DATA\\SPRITES\\spr2.bsv");
  LoadPictureOrFail(7, 0, 0, "DATA\\SPRITES\\enemy1.bsv");
  LoadPictureOrFail(8, 0, 0, "DATA\\SPRITES\\enemy2.bsv");
  LoadPictureOrFail(9, 0, 0, "DATA\\SPRITES\\enemy3.bsv");
  Draw(loaderDrawing.drawStatusBar);
  // Saving at once creates the temporary pair for this part, and the mark follows after it. A set
  // mark therefore means the files that a later visit opens have been written.
  SaveSpriteState(level, part);
  game.partVisited[part] = 1;
}

void SetLoaderDrawing(const LoaderDrawing& drawing) { loaderDrawing = drawing; }

void LoaderDrawStatusBar() { Draw(loaderDrawing.drawStatusBar); }

// Layer 2 serves as a work surface: each picture is loaded there, its upper left 64 x 64 pixels
// are taken into textureBuffer, and the buffer is copied to the handle of texture k. The five pass
// through the same buffer in turn, so afterwards it holds the last one. Clearing the layer removes
// the final picture.
void LoadTextures(const std::string& name1, const std::string& name2, const std::string& name3,
                  const std::string& name4, const std::string& name5) {
  const std::string* names[5] = {&name1, &name2, &name3, &name4, &name5};
  for (int k = 1; k <= 5; ++k) {
    LoadPictureOrFail(2, 0, 0, "DATA\\TEXTURES\\" + *names[k - 1]);
    GetBlock(2, 0, 0, 63, 63, game.textureBuffer);
    // The whole staging buffer is moved, not just the block's part of it; its 5782 bytes fit the 6
    // KB set aside for each texture.
    XmsFromHost(game.xmsTexture[k], 0, game.textureBuffer.data(), kStagingBytes);
  }
  ClearLayer(2);
}

// Writes the sprites now in memory, so level and part must name the part they belong to. A failed
// write ends the game with the name of the first file, whichever of them caused it.
void SaveSpriteState(int16_t level, int16_t part) {
  // Both files are replaced as one, so a run that ends mid-write leaves the old pair or the new one.
  const std::vector<FileContents> files = SpriteStateFiles(level, part);
  if (!WriteFilesTogether(files)) {
    FileFailure(files[0].dosPath, "Cannot write file: " + WriteErrorText(LastWriteError()));
  }
}
