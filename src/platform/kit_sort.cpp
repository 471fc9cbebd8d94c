// SortRecords: the order of the kit's exchange sort (ascending; equal keys end up in reverse array order),
// reached in n log n by sorting on (key, position from the end).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit_internal.h"

namespace {

struct SortEntry {
  int16_t key;
  int16_t index;
};

}  // namespace

void SortRecords(void* array, int16_t count, int16_t recordSize, int16_t keyOffset) {
  if (array == nullptr || count < 2 || recordSize < 2 || keyOffset < 0 || keyOffset + 2 > recordSize) return;
  auto* bytes = static_cast<uint8_t*>(array);
  const size_t size = static_cast<size_t>(recordSize);
  static std::vector<SortEntry> entries;
  static std::vector<uint8_t> staging;
  entries.resize(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* key = bytes + static_cast<size_t>(i) * size + static_cast<size_t>(keyOffset);
    entries[static_cast<size_t>(i)] = {static_cast<int16_t>(key[0] | (key[1] << 8)), i};
  }
  // Every exchange with an equal key moves the later record in front, so among equals the last comes first.
  std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
    return a.key != b.key ? a.key < b.key : a.index > b.index;
  });
  staging.assign(bytes, bytes + static_cast<size_t>(count) * size);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::memcpy(bytes + i * size, staging.data() + static_cast<size_t>(entries[i].index) * size, size);
  }
}
