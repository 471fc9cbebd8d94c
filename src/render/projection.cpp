// Projection and face list: view-volume rejection, depth clamp, projection to the screen, winding test,
// and the draw record and depth key of every face kept this frame.
#include "render/projection.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/arith.h"
#include "platform/xms.h"
#include "rules/projection_rule.h"
#include "state/game_state.h"

namespace {

struct Block {
  uint8_t* data = nullptr;
  uint32_t size = 0;
};

Block OpenBlock(int16_t handle) {
  Block b;
  b.data = XmsBlockData(handle, &b.size);
  return b;
}

// One move between a block and a work record; refused (nothing copied) when it would leave the block.
inline bool Fits(const Block& b, int64_t offset, uint32_t length) {
  return b.data != nullptr && offset >= 0 && static_cast<uint64_t>(offset) + length <= b.size;
}

constexpr size_t kVertexSlots = 32768 / 8;

inline int16_t WordAt(const uint8_t* p) {
  int16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

// Two words of a draw record at once, stored where they go (gathered on the stack and moved together, the
// move would wait for the narrower stores it reads).
inline void PutPair(uint8_t* out, int32_t first, int32_t second) {
  const uint32_t pair = static_cast<uint16_t>(first) | (static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16);
  std::memcpy(out, &pair, 4);
}

// The slots of the set's own vertices are all projected as a call starts, eight at a time, each into one
// word: its screen x and y (16 bits each), its clamped depth, and a bit for each side plane of the view it
// lies beyond. A face whose corners all lie in those slots is then looked at from three words.
std::array<uint64_t, kVertexSlots> screenSlots{};

inline uint64_t ScreenWord(int32_t x, int32_t y, int32_t depth, uint32_t beyond) {
  return uint64_t{static_cast<uint16_t>(x)} | uint64_t{static_cast<uint16_t>(y)} << 16 |
         uint64_t{static_cast<uint16_t>(depth)} << 32 | uint64_t{beyond} << 48;
}

// Bits 0..3: below, above, left of, right of the view.
inline uint32_t BeyondBits(const ViewVertex& v) {
  return uint32_t{BelowView(v)} | uint32_t{AboveView(v)} << 1 | uint32_t{LeftOfView(v)} << 2 |
         uint32_t{RightOfView(v)} << 3;
}

// The vertex slots projected ahead for the set this view block holds: 0 up to its count (its transform writes
// slots 1 to the count), as far as the block holds them.
int32_t SetVertexSlots(int16_t viewBlock, const Block& view) {
  if (view.data == nullptr || view.size < 6) return 0;
  int32_t n = -1;
  if (viewBlock == game.xmsWorldView) n = game.worldVertexCount;
  else if (viewBlock == game.xmsDoorView) n = game.doorVertexCount;
  else if (viewBlock == game.xmsSpriteView) n = game.spriteVertexCount;
  const auto inBlock = static_cast<int32_t>(std::min<uint32_t>((view.size - 6) / 8 + 1, kVertexSlots));
  return std::clamp<int32_t>(n + 1, 0, inBlock);
}

void ProjectSlot(const uint8_t* view, int32_t k) {
  const uint8_t* at = view + 8 * k;
  const ViewVertex v{WordAt(at), WordAt(at + 2), WordAt(at + 4)};
  const int16_t depth = ClampedDepth(v.z);
  screenSlots[static_cast<size_t>(k)] = ScreenWord(ScreenX(v.x, depth), ScreenY(v.y, depth), depth, BeyondBits(v));
}

#if defined(__SSE2__)
// x * scale div depth truncating toward zero, for four lanes of 32 bits. The quotient of two integers below 2^23
// and 2^15 taken in doubles truncates to the integer quotient: an exact one is exact, and any other lies at
// least 1/32767 from an integer, far beyond the division's rounding.
inline __m128i Quotients(__m128i numerators, __m128i depths) {
  const __m128i low = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(numerators), _mm_cvtepi32_pd(depths)));
  const __m128i high = _mm_cvttpd_epi32(
      _mm_div_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(numerators, 0x0E)), _mm_cvtepi32_pd(_mm_shuffle_epi32(depths, 0x0E))));
  return _mm_unpacklo_epi64(low, high);
}

