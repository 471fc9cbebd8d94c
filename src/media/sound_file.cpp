// The kit's LoadSound: a WAV file into one of the 64 KB sound slots.
#include "media/media.h"
#include "media/wav_codec.h"
#include "platform/dos_file.h"
#include "platform/kit.h"

int16_t LoadSound(int16_t slot, const std::string& fileName) {
  // The slot is checked before the file is touched.
  uint8_t* data = slot >= 1 && slot <= SoundSlotCount() ? SoundSlotData(slot) : nullptr;
  if (data == nullptr) {
    SetKitError(kErrSoundSlot);
    return 6;
  }
  KitNoteFile(fileName);
  std::vector<uint8_t> file;
  const ReadResult read = ReadFileLimited(fileName, kSoundFileLimit, file);
  if (read != ReadResult::kOk) {
    SetKitError(read == ReadResult::kTooLarge ? kErrSoundTooLarge : kErrOpenFile);
    return 1;
  }
  int32_t length = -1;  // set once the slot has been filled
  const int16_t code = media::ReadWavIntoSlot(file, data, length);
  constexpr KitError kErrors[] = {kErrNone, kErrOpenFile, kErrReadFile, kErrBadFormat, kErrFormatNotSupported,
                                  kErrSoundTooLarge};
  if (length >= 0) SetSoundSlotLength(slot, length);
  if (code != 0) SetKitError(kErrors[code]);
  return code;
}
