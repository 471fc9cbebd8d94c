// Fuzz target: the data containers the game reads whole (the palette file, saved games) and the saved-game
// check on the words: never a write past the buffer, a length within it, a game only with its words in range.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "media/media.h"
#include "world/saved_game_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  std::array<uint8_t, 768> palette{};
  size_t length = 0;
  if (DecodeBsaveData(file, palette, length) == nullptr && length > palette.size()) std::abort();
  SavedWords w{};
  if (ParseSavedGame(file, w) && (w[18] < 1 || w[18] > 20 || w[3] < 0 || w[3] > 359 || w[6] < 0 || w[6] > 3)) {
    std::abort();
  }
  return 0;
}
