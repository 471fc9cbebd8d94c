// The camera transform: each vertex translated by the camera and turned by heading and pitch, in 1/256 steps.
#include "render/camera.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/arith.h"
#include "platform/xms.h"
#include "render/trig.h"
#include "rules/projection_rule.h"
#include "state/game_state.h"

namespace {

// Slot i of a vertex block: 8 * i formed in 16 bits and widened with its sign, so 4096 and above wrap.
inline int32_t VertexOffset(int32_t i) { return Wrap16(8 * i); }

// Does a 6-byte move at this offset stay inside a block of this size (the move fails otherwise)?
inline bool FitsVertex(int32_t offset, const uint8_t* data, uint32_t size) {
  return data != nullptr && offset >= 0 && static_cast<uint32_t>(offset) + 6u <= size;
}

// After the reduction an angle may still be negative (-359..-1); the table is read at the same angle
// plus 360, never before its first entry.
inline int16_t TableAngle(int16_t angle) { return angle < 0 ? static_cast<int16_t>(angle + 360) : angle; }

#if defined(__SSE2__)
// Sum / 256 truncating toward zero, then only the low 16 bits, sign-extended: four lanes of TurnStep.
inline __m128i TurnSteps(__m128i sum) {
  const __m128i towardZero = _mm_and_si128(_mm_srai_epi32(sum, 31), _mm_set1_epi32(255));
  const __m128i q = _mm_srai_epi32(_mm_add_epi32(sum, towardZero), 8);
  return _mm_srai_epi32(_mm_slli_epi32(q, 16), 16);
}

// The 16-bit words of the four 32-bit lanes, in the places of two vertex slots: lanes (a, b, c, d) become
// words (a, a, b, b, c, c, d, d); a vertex's first value is read from word 0 (or 4), its second from 2 (or 6).
inline __m128i Spread(__m128i lanes) {
  const __m128i words = _mm_packs_epi32(lanes, lanes);  // already within 16 bits: nothing saturates
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(1, 1, 0, 0)), _MM_SHUFFLE(3, 3, 2, 2));
}

inline __m128i Words(int w0, int w1, int w2, int w3) {
  return _mm_setr_epi16(static_cast<int16_t>(w0), static_cast<int16_t>(w1), static_cast<int16_t>(w2),
                        static_cast<int16_t>(w3), static_cast<int16_t>(w0), static_cast<int16_t>(w1),
                        static_cast<int16_t>(w2), static_cast<int16_t>(w3));
}

// Vertex slots first..last (both below 4096, every move inside both blocks), two at a time, exactly as one by
// one: the differences wrap in 16-bit words, each product pair is summed in 32 bits, and each slot's last
// two bytes in the destination are left as they are. Returns the slot after the last pair done.
int32_t TransformPairs(const uint8_t* source, uint8_t* destination, int32_t first, int32_t last, int32_t headingCos,
                       int32_t headingSin, bool pitched, int32_t pitchCos, int32_t pitchSin) {
  const __m128i camera = Words(game.cameraX, game.cameraY, game.cameraZ, 0);
  const __m128i heading = Words(headingCos, -headingSin, headingSin, headingCos);
  const __m128i pitch = Words(pitchCos, -pitchSin, pitchSin, pitchCos);
  const __m128i first16 = Words(-1, 0, 0, 0), second16 = Words(0, -1, 0, 0), third16 = Words(0, 0, -1, 0);
  const __m128i kept = Words(0, 0, 0, -1);
  int32_t i = first;
  for (; i + 1 <= last; i += 2) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 8 * i));
    const __m128i d = _mm_sub_epi16(v, camera);  // dx dy dz . for both slots
    // (dx, dz, dx, dz) against (cos, -sin, sin, cos): the turned x and z of both slots.
    const __m128i xz = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, _MM_SHUFFLE(2, 0, 2, 0)), _MM_SHUFFLE(2, 0, 2, 0));
    const __m128i turned = TurnSteps(_mm_madd_epi16(xz, heading));  // x0 z0 x1 z1
    const __m128i xWords = Spread(turned);                          // x at words 0 and 4, z at 2 and 6
    __m128i out;
    if (pitched) {
      // (dy, z, dy, z) against (cos, -sin, sin, cos) of the pitch: the new y and z.
      const __m128i dy = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, _MM_SHUFFLE(1, 1, 1, 1)), _MM_SHUFFLE(1, 1, 1, 1));
      const __m128i z = _mm_shufflehi_epi16(_mm_shufflelo_epi16(xWords, _MM_SHUFFLE(2, 2, 2, 2)), _MM_SHUFFLE(2, 2, 2, 2));
      const __m128i yz = _mm_or_si128(_mm_and_si128(dy, _mm_or_si128(first16, third16)),
                                      _mm_and_si128(z, _mm_or_si128(second16, kept)));
      const __m128i tilted = Spread(TurnSteps(_mm_madd_epi16(yz, pitch)));  // y at words 1 and 5, z at 2 and 6
      out = _mm_or_si128(_mm_and_si128(xWords, first16), _mm_and_si128(tilted, _mm_or_si128(second16, third16)));
    } else {
      out = _mm_or_si128(_mm_and_si128(xWords, _mm_or_si128(first16, third16)), _mm_and_si128(d, second16));
    }
    auto* at = reinterpret_cast<__m128i*>(destination + 8 * i);
    _mm_storeu_si128(at, _mm_or_si128(out, _mm_and_si128(_mm_loadu_si128(at), kept)));
  }
  return i;
}
#endif

}  // namespace

