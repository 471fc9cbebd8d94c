// The saved-game file of a slot: a BSAVE container of 80 bytes holding the 40 words W1-W40.
#pragma once

#include <array>
#include <cstdint>
#include <span>

using SavedWords = std::array<int16_t, 40>;   // W1 at index 0
constexpr size_t kSavedGameFileBytes = 87;

// The words of a file when it is a saved game of this format (FDh, length 80, 87 bytes or more) whose
// words that index tables are in range: a part 1..20, a heading and a pitch 0..359, a weapon 0..3.
bool ParseSavedGame(std::span<const uint8_t> file, SavedWords& words);
