// The Sound Blaster side of the kit: BLASTER settings, sound slots, voices and the mixer that adds them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/kit_internal.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/sound_log.h"

namespace {

// Keeps sound slots and voices in kitState and adds the playing voices into unsigned 8-bit output.
// InitSound must succeed before PlaySound and StopVoice have any effect on a voice; until then
// MixSound gives silence. PlaySound points a voice at a slot, and MixSound moves each playing
// voice through that slot's bytes and stops it at the end unless it loops. Slots and voices count
// from 1. Changes to voices and slot lengths are made between MachineLockAudio and
// MachineUnlockAudio, while MixSound itself takes no lock.
constexpr int kMinMixRate = 4000;

int16_t SoundFails(KitError error) {
  kitState.error = error;
  return error;
}

// The value after letter in the BLASTER text ("A220 I5 D1 ..."): A in hex, the others one digit. false when
// the letter is missing or carries no value.
bool BlasterValue(const std::string& blaster, char letter, int16_t& value) {
  for (size_t i = 0; i < blaster.size(); ++i) {
    const bool startsWord = i == 0 || blaster[i - 1] == ' ' || blaster[i - 1] == '\t';
    if (!startsWord || std::toupper(static_cast<unsigned char>(blaster[i])) != letter) continue;
    const size_t at = i + 1;
    if (letter == 'A') {
      int v = 0;
      size_t j = at;
      while (j < blaster.size() && j < at + 4 && std::isxdigit(static_cast<unsigned char>(blaster[j]))) {
        const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(blaster[j])));
        // For "A220" v goes 2, 34, 544, which is 0x220.
        v = v * 16 + (d <= '9' ? d - '0' : d - 'A' + 10);
        ++j;
      }
      if (j == at) return false;
      value = static_cast<int16_t>(v);
      return true;
    }
    if (at >= blaster.size() || !std::isdigit(static_cast<unsigned char>(blaster[at]))) return false;
    value = static_cast<int16_t>(blaster[at] - '0');
    return true;
  }
  return false;
}

}  // namespace

// Only a setting passed as -1 is looked up; others stay as given. After a failure the settings
// found earlier are already filled in.
int16_t KitBlasterSettings(const std::string& blaster, int16_t& port, int16_t& irq, int16_t& dma) {
  if (port == -1 && !BlasterValue(blaster, 'A', port)) return kErrBlasterNotSet;
  if (irq == -1 && !BlasterValue(blaster, 'I', irq)) return kErrBlasterNotSet;
  if (dma == -1 && !BlasterValue(blaster, 'D', dma)) return kErrBlasterNotSet;
  return kErrNone;
}

// The first check that fails decides the error. Voices and rate are touched only once all
// arguments pass, and a device that does not open leaves soundStarted false, so the call can be
// repeated.
int16_t InitSound(int16_t volumeTables, int16_t voices, int16_t mixRate, int16_t port, int16_t irq, int16_t dma) {
  (void)volumeTables;  // the voices are mixed at full volume
  if (!kitState.started) return SoundFails(kErrKitNotStarted);
  if (kitState.soundStarted) return SoundFails(kErrSoundStarted);
  if (port == -1 || irq == -1 || dma == -1) {
    const int16_t failure = KitBlasterSettings(Environment("BLASTER"), port, irq, dma);
    if (failure != kErrNone) return SoundFails(static_cast<KitError>(failure));
  }
  if (dma < 0 || dma > 3) return SoundFails(kErrDmaChannel);
  if (voices < 1 || voices > kMaxVoices) return SoundFails(kErrTooManyVoices);
  if (mixRate < kMinMixRate) return SoundFails(kErrMixRate);
  for (KitVoice& v : kitState.voices) v = KitVoice{};
  kitState.voiceCount = voices;
  kitState.mixRate = mixRate;
  // The card answers or it does not: a machine without an audio device shows as a DSP that fails to reset.
  if (!MachineOpenAudio(mixRate)) return SoundFails(kErrDspReset);
  kitState.audioOpen = true;
  kitState.soundStarted = true;
  return 0;
}

// audioOpen guards the device, so a second call, or one without InitSound, closes nothing.
void KitCloseSound() {
  if (kitState.audioOpen) MachineCloseAudio();
  kitState.audioOpen = false;
  kitState.soundStarted = false;
  for (KitVoice& v : kitState.voices) v = KitVoice{};
  kitState.voiceCount = 0;
}

