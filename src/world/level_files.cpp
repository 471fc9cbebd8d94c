// Names, readers and the written line format of the level files and the temporary sprite files.
#include "world/level_files.h"

#include "state/game_state.h"

// The same text goes into file names and into file records, so a change of format here affects
// both.
std::string NumberText(int16_t n) { return std::to_string(static_cast<int>(n)); }

namespace {

// Level 3 gives LEVELS\LEVEL3\, with the closing separator included so that a stem can follow
// directly.
std::string LevelDirectory(int16_t level) { return "LEVELS\\LEVEL" + NumberText(level) + "\\"; }

// Level 3, part 12 gives 3_12.dat; the underscore keeps it apart from level 31, part 2.
std::string PartSuffix(int16_t level, int16_t part) { return NumberText(level) + "_" + NumberText(part) + ".dat"; }

// The comma goes in front of every field but the first, so no line ends in one: 4, -1, 0 becomes
// "4,-1,0" and CR LF.
void Append(std::string& out, const int16_t* fields, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    out += NumberText(fields[i]);
  }
  out += "\r\n";
}

}  // namespace

// The kind is used as an index into kLevelFileStems, so the enum and that array must keep the same
// order. kTriFile for level 2, part 5 gives DATA\LEVELS\LEVEL2\tri2_5.dat.
std::string LevelFileName(LevelFileKind kind, int16_t level, int16_t part) {
  return "DATA\\" + LevelDirectory(level) + kLevelFileStems[kind] + PartSuffix(level, part);
}

// The temporary files of all levels share one directory; the level and part in the name keep them
// apart.
std::string TempSpriteVertexName(int16_t level, int16_t part) { return "DATA\\TEMP\\sprv" + PartSuffix(level, part); }

std::string TempSpriteName(int16_t level, int16_t part) { return "DATA\\TEMP\\sprt" + PartSuffix(level, part); }

