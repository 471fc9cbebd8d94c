// Reading a part's text map: the header lines (textures, colours, exits, the part's own letters) and
// the grid after the line "map". Every refusal names file:line:column.
#include <cctype>
#include <sstream>

#include "tools/levels/level_compiler.h"
#include "tools/levels/level_legend.h"

namespace {

std::string Where(const std::string& file, int line, int column) {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Six characters at most, sign included, keep v far from overflow. A lone "-" and a leading "+"
// are refused, and out is written only on success. The caller's range must fit in int16_t, since
// the cast does not check it.
bool ToNumber(const std::string& word, long low, long high, int16_t& out) {
  if (word.empty() || word.size() > 6) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size()) return false;
  long v = 0;
  for (; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    v = v * 10 + (word[i] - '0');
  }
  if (word[0] == '-') v = -v;
  if (v < low || v > high) return false;
  out = static_cast<int16_t>(v);
  return true;
}

}  // namespace

bool PartNumbersFromName(const std::string& fileName, int16_t& level, int16_t& part) {
  const size_t slash = fileName.find_last_of('/');
  const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  // The length test comes before the substr, which would otherwise start before the beginning of a
  // short name.
  if (base.rfind("level", 0) != 0 || base.size() < 11 || base.substr(base.size() - 4) != ".txt") return false;
  // Nine characters are fixed, "level" and ".txt", so "level3_2.txt" leaves "3_2": level 3, part
  // 2. A name such as "level3_2_1.txt" fails, because "2_1" is no number.
  const std::string middle = base.substr(5, base.size() - 9);
  const size_t underscore = middle.find('_');
  if (underscore == std::string::npos) return false;
  return ToNumber(middle.substr(0, underscore), 1, 32767, level) &&
         ToNumber(middle.substr(underscore + 1), 1, 20, part) && std::isdigit(static_cast<unsigned char>(middle[0]));
}

// Lines are read as header until "map", and from there on as grid, so every "place" line is in the
// legend before the first cell is checked. The first fault ends the reading and leaves out partly
// filled.
bool ParsePart(const std::string& fileName, const std::string& text, int16_t level, int16_t part, PartSource& out,
               std::string& error) {
  out = PartSource{};
  out.file = fileName;
  out.level = level;
  out.part = part;
  out.legend = DefaultLegend();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool inGrid = false;
  auto fail = [&](int column, const std::string& message) {
    error = Where(fileName, lineNo, column) + message;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Without this, a file with CRLF line ends would have '\r' as an unknown cell at the end of
    // each row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inGrid) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;   // blank lines around the grid
      if (!out.rows.empty() && out.rows.size() + static_cast<size_t>(out.firstRowLine) != static_cast<size_t>(lineNo)) {
        return fail(1, "blank line inside the grid");
      }
      if (out.rows.empty()) out.firstRowLine = lineNo;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      for (size_t i = 0; i < line.size(); ++i) {
        if (!KnownCell(line[i], out.legend)) return fail(static_cast<int>(i + 1), std::string("unknown cell '") + line[i] + "'");
      }
      if (!out.rows.empty() && line.size() != out.rows[0].size()) {
        // Points at the first column that one of the two rows lacks: 18 cells against 20 gives
        // column 19, and 22 against 20 gives column 21.
        return fail(static_cast<int>(std::min(line.size(), out.rows[0].size()) + 1),
                    "row of " + std::to_string(line.size()) + " cells, row 1 has " + std::to_string(out.rows[0].size()));
      }
      if (line.size() > 50) return fail(51, "more than 50 columns");
      // Tested before the row is added, so 30 rows are accepted and the 31st is refused.
      if (out.rows.size() == 30) return fail(1, "more than 30 rows");
      out.rows.push_back(line);
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty() || w[0][0] == ';') continue;
    const int column = static_cast<int>(line.find_first_not_of(' ') + 1);
    // Reads word number index of the line, where 0 is the keyword. A missing word is reported just
    // past the end of the line.
    auto number = [&](size_t index, long low, long high, int16_t& value) {
      if (index >= w.size() || !ToNumber(w[index], low, high, value)) {
        const size_t at = index < w.size() ? line.find(w[index]) + 1 : line.size() + 1;
        error = Where(fileName, lineNo, static_cast<int>(at)) + w[0] + ": expected a number " + std::to_string(low) +
                ".." + std::to_string(high);
        return false;
      }
      return true;
    };
    if (w[0] == "map") {
      inGrid = true;
    } else if (w[0] == "textures") {
      // Six words are the keyword and five names; words are split at white space, so a file name
      // cannot contain any.
      if (w.size() != 6) return fail(column, "textures: expected five file names");
      for (int k = 0; k < 5; ++k) {
        if (!TextureNameSafe(w[k + 1])) {
          return fail(static_cast<int>(line.find(w[k + 1]) + 1), "texture name must stay inside DATA\\TEXTURES\\");
        }
        out.textures[k] = w[k + 1];
      }
      out.texturesGiven = true;
    } else if (w[0] == "floor") {
      if (!number(1, 1, 255, out.floorColour)) return false;
    } else if (w[0] == "flat") {
      // "flat" and "shade" may be left out, in which case the values PartSource starts with stand;
      // only textures, floor and grid are demanded at the end.
      if (!number(1, 1, 255, out.flatColour)) return false;
    } else if (w[0] == "shade") {
      if (!number(1, 1, 255, out.shadeTop) || !number(2, 1, 255, out.shadeBottom)) return false;
    } else if (w[0] == "exit") {
      int16_t code = 0;
      if (!number(1, 24, 27, code)) return false;
      ExitTarget& e = out.exits[code - 24];
      if (e.defined) return fail(column, "exit " + std::to_string(code) + " given twice");
      if (!number(2, 1, 32767, e.level) || !number(3, 1, 20, e.part)) return false;
      e.defined = true;
      // ReadGrid uses this line number when the exit is missing from the grid.
      e.line = lineNo;
    } else if (w[0] == "place") {
      if (w.size() < 3 || w[1].size() != 1) return fail(column, "place: expected a letter and a kind");
      const char letter = w[1][0];
      // The cast keeps isgraph defined for characters whose char value is negative.
      if (StructuralCell(letter) || !std::isgraph(static_cast<unsigned char>(letter))) {
        return fail(static_cast<int>(line.find(w[1]) + 1), std::string("'") + letter + "' is a cell of its own");
      }
      Placement p;
      if (!number(2, 50, 323, p.kind)) return false;
      if (!PlaceableKind(p.kind)) return fail(static_cast<int>(line.find(w[2]) + 1), "no sprite of kind " + w[2]);
      // These kinds must state their health, which BuildGeometry writes into the sprite record.
      if (p.kind >= 321) {
        if (!number(3, 1, 999, p.health)) return false;
      }
      // A second "place" for the same letter, or one for a letter of the default legend, replaces
      // the earlier entry, whereas a repeated "exit" is refused.
      out.legend[letter] = p;
    } else {
      return fail(column, "unknown line '" + w[0] + "'");
    }
  }
  // By now lineNo is the last line read, so what is missing is reported at the end of the file.
  if (!out.texturesGiven) return error = Where(fileName, lineNo, 1) + "no textures line", false;
  if (out.floorColour < 0) return error = Where(fileName, lineNo, 1) + "no floor line", false;
  if (out.rows.empty()) return error = Where(fileName, lineNo, 1) + "no grid (a line \"map\" and the rows)", false;
  return true;
}
