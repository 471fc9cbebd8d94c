// Compiling the content folder: every part read, built and checked, the exits of each level paired
// with the parts they lead to, and the eight files of every part written.
#include "tools/levels/level_compiler.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/levels/level_geometry.h"
#include "tools/levels/part_rules.h"

namespace fs = std::filesystem;

namespace {

// Scans in vector order and returns the first match, or null when that level and part were not
// compiled. The pointer points into the vector itself, so it goes stale once parts is added to or
// cleared.
const CompiledPart* FindPart(const std::vector<CompiledPart>& parts, int level, int part) {
  for (const CompiledPart& p : parts) {
    if (p.source.level == level && p.source.part == part) return &p;
  }
  return nullptr;
}

// True when map pixel (x, y) is free, or lies in the strip of the target's door that is about to open.
bool LandsFree(const CompiledPart& t, const std::vector<uint8_t>& map, int door, int x, int y) {
  // The door strip matters only for a pixel that is blocked. Door codes run from 20, so door 22
  // uses record 2, whose fields 3 and 4 give the cell's row and column to CellMapBox.
  if (PixelAt(map, x, y) != kBlocked) return true;
  const auto& d = t.ini.door[static_cast<size_t>(door - 20)];
  MapBox strip;
  return CellMapBox(door, d[3], d[4], strip) && InBox(strip, x, y);
}

// Samples the floor in front of exit k of part p, moves each free sample as the game would, and
// requires it to land free in the target part. The first bad sample ends the check with a message
// naming the exit's header line.
bool CheckExit(const CompiledPart& p, int k, const std::vector<CompiledPart>& parts, std::string& error) {
  const auto& e = p.ini.exit[static_cast<size_t>(k)];
  const ExitTarget& target = p.source.exits[static_cast<size_t>(k)];
  const std::string where = p.source.file + ":" + std::to_string(target.line) + ":1: exit " + std::to_string(24 + k);
  const CompiledPart* t = FindPart(parts, target.level, target.part);
  if (t == nullptr) {
    error = where + " leads to level " + std::to_string(target.level) + " part " + std::to_string(target.part) +
            ", which is not among the parts compiled";
    return false;
  }
  const ExitRule& rule = kExitRules[k];
  const int door = rule.doorOpened;
  // Rows count from 1, so a row of 0 marks a door the target does not have. This must come before
  // LandsFree, which builds its strip from that record.
  if (t->ini.door[static_cast<size_t>(door - 20)][3] == 0) {
    error = where + " opens door " + std::to_string(door) + " of " + t->source.file + ", which has none";
    return false;
  }
  const std::vector<uint8_t> from = CollisionPicture(p), to = CollisionPicture(*t);
  const bool alongZ = rule.onwardDc == 0;
  const bool sameLevel = target.level == p.source.level;
  const int edge = e[2] - rule.line + rule.boxEdge;   // the box edge, from the line back
  // The box edge may lie on either side of the exit line, so the two are ordered before the loop
  // runs between them.
  const int a = std::min(edge, static_cast<int>(e[2])), b = std::max(edge, static_cast<int>(e[2]));
  int used = 0;
  // Samples lie strictly inside the box, every 4 units across and every 2 along. With a = 100 and
  // b = 110 the along values are 101, 103, 105, 107 and 109.
  for (int across = e[0] + 2; across < e[1]; across += 4) {
    for (int along = a + 1; along < b; along += 2) {
      const int x = alongZ ? across : along, z = alongZ ? along : across;
      // Places where the player cannot stand are skipped. Z is turned into a map row with this
      // part's own row count, while the landing below uses the target's, as the two may differ.
      if (PixelAt(from, MapX(x), MapY(z, p.header.rows)) == kBlocked) continue;
      ++used;
      // Entering another level puts the player at its start before the step onward.
      const int ax = (sameLevel ? x : 100 * t->header.startX) + rule.shiftX;
      const int az = (sameLevel ? z : 100 * t->header.startZ) + rule.shiftZ;
      if (!LandsFree(*t, to, door, MapX(ax), MapY(az, t->header.rows))) {
        error = where + " leaves the player at X " + std::to_string(ax) + " Z " + std::to_string(az) + " of " +
                t->source.file + ", which is not free floor before door " + std::to_string(door);
        return false;
      }
    }
  }
  // With no free sample the loop has tested nothing, so without this count a walled-up exit would
  // pass.
  if (used == 0) return error = where + " has no free floor in front of it", false;
  return true;
}

}  // namespace