void TransformVertices(int16_t sourceBlock, int16_t destinationBlock, int16_t count) {
  // The three angles are reduced and stored back into the game state, as the game has always done: the
  // renderer's only write to the shared state. Gameplay keeps them in 0..359, so this changes nothing in
  // play; a saved game or a starting state with an angle past 359 is turned back into range here.
  game.cameraPitch = static_cast<int16_t>(game.cameraPitch % 360);
  game.cameraYaw = static_cast<int16_t>(game.cameraYaw % 360);
  game.cameraRoll = static_cast<int16_t>(game.cameraRoll % 360);

  uint32_t sourceSize = 0;
  uint32_t destinationSize = 0;
  const uint8_t* source = XmsBlockData(sourceBlock, &sourceSize);
  uint8_t* destination = XmsBlockData(destinationBlock, &destinationSize);

  // The lookups do not change inside the loop.
  const int32_t headingCos = Cos256(TableAngle(game.cameraYaw));
  const int32_t headingSin = Sin256(TableAngle(game.cameraYaw));
  const bool pitched = game.cameraPitch != 0;
  const int32_t pitchCos = pitched ? Cos256(TableAngle(game.cameraPitch)) : 0;
  const int32_t pitchSin = pitched ? Sin256(TableAngle(game.cameraPitch)) : 0;

  // The work record: a move that would leave its block is refused and leaves the record as it was.
  int16_t work[3] = {0, 0, 0};
  int32_t i = 1;
#if defined(__SSE2__)
  // Slots below 4096 whose moves all stay inside both blocks, two at a time; the work record then holds the
  // last slot done, as one by one. The last pair's 16 bytes must lie inside both blocks.
  const int32_t last = std::min<int32_t>(count, 4095);
  if (source != nullptr && destination != nullptr && last >= 2 && 8u * static_cast<uint32_t>(last) + 8u <= sourceSize &&
      8u * static_cast<uint32_t>(last) + 8u <= destinationSize) {
    i = TransformPairs(source, destination, 1, last, headingCos, headingSin, pitched, pitchCos, pitchSin);
    std::memcpy(work, destination + 8 * (i - 1), 6);
  }
#endif
  for (; i <= count; ++i) {
    const int32_t offset = VertexOffset(i);
    if (FitsVertex(offset, source, sourceSize)) std::memcpy(work, source + offset, 6);

    ViewVertex v = TurnByHeading(work[0], work[1], work[2], game.cameraX, game.cameraY, game.cameraZ, headingCos,
                                 headingSin);
    if (pitched) v = TurnByPitch(v, pitchCos, pitchSin);
    work[0] = v.x;
    work[1] = v.y;
    work[2] = v.z;

    if (FitsVertex(offset, destination, destinationSize)) std::memcpy(destination + offset, work, 6);
  }
}
