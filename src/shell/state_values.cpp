// The game state as named values for the checkpoints of recordings, from the same table as the state JSON:
// a number as itself, an array, the level map, the command line or a block's records as one hash each.
#include <array>

#include "platform/harness.h"
#include "platform/xms.h"
#include "shell/shell.h"
#include "state/game_state.h"
#include "state/state_fields.h"

namespace {

// The same numbers the state JSON shows for the field, in the same order.
int64_t FieldHash(const StateField& f) {
  StateHash h;
  switch (f.shape) {
    case FieldShape::kIndexed:
      for (int i = f.first; i <= f.last; ++i) h.Add(f.get(i, 0));
      break;
    case FieldShape::kRecords:
      for (int i = f.first; i <= f.last; ++i) {
        for (int w = 0; w < f.width; ++w) h.Add(f.get(i, w));
      }
      break;
    case FieldShape::kLevelMap: {
      const int rows = game.mapRows < 0 ? 0 : (game.mapRows > f.last ? f.last : game.mapRows);
      const int cols = game.mapCols < 0 ? 0 : (game.mapCols > f.width ? f.width : game.mapCols);
      h.Add(rows);
      h.Add(cols);
      for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) h.Add(f.get(r, c));
      }
      break;
    }
    case FieldShape::kText:
      for (const unsigned char c : game.commandLine) h.Add(c);
      break;
    case FieldShape::kBlock: {
      const int count = f.blockCount();
      for (int k = 1; k <= count; ++k) {
        std::array<uint8_t, 14> bytes{};
        const auto length = static_cast<uint32_t>(f.width * 2);
        if (XmsToHost(bytes.data(), f.blockHandle(), static_cast<uint32_t>(f.slotBytes * k), length) != 1) break;
        for (int w = 0; w < f.width; ++w) {
          h.Add(static_cast<int16_t>(bytes[static_cast<size_t>(2 * w)] | (bytes[static_cast<size_t>(2 * w + 1)] << 8)));
        }
      }
      break;
    }
    case FieldShape::kNumber: h.Add(f.get(0, 0)); break;
  }
  return h.Value();
}

}  // namespace

void GameStateValues(std::vector<StateValue>& out) {
  for (const StateField& f : StateFields()) {
    if (f.shape == FieldShape::kNumber) {
      out.push_back({f.name, false, f.get(0, 0)});
    } else {
      out.push_back({f.name, true, FieldHash(f)});
    }
  }
}