bool CheckLevels(const std::vector<CompiledPart>& parts, std::string& error) {
  for (const CompiledPart& p : parts) {
    for (int k = 0; k < 4; ++k) {
      // Field 4 of an exit record is 0 when the part has no such exit, and its target is then not
      // looked at.
      if (p.ini.exit[static_cast<size_t>(k)][4] != 0 && !CheckExit(p, k, parts, error)) return false;
    }
  }
  // Ending a level takes its three keys.
  for (const CompiledPart& p : parts) {
    // Part 1 stands for its level, so the keys are looked for once per level; they may lie in any
    // of the level's parts.
    if (p.source.part != 1) continue;
    for (int key = 309; key <= 311; ++key) {
      bool found = false;
      for (const CompiledPart& q : parts) {
        if (q.source.level != p.source.level) continue;
        for (const TriangleRecord& s : q.sprites) found = found || s.w[6] == key;
      }
      if (!found) {
        error = p.source.file + ":1:1: level " + std::to_string(p.source.level) + " has no key " +
                std::to_string(key - 308);
        return false;
      }
    }
  }
  return true;
}

bool WritePart(const CompiledPart& part, const std::string& outDataDir, std::string& error) {
  const int16_t l = part.source.level, p = part.source.part;
  // The order must follow the values of LevelFileKind, because the loop casts the index to that
  // type to choose the path. Swapping two entries would put the right text under the wrong file
  // name.
  const std::string texts[8] = {FormatVertexFile(part.worldVertices), FormatTriangleFile(part.worldTriangles),
                                FormatMapFile(part.header, part.cells),  FormatIniFile(part.ini),
                                FormatVertexFile(part.doorVertices),    FormatTriangleFile(part.doorTriangles),
                                FormatVertexFile(part.spriteVertices),  FormatTriangleFile(part.sprites)};
  for (int kind = 0; kind < 8; ++kind) {
    const fs::path path = fs::path(outDataDir) / LevelFileRelativePath(static_cast<LevelFileKind>(kind), l, p);
    std::error_code ec;
    // The error code is not examined here: if the folder is missing, the stream fails to open and
    // the flush test below reports it. Files already written stay in place.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << texts[kind];
    if (!out.flush()) {
      error = path.string() + ": cannot write";
      return false;
    }
  }
  return true;
}

bool CompileDirectory(const std::string& contentLevelsDir, std::vector<CompiledPart>& parts, std::string& error) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(contentLevelsDir, ec)) {
    int16_t level = 0, part = 0;
    if (entry.is_regular_file() && PartNumbersFromName(entry.path().filename().string(), level, part)) {
      files.push_back(entry.path());
    }
  }
  // A folder that cannot be opened gives an empty loop and sets ec, so this test tells it apart
  // from a folder without parts.
  if (ec) return error = contentLevelsDir + ": cannot read the folder", false;
  // Directory order is unspecified; sorting makes the order of parts and the first error
  // repeatable. It compares text, so level10_1.txt comes before level2_1.txt.
  std::sort(files.begin(), files.end());
  parts.clear();
  for (const fs::path& file : files) {
    int16_t level = 0, part = 0;
    PartNumbersFromName(file.filename().string(), level, part);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PartSource source;
    CompiledPart compiled;
    if (!ParsePart(file.string(), text.str(), level, part, source, error)) return false;
    if (!BuildPart(source, compiled, error)) return false;
    parts.push_back(std::move(compiled));
  }
  // Needs all parts built, since arrivals come from other parts, and must precede CheckLevels,
  // which tests exits to other levels from the target's start.
  PlaceStartsAtArrivals(parts);
  return CheckLevels(parts, error);
}

bool CompileAllLevels(const std::string& contentLevelsDir, const std::string& outDataDir, std::string& error) {
  std::vector<CompiledPart> parts;
  // Nothing is written until every part has passed, so a refused part leaves the output folder
  // untouched.
  if (!CompileDirectory(contentLevelsDir, parts, error)) return false;
  for (const CompiledPart& p : parts) {
    if (!WritePart(p, outDataDir, error)) return false;
  }
  return true;
}
