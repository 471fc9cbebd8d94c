// The sprite state of a part: the temporary files it is written to, and its reading back on a restore.
#include "world/sprite_state.h"

#include "state/game_state.h"
#include "platform/xms.h"
#include "world/level_files.h"

namespace {

// The kit has no text for a failed move, so the line names the file and the record that did not fit.
void RecordDoesNotFit(const FieldFile& file, int16_t slot) {
  FileFailure(file.name, "Record " + NumberText(slot) + " does not fit in its extended-memory block");
}

uint32_t VertexOffset(int16_t slot) {
  // The vertex slot's offset is formed from the 16-bit product 8 k, as the loader forms it.
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(slot * 8)));
}

}  // namespace

std::vector<FileContents> SpriteStateFiles(int16_t level, int16_t part) {
  std::vector<VertexRecord> vertices;
  for (int16_t k = 1; k <= game.spriteVertexCount && k > 0; ++k) {
    int16_t words[3];
    if (XmsToHost(words, game.xmsSpriteVertices, VertexOffset(k), kVertexRecordBytes) == 0) FatalError();
    vertices.push_back({words[0], words[1], words[2]});
  }
  std::vector<TriangleRecord> sprites;
  for (int16_t k = 1; k <= game.spriteCount && k > 0; ++k) {
    TriangleRecord t;
    if (XmsToHost(t.w.data(), game.xmsSprites, static_cast<uint32_t>(k) * kTriangleSlotBytes,
                  kTriangleRecordBytes) == 0) {
      FatalError();
    }
    for (int i = 0; i < 3; ++i) t.w[i] = static_cast<int16_t>(t.w[i] - 1);
    sprites.push_back(t);
  }
  return {{TempSpriteVertexName(level, part), FormatVertexFile(vertices)},
          {TempSpriteName(level, part), FormatTriangleFile(sprites)}};
}

void ReadSpriteState(int16_t level, int16_t part) {
  FieldFile vertexFile, spriteFile;
  if (game.partVisited[part] == 0) {
    OpenFieldFile(vertexFile, LevelFileName(kSprvFile, level, part));
    OpenFieldFile(spriteFile, LevelFileName(kSprtFile, level, part));
  } else {
    OpenFieldFile(vertexFile, TempSpriteVertexName(level, part));
    OpenFieldFile(spriteFile, TempSpriteName(level, part));
  }
  game.spriteVertexCount = ReadNumberField(vertexFile);
  game.spriteCount = ReadNumberField(spriteFile);
  for (int16_t k = 1; k <= game.spriteVertexCount && k > 0; ++k) {
    const VertexRecord v = ReadVertexRecord(vertexFile);
    const int16_t words[3] = {v.x, v.y, v.z};
    if (XmsFromHost(game.xmsSpriteVertices, VertexOffset(k), words, kVertexRecordBytes) == 0) {
      RecordDoesNotFit(vertexFile, k);
    }
  }
  for (int16_t k = 1; k <= game.spriteCount && k > 0; ++k) {
    std::array<int16_t, 7> words = ReadTriangleRecord(spriteFile, game.spriteVertexCount).w;
    for (int i = 0; i < 3; ++i) words[i] = static_cast<int16_t>(words[i] + 1);
    if (XmsFromHost(game.xmsSprites, static_cast<uint32_t>(k) * kTriangleSlotBytes, words.data(),
                    kTriangleRecordBytes) == 0) {
      RecordDoesNotFit(spriteFile, k);
    }
  }
}
