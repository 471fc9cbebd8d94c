// The sprite state of a level part in its files: the two temporary files SaveSpriteState writes, and the
// reading of a part's sprite files back into the sprite blocks when a saved game is restored.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dos_file.h"

// The temporary sprv and sprt files of the part as they are to be written from xmsSpriteVertices and
// xmsSprites (corners back to counting from 0). A failed move ends the game through FatalError.
std::vector<FileContents> SpriteStateFiles(int16_t level, int16_t part);
// spriteVertexCount, spriteCount and their records into the sprite blocks, from the level's own sprv and
// sprt files when partVisited(part) is 0, else from the part's temporary files.
void ReadSpriteState(int16_t level, int16_t part);
