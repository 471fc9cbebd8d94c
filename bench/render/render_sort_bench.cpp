// The ordering step alone at the list's capacity: the exchange sort as the design states it, against the
// kit's SortRecords, on the same 2001 depth keys (and a check that both give the same order).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/kit.h"
#include "state/game_state.h"

namespace {

// For i = 0..n-2, j = i+1..n-1: entries i and j swap when key j <= key i.
void ExchangeSort(std::vector<FaceOrderEntry>& entries) {
  const size_t n = entries.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (entries[j].key <= entries[i].key) std::swap(entries[i], entries[j]);
    }
  }
}

template <typename Sort>
double Microseconds(const std::vector<FaceOrderEntry>& input, Sort sort, std::vector<FaceOrderEntry>& out) {
  double best = 1e30;
  for (int round = 0; round < 20; ++round) {
    out = input;
    const auto start = std::chrono::steady_clock::now();
    sort(out);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  struct Input {
    const char* what;
    int keyRange;
  };
  // Depths of a level's faces repeat a lot; the second input has nearly all keys distinct.
  for (const Input& in : {Input{"keys 1..600", 600}, Input{"keys 1..30000", 30000}}) {
    std::vector<FaceOrderEntry> entries(kMaxFaces);
    uint32_t seed = 12345;
    for (size_t k = 0; k < entries.size(); ++k) {
      seed = seed * 1103515245u + 12345u;
      entries[k] = FaceOrderEntry{static_cast<int16_t>(1 + (seed >> 8) % static_cast<uint32_t>(in.keyRange)),
                                  static_cast<int16_t>(k + 1)};
    }
    std::vector<FaceOrderEntry> a, b;
    const double exchange = Microseconds(entries, ExchangeSort, a);
    const double ours = Microseconds(
        entries, [](std::vector<FaceOrderEntry>& e) { SortRecords(e.data(), static_cast<int16_t>(e.size()), 4, 0); },
        b);
    const bool same = std::equal(a.begin(), a.end(), b.begin(), [](const FaceOrderEntry& x, const FaceOrderEntry& y) {
      return x.key == y.key && x.face == y.face;
    });
    std::printf("sort of %d entries, %s: exchange sort %.1f us, SortRecords %.1f us, same order: %s\n", kMaxFaces,
                in.what, exchange, ours, same ? "yes" : "NO");
  }
  return 0;
}
