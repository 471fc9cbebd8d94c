// SortRecords: the order of the kit's exchange sort (ascending; equal keys end up in reverse array order),
// reached in linear time by a stable sort of the records taken from the last to the first: one counting pass
// when the keys lie close together, a radix sort by bytes when not.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/kit_internal.h"

namespace {

struct SortEntry {
  int16_t key;
  int16_t index;
};

// Keys spanning fewer values than this are sorted in one pass.
constexpr int32_t kNarrowRange = 4096;

}  // namespace

void SortRecords(void* array, int16_t count, int16_t recordSize, int16_t keyOffset) {
  if (array == nullptr || count < 2 || recordSize < 2 || keyOffset < 0 || keyOffset + 2 > recordSize) return;
  auto* bytes = static_cast<uint8_t*>(array);
  const size_t size = static_cast<size_t>(recordSize);
  const size_t n = static_cast<size_t>(count);
  static std::vector<SortEntry> entries;
  static std::vector<SortEntry> passed;
  static std::vector<uint8_t> staging;
  entries.resize(n);
  passed.resize(n);
  // Listed from the last record to the first: a stable sort on the key then leaves equal keys last-first,
  // which is where every exchange with an equal key puts them.
  int32_t low = INT16_MAX, high = INT16_MIN;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = n - 1 - k;
    const uint8_t* key = bytes + i * size + static_cast<size_t>(keyOffset);
    entries[k] = {static_cast<int16_t>(key[0] | (key[1] << 8)), static_cast<int16_t>(i)};
    low = std::min<int32_t>(low, entries[k].key);
    high = std::max<int32_t>(high, entries[k].key);
  }
  if (high - low < kNarrowRange) {
    // Keys within a narrow range (the depths of one frame's faces): one stable counting pass over the range.
    // Keys spread wider than the entries are many (a frame's depths mostly are) are counted by groups of 2^shift
    // neighbouring values, fewer counters to clear and add up, and each group's few entries put in order after
    // by moving an entry back past the greater keys before it, which keeps equal keys as they were. Should
    // that take long (many entries in few groups), the groups were too coarse and the pass is made again by
    // single values.
    static std::array<uint32_t, kNarrowRange + 1> counts;
    const auto pass = [&](int shift) {
      const auto range = (static_cast<size_t>(high - low) >> shift) + 1;
      const auto group = [&](const SortEntry& e) { return static_cast<size_t>(e.key - low) >> shift; };
      std::fill_n(counts.begin(), range + 1, 0u);
      for (const SortEntry& e : entries) ++counts[group(e) + 1];
      for (size_t d = 1; d <= range; ++d) counts[d] += counts[d - 1];
      // Neighbouring entries often share a group: a run of them is placed from a count kept in a register,
      // not through a counter each of them would wait on.
      size_t run = group(entries[0]);
      uint32_t at = counts[run];
      for (const SortEntry& e : entries) {
        if (const size_t g = group(e); g != run) {
          counts[run] = at;
          run = g;
          at = counts[g];
        }
        passed[at++] = e;
      }
      if (shift == 0) return true;
      size_t moves = 0;
      for (size_t i = 1; i < n; ++i) {
        const SortEntry e = passed[i];
        size_t j = i;
        for (; j > 0 && passed[j - 1].key > e.key; --j) passed[j] = passed[j - 1];
        passed[j] = e;
        moves += i - j;
        if (moves > 4 * n) return false;
      }
      return true;
    };
    int shift = 0;
    while ((static_cast<size_t>(high - low) >> shift) + 1 > 2 * n) ++shift;
    if (!pass(shift)) pass(0);
    entries.swap(passed);
  } else {
    // Two stable counting passes, low byte then high byte (sign bit flipped so that negative keys come first).
    for (int shift = 0; shift <= 8; shift += 8) {
      size_t counts[257] = {};
      auto digit = [shift](const SortEntry& e) {
        return ((static_cast<uint16_t>(e.key) ^ 0x8000u) >> shift) & 0xFFu;
      };
      for (const SortEntry& e : entries) ++counts[digit(e) + 1];
      for (size_t d = 1; d < 257; ++d) counts[d] += counts[d - 1];
      for (const SortEntry& e : entries) passed[counts[digit(e)]++] = e;
      entries.swap(passed);
    }
  }
  if (size == 4) {  // the face order's records: each record is read once more, from where it was
    static std::vector<uint32_t> records;
    records.resize(n);
    std::memcpy(records.data(), bytes, n * 4);
    for (size_t i = 0; i < n; ++i) {
      std::memcpy(bytes + 4 * i, &records[static_cast<size_t>(static_cast<uint16_t>(entries[i].index))], 4);
    }
    return;
  }
  staging.assign(bytes, bytes + n * size);
  for (size_t i = 0; i < n; ++i) {
    std::memcpy(bytes + i * size, staging.data() + static_cast<size_t>(static_cast<uint16_t>(entries[i].index)) * size,
                size);
  }
}
