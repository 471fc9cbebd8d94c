// The game state as named values for the checkpoints of recordings, from the same table as the state JSON:
// a number as itself, an array, the level map, the command line or a block's records as one hash each.
#include <array>
#include <cstring>
#include <string_view>

#include "platform/harness.h"
#include "platform/xms.h"
#include "shell/shell.h"
#include "state/game_state.h"
#include "state/state_fields.h"

namespace {

// The numbers the state JSON shows for the field, in its order, as one hash.
int64_t FieldHash(const StateField& f) {
  StateHash h;
  // The largest arrays straight from their bytes, eight at a time, rather than a call a number: a hash only
  // has to be the same for the same state, in the recording and in its replay.
  const std::string_view name = f.name;
  if (name == "textureBuffer" || name == "spriteBuffer" || name == "faceOrder") {
    const auto* bytes = name == "faceOrder" ? reinterpret_cast<const uint8_t*>(game.faceOrder.data())
                                            : (name == "textureBuffer" ? game.textureBuffer : game.spriteBuffer).data();
    const size_t size = name == "faceOrder" ? sizeof game.faceOrder : game.textureBuffer.size();
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      int64_t word;
      std::memcpy(&word, bytes + i, 8);
      h.Add(word);
    }
    for (; i < size; ++i) h.Add(bytes[i]);
    return h.Value();
  }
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
