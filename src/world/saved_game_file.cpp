// Reading the saved-game file: the container checked, the words taken, the table indexes checked.
#include "world/saved_game_file.h"

namespace {
constexpr size_t kDataBytes = 80;  // the length field
constexpr int kMaxPart = 20;
}  // namespace

bool ParseSavedGame(std::span<const uint8_t> file, SavedWords& w) {
  if (file.size() < kSavedGameFileBytes || file[0] != 0xFD) return false;
  if ((file[5] | (file[6] << 8)) != kDataBytes) return false;
  for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<int16_t>(file[7 + 2 * i] | (file[8 + 2 * i] << 8));
  return w[18] >= 1 && w[18] <= kMaxPart && w[3] >= 0 && w[3] <= 359 && w[4] >= 0 && w[4] <= 359 && w[6] >= 0 &&
         w[6] <= 3;
}