// Eight 32-bit lanes to their low 16 bits, as signed 16-bit lanes.
inline __m128i Low16(__m128i a, __m128i b) {
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}
#endif

void ProjectSlots(const uint8_t* view, uint32_t viewSize, int32_t count) {
  int32_t k = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
  const __m128i x160 = _mm_set1_epi16(160), y100 = _mm_set1_epi16(100);
  const __m128i add160 = _mm_set1_epi32(160), from100 = _mm_set1_epi32(100);
  for (; k + 8 <= count && 8 * static_cast<uint32_t>(k + 8) <= viewSize; k += 8) {
    const auto* at = reinterpret_cast<const __m128i*>(view + 8 * k);
    const __m128i r0 = _mm_loadu_si128(at), r1 = _mm_loadu_si128(at + 1);
    const __m128i r2 = _mm_loadu_si128(at + 2), r3 = _mm_loadu_si128(at + 3);
    // x, y, z of the eight vertices, each in a word of eight lanes.
    const __m128i t0 = _mm_unpacklo_epi16(r0, r1), t1 = _mm_unpackhi_epi16(r0, r1);
    const __m128i t2 = _mm_unpacklo_epi16(r2, r3), t3 = _mm_unpackhi_epi16(r2, r3);
    const __m128i a0 = _mm_unpacklo_epi16(t0, t1), a1 = _mm_unpackhi_epi16(t0, t1);
    const __m128i a2 = _mm_unpacklo_epi16(t2, t3), a3 = _mm_unpackhi_epi16(t2, t3);
    const __m128i x = _mm_unpacklo_epi64(a0, a2), y = _mm_unpackhi_epi64(a0, a2), z = _mm_unpacklo_epi64(a1, a3);
    // z < -y, z < y, x < -z, z < x: the signs of z + y, z - y, x + z, z - x, which saturating keeps.
    const __m128i beyond = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(_mm_srai_epi16(_mm_adds_epi16(z, y), 15), _mm_set1_epi16(1)),
                     _mm_and_si128(_mm_srai_epi16(_mm_subs_epi16(z, y), 15), _mm_set1_epi16(2))),
        _mm_or_si128(_mm_and_si128(_mm_srai_epi16(_mm_adds_epi16(x, z), 15), _mm_set1_epi16(4)),
                     _mm_and_si128(_mm_srai_epi16(_mm_subs_epi16(z, x), 15), _mm_set1_epi16(8))));
    const __m128i depth = _mm_max_epi16(z, one);
    const __m128i xLow = _mm_mullo_epi16(x, x160), xHigh = _mm_mulhi_epi16(x, x160);
    const __m128i yLow = _mm_mullo_epi16(y, y100), yHigh = _mm_mulhi_epi16(y, y100);
    const __m128i depth0 = _mm_unpacklo_epi16(depth, zero), depth1 = _mm_unpackhi_epi16(depth, zero);
    const __m128i sx = Low16(_mm_add_epi32(Quotients(_mm_unpacklo_epi16(xLow, xHigh), depth0), add160),
                             _mm_add_epi32(Quotients(_mm_unpackhi_epi16(xLow, xHigh), depth1), add160));
    const __m128i sy = Low16(_mm_sub_epi32(from100, Quotients(_mm_unpacklo_epi16(yLow, yHigh), depth0)),
                             _mm_sub_epi32(from100, Quotients(_mm_unpackhi_epi16(yLow, yHigh), depth1)));
    const __m128i xy0 = _mm_unpacklo_epi16(sx, sy), xy1 = _mm_unpackhi_epi16(sx, sy);
    const __m128i db0 = _mm_unpacklo_epi16(depth, beyond), db1 = _mm_unpackhi_epi16(depth, beyond);
    auto* out = reinterpret_cast<__m128i*>(screenSlots.data() + k);
    _mm_storeu_si128(out, _mm_unpacklo_epi32(xy0, db0));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(xy0, db0));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi32(xy1, db1));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi32(xy1, db1));
  }
