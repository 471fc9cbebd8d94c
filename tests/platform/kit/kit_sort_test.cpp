// SortRecords against the literal exchange sort it stands for: many sizes, record layouts and duplicate keys.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/kit.h"

namespace {

int16_t KeyAt(const std::vector<uint8_t>& a, size_t record, int size, int offset) {
  const size_t at = record * static_cast<size_t>(size) + static_cast<size_t>(offset);
  return static_cast<int16_t>(a[at] | (a[at + 1] << 8));
}

// The kit's original sort, word for word: i = 0..n-2, j = i+1..n-1, swap when key j <= key i.
void ExchangeSort(std::vector<uint8_t>& a, int n, int size, int offset) {
  std::vector<uint8_t> tmp(static_cast<size_t>(size));
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (KeyAt(a, static_cast<size_t>(j), size, offset) <= KeyAt(a, static_cast<size_t>(i), size, offset)) {
        uint8_t* ri = a.data() + static_cast<size_t>(i * size);
        uint8_t* rj = a.data() + static_cast<size_t>(j * size);
        std::memcpy(tmp.data(), ri, tmp.size());
        std::memcpy(ri, rj, tmp.size());
        std::memcpy(rj, tmp.data(), tmp.size());
      }
    }
  }
}

}  // namespace

TEST(KitSortTest, GivesTheExchangeSortsOrderExactly) {
  std::mt19937 rng(1234);
  struct Layout {
    int size, offset;
  };
  // The renderer's 4-byte (key, record) entries, and other layouts with the key elsewhere.
  const Layout layouts[] = {{4, 0}, {4, 2}, {2, 0}, {6, 2}, {16, 14}, {3, 1}};
  const int keyRanges[] = {1, 2, 3, 10, 1000, 4096, 4098, 65536};  // one pass up to 4096 key values, two beyond
  for (const Layout& layout : layouts) {
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 13, 31, 64, 100, 257, 600}) {
      for (int range : keyRanges) {
        std::vector<uint8_t> a(static_cast<size_t>(n * layout.size));
        for (uint8_t& byte : a) byte = static_cast<uint8_t>(rng());
        for (int r = 0; r < n; ++r) {
          const int key = static_cast<int>(rng() % static_cast<unsigned>(range)) - range / 2;
          a[static_cast<size_t>(r * layout.size + layout.offset)] = static_cast<uint8_t>(key);
          a[static_cast<size_t>(r * layout.size + layout.offset + 1)] = static_cast<uint8_t>(key >> 8);
        }
        std::vector<uint8_t> expected = a;
        ExchangeSort(expected, n, layout.size, layout.offset);
        SortRecords(a.data(), static_cast<int16_t>(n), static_cast<int16_t>(layout.size),
                    static_cast<int16_t>(layout.offset));
        ASSERT_EQ(a, expected) << "n " << n << " size " << layout.size << " keys " << range;
      }
    }
  }
}

// Keys crowded into a few neighbouring values with a few far apart: few groups hold many entries, and their
// order is still the exchange sort's.
TEST(KitSortTest, CrowdedKeysWithFarOutliers) {
  std::mt19937 rng(99);
  for (int n : {2, 9, 100, 600}) {
    for (int spread : {2, 5, 40}) {
      std::vector<uint8_t> a(static_cast<size_t>(4 * n));
      for (int r = 0; r < n; ++r) {
        int key = 100 + static_cast<int>(rng() % static_cast<unsigned>(spread));
        if (r % 97 == 3) key = r % 2 == 0 ? 4000 : -90;  // far from the crowd
        a[static_cast<size_t>(4 * r)] = static_cast<uint8_t>(key);
        a[static_cast<size_t>(4 * r + 1)] = static_cast<uint8_t>(key >> 8);
        a[static_cast<size_t>(4 * r + 2)] = static_cast<uint8_t>(r);
        a[static_cast<size_t>(4 * r + 3)] = static_cast<uint8_t>(r >> 8);
      }
      std::vector<uint8_t> expected = a;
      ExchangeSort(expected, n, 4, 0);
      SortRecords(a.data(), static_cast<int16_t>(n), 4, 0);
      ASSERT_EQ(a, expected) << "n " << n << " spread " << spread;
    }
  }
}

TEST(KitSortTest, SignedKeysAndEqualKeysInReverseOrder) {
  // (key, record): keys -1, 5, -1, 5, -32768 -> -32768, then the two -1 in reverse, then the two 5 reversed.
  std::vector<int16_t> a = {-1, 0, 5, 1, -1, 2, 5, 3, -32768, 4};
  SortRecords(a.data(), 5, 4, 0);
  EXPECT_EQ(a, (std::vector<int16_t>{-32768, 4, -1, 2, -1, 0, 5, 3, 5, 1}));
}

TEST(KitSortTest, BadShapesLeaveTheArrayAlone) {
  std::vector<int16_t> a = {3, 0, 1, 1};
  const std::vector<int16_t> before = a;
  SortRecords(a.data(), 2, 4, 3);   // key would cross the record's end
  SortRecords(a.data(), 2, 0, 0);
  SortRecords(a.data(), -5, 4, 0);
  SortRecords(nullptr, 2, 4, 0);
  EXPECT_EQ(a, before);
}
