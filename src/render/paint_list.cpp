// The paint list: draws noted in order, painted from the last back through the kit's coverage forms.
#include "render/paint_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_behind.h"

namespace {

enum class Kind : uint8_t { kBackground, kFlat, kShaded, kTextured, kSeeThrough, kScaled };

struct Draw {
  Kind kind;
  int16_t layer;
  int16_t scratch;         // a see-through face's scratch layer, or -1
  int16_t v[12];           // corners and their values, or x, y, width, height, or the background's values
  const uint8_t* texels;   // a texture that stays as it is, or nullptr for one kept in the store
  uint32_t stored, storedSize;  // bytes in the store
};
static_assert(sizeof(Draw) == 48, "a draw is noted and read back for every face of a frame");

struct PaintList {
  int depth = 0;
  std::vector<Draw> draws;
  std::vector<uint8_t> store;
  Coverage coverage;
};

PaintList list;

uint32_t Keep(std::span<const uint8_t> bytes) {
  const auto at = static_cast<uint32_t>(list.store.size());
  list.store.insert(list.store.end(), bytes.begin(), bytes.end());
  return at;
}

std::span<const uint8_t> Stored(const Draw& d) {
  return d.texels != nullptr ? std::span<const uint8_t>(d.texels, d.storedSize)
                             : std::span<const uint8_t>(list.store.data() + d.stored, d.storedSize);
}

// withScratch: the face that is left alone in its scratch layer. It is filled there when the layer is next
// used (nothing in a frame looks at it), and onto its own layer like any other see-through face.
void PaintBehind(const Draw& d, bool withScratch) {
  const int16_t* v = d.v;
  if (withScratch) {
    FillLayerTexturedLater(d.scratch, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                           Stored(d));
  }
  // A triangle whose box is all final is passed by (see TriangleCovered).
  const bool triangle = d.kind == Kind::kFlat || d.kind == Kind::kShaded || d.kind == Kind::kTextured ||
                        d.kind == Kind::kSeeThrough;
  if (triangle && TriangleCovered(list.coverage, v[0], v[1], v[2], v[3], v[4], v[5])) return;
  switch (d.kind) {
    case Kind::kBackground: PaintBackgroundBehind(list.coverage, v[0], d.layer, v[1], v[2]); break;
    case Kind::kFlat: FillTriangleBehind(list.coverage, d.layer, v[0], v[1], v[2], v[3], v[4], v[5], v[6]); break;
    case Kind::kShaded:
      FillTriangleShadedBehind(list.coverage, d.layer, v[0], v[1], v[6], v[2], v[3], v[7], v[4], v[5], v[8]);
      break;
    case Kind::kTextured:
    case Kind::kSeeThrough:
      FillTriangleTexturedBehind(list.coverage, d.layer, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                 v[10], v[11], Stored(d), d.kind == Kind::kSeeThrough);
      break;
    case Kind::kScaled: PutBlockScaledBehind(list.coverage, d.layer, v[0], v[1], Stored(d), v[2], v[3]); break;
  }
}

// A new draw at the end of the list, for its maker to fill in where it lies (built elsewhere and copied in,
// the copy's wide loads wait for the narrow stores that built it); Noted() finishes it.
Draw& NewDraw(Kind kind, int16_t layer, int16_t scratch) {
  // One coverage is one layer's: a draw onto another layer lies over what is noted so far.
  if (!list.draws.empty() && list.draws.back().layer != layer) FlushPaintList();
  Draw& d = list.draws.emplace_back();
  d.kind = kind;
  d.layer = layer;
  d.scratch = scratch;
  d.texels = nullptr;
  d.stored = 0;
  d.storedSize = 0;
  return d;
}

void Noted() {
  if (list.depth > 0) return;
  // Closed: painted at once, onto a coverage of its own.
  ClearCoverage(list.coverage);
  const Draw& d = list.draws.back();
  PaintBehind(d, d.scratch >= 0);
  list.draws.pop_back();
  list.store.clear();
}

template <size_t kValues>
void SetValues(Draw& d, const std::array<int16_t, kValues>& values) {
  std::memcpy(d.v, values.data(), sizeof values);
}

}  // namespace

void OpenPaintList() { ++list.depth; }

void FlushPaintList() {
  if (list.draws.empty()) return;
  ClearCoverage(list.coverage);
  // The last see-through face with a scratch layer is the one left there; it is filled there even when nearer
  // draws hide it all.
  const size_t none = list.draws.size();
  size_t scratchAt = none;
  for (size_t k = list.draws.size(); k-- > 0;) {
    if (list.draws[k].scratch >= 0) {
      scratchAt = k;
      break;
    }
  }
  for (size_t k = list.draws.size(); k-- > 0;) {
    if (list.coverage.fullRows == kLayerHeight) {
      // Nothing farther can show: only the scratch face may still have work.
      if (scratchAt == none || scratchAt > k) break;
      k = scratchAt;
    }
    PaintBehind(list.draws[k], k == scratchAt);
  }
  list.draws.clear();
  list.store.clear();
}

void ClosePaintList() {
  if (list.depth == 0) return;
  if (--list.depth == 0) FlushPaintList();
}

void PaintBackground(int16_t skyLayer, int16_t l, int16_t top, int16_t c) {
  SetValues<3>(NewDraw(Kind::kBackground, l, -1), {skyLayer, top, c});
  Noted();
}

void PaintTriangle(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t c) {
  SetValues<7>(NewDraw(Kind::kFlat, l, -1), {x1, y1, x2, y2, x3, y3, c});
  Noted();
}

void PaintTriangleShaded(int16_t l, int16_t x1, int16_t y1, int16_t c1, int16_t x2, int16_t y2, int16_t c2,
                         int16_t x3, int16_t y3, int16_t c3) {
  SetValues<9>(NewDraw(Kind::kShaded, l, -1), {x1, y1, x2, y2, x3, y3, c1, c2, c3});
  Noted();
}

void PaintTriangleTextured(int16_t l, const int16_t (&xy)[6], const int16_t (&uv)[6], std::span<const uint8_t> texels,
                           bool copy, bool seeThrough, int16_t scratch) {
  Draw& d = NewDraw(seeThrough ? Kind::kSeeThrough : Kind::kTextured, l, seeThrough ? scratch : int16_t{-1});
  std::memcpy(d.v, xy, sizeof xy);  // a copy of known size, made in place
  std::memcpy(d.v + 6, uv, sizeof uv);
  d.storedSize = static_cast<uint32_t>(texels.size());
  if (copy && list.depth > 0) {
    d.stored = Keep(texels);
  } else {
    d.texels = texels.data();
  }
  Noted();
}

void PaintBlockScaled(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t newWidth,
                      int16_t newHeight) {
  // A put that paints nothing is made at once, for the error it may leave.
  if (!ScaledPutPaints(block, newWidth, newHeight) || list.depth == 0) {
    PutBlockScaled(l, x, y, block, newWidth, newHeight);
    return;
  }
  // Only the picture's own bytes are kept, not the rest of its buffer.
  const size_t used = 4 + static_cast<size_t>(BlockWidth(block)) * static_cast<size_t>(BlockHeight(block));
  Draw& d = NewDraw(Kind::kScaled, l, -1);  // first: a flush it makes empties the store
  SetValues<4>(d, {x, y, newWidth, newHeight});
  d.stored = Keep(block.first(used));
  d.storedSize = static_cast<uint32_t>(used);
  Noted();
}