// The call is logged even when it is then refused. A voice already playing starts again from the
// slot's beginning.
void PlaySound(int16_t slot, int16_t voice, int16_t frequency, int16_t loop) {
  SoundLogPlay(slot, voice);
  if (!kitState.soundStarted) return;
  if (slot < 1 || slot > kitState.soundSlots) {
    kitState.error = kErrSoundSlot;
    return;
  }
  if (voice < 1 || voice > kitState.voiceCount) {
    kitState.error = kErrVoice;
    return;
  }
  MachineLockAudio();
  KitVoice& v = kitState.voices[voice];
  v.slot = slot;
  v.loop = loop == 1;
  v.position = 0;
  // Slot bytes per output byte in 16.16: 11025 Hz at a mix rate of 22050 gives 32768, half a byte.
  // A frequency of 0 or less leaves the voice silent.
  v.step = frequency > 0 ? static_cast<uint32_t>((static_cast<int64_t>(frequency) << 16) / kitState.mixRate) : 0;
  v.playing = v.step > 0;
  MachineUnlockAudio();
}

void StopVoice(int16_t voice) {
  SoundLogStop(voice);
  if (!kitState.soundStarted) return;
  if (voice < 1 || voice > kitState.voiceCount) {
    kitState.error = kErrVoice;
    return;
  }
  MachineLockAudio();
  kitState.voices[voice].playing = false;
  MachineUnlockAudio();
}

bool SoundStarted() { return kitState.soundStarted; }
int16_t SoundSlotCount() { return kitState.soundSlots; }

uint8_t* SoundSlotData(int16_t slot) {
  if (slot < 1 || slot > kitState.soundSlots) return nullptr;
  return kitState.soundMemory.data() + static_cast<size_t>(slot - 1) * kSoundSlotBytes;
}

void SetSoundSlotLength(int16_t slot, int32_t length) {
  if (slot < 1 || slot > kitState.soundSlots) return;
  MachineLockAudio();
  // The clamp keeps MixSound from reading past the slot; length 0 makes it stop a voice playing
  // there.
  kitState.soundLengths[static_cast<size_t>(slot)] = std::clamp<int32_t>(length, 0, kSoundSlotBytes);
  MachineUnlockAudio();
}

int32_t SoundSlotLength(int16_t slot) {
  if (slot < 1 || slot > kitState.soundSlots) return 0;
  return kitState.soundLengths[static_cast<size_t>(slot)];
}

void MixSound(uint8_t* out, int count) {
  if (out == nullptr || count <= 0) return;
  std::memset(out, 128, static_cast<size_t>(count));
  if (!kitState.soundStarted) return;
  // Static, so the buffer is shared between calls: two must not run at once. A count of 10000 is
  // mixed as 4096, 4096 and 1808.
  static int32_t sums[4096];
  for (int done = 0; done < count;) {
    const int n = std::min(count - done, 4096);
    std::fill(sums, sums + n, 0);
    for (int vi = 1; vi <= kitState.voiceCount; ++vi) {
      KitVoice& v = kitState.voices[vi];
      if (!v.playing) continue;
      const uint8_t* sound = SoundSlotData(v.slot);
      const uint32_t length = static_cast<uint32_t>(SoundSlotLength(v.slot));
      if (sound == nullptr || length == 0) {
        v.playing = false;
        continue;
      }
      const uint64_t end = static_cast<uint64_t>(length) << 16;
      uint64_t pos = v.position;
      for (int i = 0; i < n; ++i) {
        if (pos >= end) {
          if (!v.loop) {
            v.playing = false;
            break;
          }
          // The remainder keeps the fraction, so a loop over 100 bytes that reaches 100.5 goes on
          // at 0.5.
          pos %= end;
        }
        sums[i] += sound[pos >> 16] - 128;
        pos += v.step;
      }
      // A voice that ends exactly with this chunk is stopped now, not in the next one.
      if (v.playing && pos >= end && !v.loop) v.playing = false;
      v.position = v.loop ? pos % end : std::min<uint64_t>(pos, end);
    }
    // Clipping waits until all voices are added: two at 228 give 100 + 100 + 128 = 328, stored as
    // 255.
    for (int i = 0; i < n; ++i) out[done + i] = static_cast<uint8_t>(std::clamp(sums[i] + 128, 0, 255));
    done += n;
  }
}