#endif
  for (; k < count; ++k) ProjectSlot(view, k);
}

// The slot a corner's vertex number names when the view block holds every slot: the 16-bit offset 8 n must
// not be negative, so n modulo 8192 below 4096.
inline uint32_t SlotOf(int16_t n) { return static_cast<uint16_t>(n) & 0x1FFFu; }

}  // namespace

void ProjectFaces(int16_t viewBlock, int16_t triangleBlock, int16_t count) {
  const bool spritePass = triangleBlock == game.xmsSprites;
  const Block view = OpenBlock(viewBlock);
  const Block triangles = OpenBlock(triangleBlock);
  const Block drawList = OpenBlock(game.xmsDrawList);

  // Whether every move of the loop stays in its block is known before it starts: only the slots of a block
  // too small for them are checked one by one. Vertex offsets never pass 32767.
  const bool allTriangles = Fits(triangles, 16, static_cast<uint32_t>(16 * std::max<int32_t>(count, 1) - 2));
  const bool everyVertexSlot = Fits(view, 0, 32768 + 6);
  // The triangle's seven words, read as two (bytes 0..7 and 6..13) and taken apart in registers: words copied
  // to memory and read back one by one would be waited for.
  uint64_t head = 0, tail = 0;
  const auto word = [&](int k) { return static_cast<int16_t>(k < 3 ? head >> (16 * k) : tail >> (16 * (k - 3))); };
  ViewVertex corner[3];
  // The face count is kept here during the loop (nothing else reads it meanwhile), and the records that fit
  // in the draw list are known before it starts: record n takes 20 bytes from byte 32 n.
  int16_t faces = game.faceCount;
  const int64_t recordsThatFit = drawList.data == nullptr || drawList.size < 20 ? -1 : (int64_t{drawList.size} - 20) / kDrawRecordSlot;
  // Every slot below known lies inside the view block.
  const auto known = static_cast<uint32_t>(allTriangles ? SetVertexSlots(viewBlock, view) : 0);
  ProjectSlots(view.data, view.size, static_cast<int32_t>(known));

  // The face's key in faceOrder and where its draw record goes: nowhere when faceOrder is full (the faces past
  // its last entry are left out of this frame) or the record is past the draw list. The record's last eight
  // bytes: the triangle's words 3 to 6, word 3 the sprite's number in the sprite pass.
  const auto note = [&](int32_t depthSum) -> uint8_t* {
    if (faces >= kMaxFaces) return nullptr;
    const auto key = static_cast<int16_t>(Wrap16(depthSum) / 3);
    const int16_t n = Wrap16(faces + 1);
    game.faceOrder[static_cast<size_t>(faces)] = FaceOrderEntry{key, n};
    faces = n;
    return n > recordsThatFit ? nullptr : drawList.data + int64_t{kDrawRecordSlot} * n;
  };
  const auto finish = [&](uint8_t* out, int32_t t) {
    if (spritePass) {
      PutPair(out + 12, t, word(4));
      PutPair(out + 16, word(5), word(6));
    } else {
      std::memcpy(out + 12, &tail, 8);
    }
  };
  const auto keep = [&](int32_t t, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t depthSum) {
    uint8_t* out = note(depthSum);
    if (out == nullptr) return;
    PutPair(out, x0, y0);
    PutPair(out + 4, x1, y1);
    PutPair(out + 8, x2, y2);
    finish(out, t);
  };
  // A face answered from the slots: each slot word starts with its corner's x and y as the record holds them.
  const auto keepSlots = [&](int32_t t, uint64_t a, uint64_t b, uint64_t c, int32_t depthSum) {
    uint8_t* out = note(depthSum);
    if (out == nullptr) return;
    // Written as they are, not gathered first: read back whole, words just stored apart would be waited for.
    const uint64_t first = (a & 0xFFFFFFFFu) | (b << 32);
    const auto last = static_cast<uint32_t>(c);
    std::memcpy(out, &first, 8);
    std::memcpy(out + 8, &last, 4);
    finish(out, t);
  };

  // A face whose corners all lie in the slots projected ahead is answered from them; any other goes the long
  // way below, which starts from the corners the face before left (a corner whose slot is outside the block
  // keeps the one before). After a face answered ahead (carried), those are its corners as read, clamped if
  // the face was in view.
  int32_t carried = 0;
  for (int32_t t = 1; t <= count; ++t) {
    const int64_t triangleOffset = 16 * static_cast<int64_t>(t);
    if (allTriangles || Fits(triangles, triangleOffset, 14)) {
      std::memcpy(&head, triangles.data + triangleOffset, 8);
      std::memcpy(&tail, triangles.data + triangleOffset + 6, 8);
    }
    if (word(6) < 0) continue;  // hidden or removed

    const uint32_t s0 = SlotOf(word(0)), s1 = SlotOf(word(1)), s2 = SlotOf(word(2));
    if (s0 < known && s1 < known && s2 < known) {
      carried = t;
      const uint64_t a = screenSlots[s0], b = screenSlots[s1], c = screenSlots[s2];
      if (((a & b & c) >> 48) != 0) continue;  // all beyond one side of the view
      const int32_t ax = static_cast<int16_t>(a), ay = static_cast<int16_t>(a >> 16);
      const int32_t bx = static_cast<int16_t>(b), by = static_cast<int16_t>(b >> 16);
      const int32_t cx = static_cast<int16_t>(c), cy = static_cast<int16_t>(c >> 16);
      if (!spritePass && Clockwise(ax, ay, bx, by, cx, cy)) continue;
      keepSlots(t, a, b, c, static_cast<int32_t>(((a >> 32) & 0xFFFF) + ((b >> 32) & 0xFFFF) + ((c >> 32) & 0xFFFF)));
      continue;
    }
    if (carried != 0) {
      int16_t before[3];
      std::memcpy(before, triangles.data + 16 * static_cast<int64_t>(carried), 6);
      const uint32_t slots[3] = {SlotOf(before[0]), SlotOf(before[1]), SlotOf(before[2])};
      const bool inView = ((screenSlots[slots[0]] & screenSlots[slots[1]] & screenSlots[slots[2]]) >> 48) == 0;
      for (int c = 0; c < 3; ++c) {
        const uint8_t* at = view.data + 8 * slots[c];
        corner[c] = ViewVertex{WordAt(at), WordAt(at + 2), WordAt(at + 4)};
        if (inView) corner[c].z = ClampedDepth(corner[c].z);
      }
      carried = 0;
    }

    for (int c = 0; c < 3; ++c) {
      const int32_t vertexOffset = Wrap16(8 * word(c));  // 16-bit slot arithmetic, as the transform
      if (everyVertexSlot ? vertexOffset >= 0 : Fits(view, vertexOffset, 6)) {
        const uint8_t* at = view.data + vertexOffset;
        corner[c] = ViewVertex{WordAt(at), WordAt(at + 2), WordAt(at + 4)};
      }  // else the corner the face before left
    }
    if (OutsideView(corner)) continue;

    int32_t sx[3], sy[3];  // the corners on the screen, each kept to 16 bits
    for (int c = 0; c < 3; ++c) {
      corner[c].z = ClampedDepth(corner[c].z);
      sx[c] = Wrap16(ScreenX(corner[c].x, corner[c].z));
      sy[c] = Wrap16(ScreenY(corner[c].y, corner[c].z));
    }

    if (!spritePass) {
      if (Clockwise(sx[0], sy[0], sx[1], sy[1], sx[2], sy[2])) continue;
    }

    keep(t, sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], corner[0].z + corner[1].z + corner[2].z);
  }
  game.faceCount = faces;
}
