// The level files of a part and the temporary sprite files: their names, record layouts, readers and the
// one line format the game and the level compiler both write. Shared by the loader and tools/levels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_file.h"

// Extended-memory slots: vertex k at byte 8k (6 bytes used), triangle or sprite k at byte 16k (14 used).
constexpr uint32_t kVertexSlotBytes = 8;
constexpr uint32_t kVertexRecordBytes = 6;
constexpr uint32_t kTriangleSlotBytes = 16;
constexpr uint32_t kTriangleRecordBytes = 14;

// What the blocks hold (slot numbers from 1; the world's vertex offset is formed in 16 bits).
constexpr int kMaxWorldVertices = 4095;
constexpr int kMaxWorldTriangles = 8191;
constexpr int kMaxSmallVertices = 2559;    // door and sprite vertices (20 KB blocks)
constexpr int kMaxSmallTriangles = 1279;   // door triangles and sprites

// Door codes 20..23 and exit codes 24..27: indexes, map cell codes and trigger numbers alike.
constexpr int kFirstDoor = 20;
constexpr int kFirstExit = 24;

// The eight files of a part, in the loader's opening order.
enum LevelFileKind { kVerFile, kTriFile, kMapFile, kIniFile, kSpvFile, kSptFile, kSprvFile, kSprtFile };
constexpr std::array<const char*, 8> kLevelFileStems = {"ver", "tri", "map", "ini", "spv", "spt", "sprv", "sprt"};

// The decimal text of a 16-bit number: a leading "-" when negative, no blanks, no leading zeros.
std::string NumberText(int16_t n);
// "DATA\LEVELS\LEVEL" L "\" stem L "_" P ".dat"
std::string LevelFileName(LevelFileKind kind, int16_t level, int16_t part);
// "DATA\TEMP\sprv" L "_" P ".dat" and "DATA\TEMP\sprt" L "_" P ".dat"
std::string TempSpriteVertexName(int16_t level, int16_t part);
std::string TempSpriteName(int16_t level, int16_t part);
// The same name relative to DATA, with "/" separators, for the tools writing a DATA tree.
std::string LevelFileRelativePath(LevelFileKind kind, int16_t level, int16_t part);

struct VertexRecord {
  int16_t x = 0, y = 0, z = 0;
  bool operator==(const VertexRecord&) const = default;
};
// Corners 1..3 then attributes 4..7. In files corners count from 0, in memory from 1.
struct TriangleRecord {
  std::array<int16_t, 7> w{};
  bool operator==(const TriangleRecord&) const = default;
};

struct MapHeader {
  int16_t rows = 0, cols = 0, startZ = 0, startX = 0;
};

// The ini file: four door groups (low, high, line, cell row, cell column), four exit groups (low, high,
// line, target level, target part), five texture names and the floor colour.
struct IniRecord {
  std::array<std::array<int16_t, 5>, 4> door{};
  std::array<std::array<int16_t, 5>, 4> exit{};
  std::array<std::string, 5> texture;
  int16_t floorColour = 0;
};

VertexRecord ReadVertexRecord(FieldFile& file);
// Reads the seven fields as written; corners are checked against vertexCount (0..count-1) and a corner
// outside ends the program with a line naming the file.
TriangleRecord ReadTriangleRecord(FieldFile& file, int16_t vertexCount);
// Reads the four header fields and refuses a map larger than 30 x 50, which levelMap cannot hold.
MapHeader ReadMapHeader(FieldFile& file);
// Reads the fourteen groups; a texture name that would leave DATA\TEXTURES\ is refused.
IniRecord ReadIni(FieldFile& file);
// Door cells on the map (or 0, 0 for no door) and exit targets in levels 1.. and parts 1..20 (or 0, 0 for
// no exit): anything else is refused with the ini file's name.
void CheckIniAgainstMap(const FieldFile& file, const IniRecord& ini, const MapHeader& map);

// A texture name stays inside DATA\TEXTURES\: no "\" or "/", no drive ":", no "..".
bool TextureNameSafe(const std::string& name);

// The line format of the game's own files: a line with the count, then one line per record, fields
// separated by single commas, no blanks, every line ending in CR LF. Triangle corners are written as
// given (callers pass them counted from 0).
std::string FormatVertexFile(const std::vector<VertexRecord>& records);
std::string FormatTriangleFile(const std::vector<TriangleRecord>& records);
// The map and ini files in the same line style (one row of cells, one group, one name per line).
std::string FormatMapFile(const MapHeader& header, const std::vector<std::vector<int16_t>>& cells);
std::string FormatIniFile(const IniRecord& ini);
