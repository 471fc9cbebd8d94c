// The game state as JSON for the harness: every variable under its own name, arrays as objects keyed by
// their indexes (levelMap as a list of rows), and the sprite and door geometry read back from its blocks.
#include <array>
#include <cstdint>
#include <string>

#include "platform/xms.h"
#include "state/game_state.h"
#include "state/state_fields.h"
#include "shell/shell.h"

namespace {

void AppendNumber(std::string& out, int64_t value) { out += std::to_string(value); }

void AppendString(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      // Control characters and anything outside ASCII as \u00XX: the text stays valid JSON whatever the
      // command line held.
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// One member of the top-level object, "name": value, on its own line.
void Key(std::string& out, const char* name) {
  out += out.size() > 1 ? ",\n  \"" : "\n  \"";
  out += name;
  out += "\": ";
}

// The numbers of one record: [a, b, ...].
void Record(std::string& out, const StateField& f, int index, int items) {
  out += '[';
  for (int w = 0; w < items; ++w) {
    if (w > 0) out += ", ";
    AppendNumber(out, f.get(index, w));
  }
  out += ']';
}

// An array indexed first..last as {"first": v, ...}; records become lists.
void Indexed(std::string& out, const StateField& f) {
  out += '{';
  for (int i = f.first; i <= f.last; ++i) {
    if (i > f.first) out += ", ";
    out += '"';
    out += std::to_string(i);
    out += "\": ";
    if (f.shape == FieldShape::kRecords) {
      Record(out, f, i, f.width);
    } else {
      AppendNumber(out, f.get(i, 0));
    }
  }
  out += '}';
}

// levelMap: mapRows rows of mapCols numbers, row 1 first (clamped to the array's own size).
void LevelMap(std::string& out, const StateField& f) {
  out += '[';
  const int rows = game.mapRows < 0 ? 0 : (game.mapRows > f.last ? f.last : game.mapRows);
  const int cols = game.mapCols < 0 ? 0 : (game.mapCols > f.width ? f.width : game.mapCols);
  for (int r = 1; r <= rows; ++r) {
    out += r > 1 ? ",\n    [" : "\n    [";
    for (int c = 1; c <= cols; ++c) {
      if (c > 1) out += ", ";
      AppendNumber(out, f.get(r, c));
    }
    out += ']';
  }
  out += rows > 0 ? "\n  ]" : "]";
}

// Records 1..count of a block as lists of `words` numbers; a slot that cannot be read ends the list.
void BlockRecords(std::string& out, const StateField& f) {
  out += '[';
  const int count = f.blockCount();
  for (int k = 1; k <= count; ++k) {
    std::array<uint8_t, 14> bytes{};
    const auto length = static_cast<uint32_t>(f.width * 2);
    if (XmsToHost(bytes.data(), f.blockHandle(), static_cast<uint32_t>(f.slotBytes * k), length) != 1) break;
    if (k > 1) out += ", ";
    out += '[';
    for (int w = 0; w < f.width; ++w) {
      if (w > 0) out += ", ";
      const auto word = static_cast<int16_t>(bytes[static_cast<size_t>(2 * w)] |
                                             (bytes[static_cast<size_t>(2 * w + 1)] << 8));
      AppendNumber(out, word);
    }
    out += ']';
  }
  out += ']';
}

}  // namespace

std::string GameStateJson() {
  std::string out = "{";
  for (const StateField& f : StateFields()) {
    Key(out, f.name);
    switch (f.shape) {
      case FieldShape::kNumber: AppendNumber(out, f.get(0, 0)); break;
      case FieldShape::kIndexed:
      case FieldShape::kRecords: Indexed(out, f); break;
      case FieldShape::kLevelMap: LevelMap(out, f); break;
      case FieldShape::kText: AppendString(out, game.commandLine); break;
      case FieldShape::kBlock: BlockRecords(out, f); break;
    }
  }
  out += "\n}\n";
  return out;
}
