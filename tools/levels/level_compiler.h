// The level compiler: a part written as a text map (a header and a grid of cells) turned into the eight
// files the game reads, with the checks that keep it playable. brask-data and brask-levels call it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "world/level_files.h"

// Compiles every content/levels/level<L>_<P>.txt into outDataDir/LEVELS/LEVEL<L>/; false with the
// messages (file:line:column: message, one a line) when any part or any pairing of parts is refused.
bool CompileAllLevels(const std::string& contentLevelsDir, const std::string& outDataDir, std::string& error);

// ---- The steps, for brask-levels and the tests --------------------------------------------------------

// One thing standing on a floor cell: a sprite of the given kind (enemies carry their health).
struct Placement {
  int16_t kind = 0;
  int16_t health = 0;
};

struct ExitTarget {
  bool defined = false;
  int16_t level = 0;
  int16_t part = 0;
  int line = 0;   // of its header line, for messages
};

struct PartSource {
  std::string file;          // the name used in messages
  int16_t level = 0;
  int16_t part = 0;
  std::array<std::string, 5> textures;
  bool texturesGiven = false;
  int16_t floorColour = -1;
  int16_t flatColour = 238;
  int16_t shadeTop = 226;
  int16_t shadeBottom = 238;
  std::array<ExitTarget, 4> exits;     // exits 24..27
  std::map<char, Placement> legend;    // the sprite letters (defaults, then the part's own place lines)
  std::vector<std::string> rows;       // the grid, row 1 first
  int firstRowLine = 0;                // file line of row 1
};

// The eight files of a part, records as they are written (triangle corners counted from 0).
struct CompiledPart {
  PartSource source;
  MapHeader header;
  bool startGiven = false;                   // the map has its '@'; otherwise the compiler chose the start
  std::vector<std::vector<int16_t>> cells;   // mapRows x mapCols cell codes
  IniRecord ini;
  std::vector<VertexRecord> worldVertices, doorVertices, spriteVertices;
  std::vector<TriangleRecord> worldTriangles, doorTriangles, sprites;
};

// "level<L>_<P>.txt" gives L and P; false for any other name.
bool PartNumbersFromName(const std::string& fileName, int16_t& level, int16_t& part);
bool ParsePart(const std::string& fileName, const std::string& text, int16_t level, int16_t part, PartSource& out,
               std::string& error);
// Geometry, sprites, map and ini of one part, and the checks that need only that part.
bool BuildPart(const PartSource& source, CompiledPart& out, std::string& error);
// Parts without '@' start at the free place nearest to where the first exit into them leaves the player
// (the door it opens taken as open), when that can be reached; BuildPart has already given them the
// first free place in reading order.
void PlaceStartsAtArrivals(std::vector<CompiledPart>& parts);
// The checks across the parts of the levels compiled together: every exit lands on free floor before the
// door it opens, every level holds its three keys.
bool CheckLevels(const std::vector<CompiledPart>& parts, std::string& error);
// The eight files under outDataDir/LEVELS/LEVEL<L>/ (directories made as needed).
bool WritePart(const CompiledPart& part, const std::string& outDataDir, std::string& error);
// Reads, builds and checks every part of a directory (nothing written).
bool CompileDirectory(const std::string& contentLevelsDir, std::vector<CompiledPart>& parts, std::string& error);