// The triangle file of level 2, part 5 comes out as LEVELS/LEVEL2/tri2_5.dat.
std::string LevelFileRelativePath(LevelFileKind kind, int16_t level, int16_t part) {
  std::string name = LevelDirectory(level) + kLevelFileStems[kind] + PartSuffix(level, part);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

// Each call takes the next field of the file, so the order of these statements is the file format.
VertexRecord ReadVertexRecord(FieldFile& file) {
  VertexRecord v;
  v.x = ReadNumberField(file);
  v.y = ReadNumberField(file);
  v.z = ReadNumberField(file);
  return v;
}

// All seven fields are consumed before any check, then the first three are tested as corners. With
// 8 vertices, corners 0..7 pass and 8 is refused. The four attributes are taken as they come.
TriangleRecord ReadTriangleRecord(FieldFile& file, int16_t vertexCount) {
  TriangleRecord t;
  for (int16_t& w : t.w) w = ReadNumberField(file);
  // A corner past the vertex file would make the renderer read a vertex slot that holds nothing of
  // this part (or lies outside its block).
  for (int i = 0; i < 3; ++i) {
    if (t.w[i] < 0 || t.w[i] >= vertexCount) {
      FileFailure(file.name, "Corner " + NumberText(t.w[i]) + " outside the vertex file (" +
                                 NumberText(vertexCount) + " vertices)");
    }
  }
  return t;
}

// The start's Z comes before its X in the file. The size is tested before the start, whose limits
// depend on it, and before the loader uses it to index levelMap.
MapHeader ReadMapHeader(FieldFile& file) {
  MapHeader h;
  h.rows = ReadNumberField(file);
  h.cols = ReadNumberField(file);
  h.startZ = ReadNumberField(file);
  h.startX = ReadNumberField(file);
  const std::string size = " (" + NumberText(h.rows) + " x " + NumberText(h.cols) + ")";
  if (h.rows > kMaxMapRows || h.cols > kMaxMapCols) FileFailure(file.name, "Map larger than 30 x 50" + size);
  if (h.rows < 1 || h.cols < 1) FileFailure(file.name, "Map smaller than 1 x 1" + size);
  // The player starts on the map: row startZ counted from the bottom, column startX + 1.
  if (h.startZ < 0 || h.startZ > h.rows || h.startX < 0 || h.startX > h.cols) {
    FileFailure(file.name, "Start outside the map (Z " + NumberText(h.startZ) + ", X " + NumberText(h.startX) + ")");
  }
  return h;
}

bool TextureNameSafe(const std::string& name) {
  return name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// The reading order is the file layout: 20 door numbers, 20 exit numbers, five names, then the
// colour. Door cells and exit targets are left to CheckIniAgainstMap, since the map size is not
// known here.
IniRecord ReadIni(FieldFile& file) {
  IniRecord ini;
  for (auto& group : ini.door) {
    for (int16_t& f : group) f = ReadNumberField(file);
  }
  for (auto& group : ini.exit) {
    for (int16_t& f : group) f = ReadNumberField(file);
  }
  for (std::string& name : ini.texture) {
    name = ReadTextField(file);
    // The check comes here because LoadTextures later appends the name to its directory as it
    // stands.
    if (!TextureNameSafe(name)) FileFailure(file.name, "Texture name leaves DATA\\TEXTURES\\: " + name);
  }
  ini.floorColour = ReadNumberField(file);
  if (ini.floorColour < 0 || ini.floorColour > 255) {
    FileFailure(file.name, "Floor colour outside 0..255 (" + NumberText(ini.floorColour) + ")");
  }
  return ini;
}

// Index k stands for door 20 + k and exit 24 + k, and the messages use those codes.
void CheckIniAgainstMap(const FieldFile& file, const IniRecord& ini, const MapHeader& map) {
  for (int k = 0; k < 4; ++k) {
    // A door's cell is written when it opens and closes: it must lie on the map, or be 0, 0 for no door.
    const int16_t row = ini.door[k][3];
    const int16_t col = ini.door[k][4];
    // Both numbers must be 0 to mean no door; row 0 with column 5 is refused.
    const bool none = row == 0 && col == 0;
    if (!none && (row < 1 || row > map.rows || col < 1 || col > map.cols)) {
      FileFailure(file.name, "Door " + NumberText(static_cast<int16_t>(20 + k)) + " cell outside the map (row " +
                                 NumberText(row) + ", column " + NumberText(col) + ")");
    }
    // An exit leads to a part 1..20 of a level from 1 on, or nowhere (0, 0).
    const int16_t level = ini.exit[k][3];
    const int16_t part = ini.exit[k][4];
    // The level has no upper limit here, while the part must fit partVisited. Level 0 with part 3
    // is refused, as just the pair 0, 0 means no exit.
    if (!(level == 0 && part == 0) && (level < 1 || part < 1 || part > 20)) {
      FileFailure(file.name, "Exit " + NumberText(static_cast<int16_t>(24 + k)) + " target outside levels 1.. and parts 1..20 (level " +
                                 NumberText(level) + ", part " + NumberText(part) + ")");
    }
  }
}

// The count line is a 16-bit number, so a list may have at most 32767 records. Two vertices give
// three lines, the first being "2".
std::string FormatVertexFile(const std::vector<VertexRecord>& records) {
  std::string out;
  const int16_t count = static_cast<int16_t>(records.size());
  Append(out, &count, 1);
  for (const VertexRecord& v : records) {
    const int16_t f[3] = {v.x, v.y, v.z};
    Append(out, f, 3);
  }
  return out;
}

// Corners and attributes go out on one line in the order ReadTriangleRecord takes them back.
std::string FormatTriangleFile(const std::vector<TriangleRecord>& records) {
  std::string out;
  const int16_t count = static_cast<int16_t>(records.size());
  Append(out, &count, 1);
  for (const TriangleRecord& t : records) Append(out, t.w.data(), 7);
  return out;
}

// The cells must have header.rows rows of header.cols numbers each, because the loader reads
// exactly that many after the header.
std::string FormatMapFile(const MapHeader& header, const std::vector<std::vector<int16_t>>& cells) {
  std::string out;
  const int16_t f[4] = {header.rows, header.cols, header.startZ, header.startX};
  Append(out, f, 4);
  for (const auto& row : cells) Append(out, row.data(), static_cast<int>(row.size()));
  return out;
}

// This mirrors the order of ReadIni. The names bypass Append, which handles numbers, and so add
// their own CR LF.
std::string FormatIniFile(const IniRecord& ini) {
  std::string out;
  for (const auto& group : ini.door) Append(out, group.data(), 5);
  for (const auto& group : ini.exit) Append(out, group.data(), 5);
  for (const std::string& name : ini.texture) out += name + "\r\n";
  Append(out, &ini.floorColour, 1);
  return out;
}
