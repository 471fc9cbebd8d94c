// What the parts of the kit share among themselves: the layers, the DAC, the keys, the timer and the voices.
// Only the kit's own files include this; everything else goes through kit.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit.h"

constexpr int kKeyCount = 128;    // PC set-1 scan codes without the release bit
constexpr int kMaxVoices = 32;

struct KitVoice {
  bool playing = false;
  int16_t slot = 0;
  bool loop = false;
  uint64_t position = 0;   // 16.16 fixed point into the slot's sound
  uint32_t step = 0;       // 16.16 advance per mixed sample
};

// One key of the key-state table. A press is latched until a frame has seen it, so that a key pressed and
// let go between two frames (a quick tap in the window, a scripted tap) is still read held by one frame.
// A plain record: InitKit clears the table with memset.
struct KitKey {
  bool held;              // down on the keyboard now
  bool latched;           // went down, and no read has seen it held since
  bool seenLatched;       // a read reported the latched press after the key was already up
  int64_t latchedAtTick;  // keyFrameTicks when it went down
};

struct KitState {
  bool started = false;
  bool graphics = false;
  KitError error = kErrNone;
  std::string errorFile;  // the file the kit's file operation in progress or last failed is about
  bool screenChanged = false;
  int16_t layerCount = 0;
  std::vector<uint8_t> layerMemory;      // layers 0..layerCount, 64000 bytes each
  std::vector<uint64_t> layerWrites;     // per layer: how often its pixels were handed out for writing
  int16_t owedLayer = -1;                // a layer whose fill is owed (FillLayerTexturedLater), or -1
  uint64_t kitStarts = 0;                // InitKit calls: a layer's count starts from here each time
  uint8_t dac[768] = {};
  // text
  uint8_t textTexture[64] = {};
  // keyboard
  bool keyboardInstalled = false;
  KitKey keys[kKeyCount] = {};
  int64_t keyFrameTicks = 0;       // FrameReady answers of -1 so far: the frames the latches count
  bool quitPending = false;
  // frame timer
  bool useRtc = false;
  int16_t frameRate = 0;
  int64_t tickNumerator = 0;       // one frame tick lasts tickNumerator / tickDenominator seconds
  int64_t tickDenominator = 1;
  int64_t timerStart = 0;
  int64_t ticksTaken = 0;
  int64_t retraceRemainder = 0;    // headless: seventieths of a nanosecond still owed to the clock
  // sound
  int16_t soundSlots = 0;
  std::vector<uint8_t> soundMemory;      // 64 KB per slot
  std::vector<int32_t> soundLengths;
  bool soundStarted = false;
  bool audioOpen = false;
  int16_t voiceCount = 0;
  int16_t mixRate = 0;
  KitVoice voices[kMaxVoices + 1];
};

extern KitState kitState;

// Whether layer l is there: the kit started, and l one of its layers.
inline bool KitHasLayer(int16_t l) { return kitState.started && l >= 0 && l <= kitState.layerCount; }
// Layer pixels for an operation of the kit: nullptr, with the layer error set, for a layer that is not there.
// An operation that only reads a layer takes its pixels by KitLayerForReading, which leaves the layer's
// write count as it is.
uint8_t* KitLayerFor(int16_t layer);
const uint8_t* KitLayerForReading(int16_t layer);
// Makes the owed fill of kitState.owedLayer (called before anything touches that layer).
void PayOwedLayer();
// Called by every operation that changed the pixels of the given layer.
inline void KitTouched(int16_t layer) {
  if (layer == 0) kitState.screenChanged = true;
}
// Copies the non-zero bytes of a row (colour 0 is transparent), sixteen at a time where the processor has
// SSE2, then eight at a time: a byte's top bit after adding 0x7F to its low seven bits, or'd with the byte
// itself, says whether it is non-zero.
inline void CopyNonZero(const uint8_t* src, uint8_t* dst, size_t n) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen at a time: the zero bytes of the source keep the destination's.
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i keep = _mm_cmpeq_epi8(s, zero);
    auto* at = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(at)), _mm_andnot_si128(keep, s)));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    uint64_t s, d;
    std::memcpy(&s, src + i, 8);
    if (s == 0) continue;
    std::memcpy(&d, dst + i, 8);
    const uint64_t nonZero = (((s & kLow7) + kLow7) | s) & kHigh;
    const uint64_t mask = (nonZero >> 7) * 0xFF;
    d = (d & ~mask) | (s & mask);
    std::memcpy(dst + i, &d, 8);
  }
  for (; i < n; ++i) {
    if (src[i] != 0) dst[i] = src[i];
  }
}
// FrameReady gave a tick: a frame has passed for the latched presses (kit_keyboard.cpp).
void KitKeysFrameTick();
// Closes the sound engine (CloseKit and the sound's own failures).
void KitCloseSound();
// The port, interrupt and DMA channel of the BLASTER text for those given as -1; an error index, 0 when
// every value asked for is there.
int16_t KitBlasterSettings(const std::string& blaster, int16_t& port, int16_t& irq, int16_t& dma);
// The frame tick in effect: tick number of a moment, and the moment of a tick number.
int64_t KitTickAt(int64_t now);
int64_t KitTickMoment(int64_t tick);
// The moment of the n-th next start of a retrace after now, on the 70 Hz grid of the machine's clock.
int64_t KitRetraceMoment(int64_t now, int16_t n);
