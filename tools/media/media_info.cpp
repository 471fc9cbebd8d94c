// brask-media info: what a file is, its size and palette, and what the game's readers would say of it.
#include <cstdio>
#include <map>

#include "media/fli_codec.h"
#include "media/picture_codec.h"
#include "media/wav_codec.h"
#include "media_tool.h"
#include "platform/kit.h"

namespace {
// Tells the kind of a file from its first bytes and prints its measurements with the result code
// and text the game's loader would give. InfoCommand tries sound, then animation, then picture,
// and passes the whole file in memory to the matching reader. A damaged file of a known kind still
// returns 0, because the verdict is the report; Fail is for files that cannot be opened, are empty
// or are of no known kind.
constexpr KitError kSoundErrors[] = {kErrNone, kErrOpenFile, kErrReadFile, kErrBadFormat, kErrFormatNotSupported,
                                     kErrSoundTooLarge};

const char* ChunkName(uint16_t type) {
  switch (type) {
    case media::kFliColour: return "COLOR";
    case media::kFliLineDelta: return "LC";
    case media::kFliBlack: return "BLACK";
    case media::kFliByteRun: return "BRUN";
    case media::kFliCopy: return "COPY";
    default: return "unknown to the player";
  }
}

int SoundInfo(const std::vector<uint8_t>& file) {
  uint32_t length = 0;
  const int16_t code = media::CheckWavHeader(file, length);
  // InfoCommand promises only 12 bytes, and the rate lies in bytes 24 to 27.
  if (file.size() >= 28) {
    // Low byte first: 11 2B 00 00 in hex gives 11025. The top byte is made unsigned before the
    // shift, since 0x80 or more moved up 24 bits does not fit in an int.
    const unsigned rate = file[24] | file[25] << 8 | file[26] << 16 | static_cast<unsigned>(file[27]) << 24;
    std::printf("WAV sound, %u samples at %u a second\n", code == 0 ? length : 0u, rate);
  } else {
    std::printf("WAV sound, header cut short\n");
  }
  // The header can be good while the samples are cut short: a length of 1000 needs 44 + 1000 =
  // 1044 bytes in the file.
  if (code == 0 && file.size() < 44 + static_cast<size_t>(length)) {
    std::printf("LoadSound: 2 %s\n", KitMessage(kErrReadFile).c_str());
  } else if (code == 0) {
    std::printf("LoadSound: 0\n");
  } else {
    // The code is used as an index, so the order of kSoundErrors must follow the codes of
    // CheckWavHeader: 3 picks kErrBadFormat.
    std::printf("LoadSound: %d %s\n", code, KitMessage(kSoundErrors[code]).c_str());
  }
  return 0;
}

int AnimationInfo(const std::vector<uint8_t>& file) {
  media::FliHeader header;
  const int16_t code = media::ReadFliHeader(file, header);
  if (code != 0) {
    std::printf("FLI animation\nPlayFLI: %d %s\n", code, KitMessage(code == 4 ? kErrBadFormat : kErrReadFile).c_str());
    return 0;
  }
  // Pixels and palette are not printed, but the decoder needs them carried from frame to frame,
  // just as in FliFramesCommand.
  std::vector<uint8_t> pixels(kLayerBytes, 0);
  std::array<uint8_t, 768> palette{};
  std::map<uint16_t, int> chunkCounts;
  size_t pos = media::kFliHeaderBytes;
  int shown = 0, skipped = 0;
  bool readError = false;
  for (unsigned f = 0; f < header.frames && !readError; ++f) {
    std::vector<uint16_t> types;
    bool changed = false;
    switch (media::DecodeFliFrame(file, pos, pixels.data(), palette.data(), changed, &types)) {
      case media::FliFrameResult::kShown: ++shown; break;
      case media::FliFrameResult::kSkipped: ++skipped; break;
      case media::FliFrameResult::kReadError: readError = true; break;
    }
    // This also runs after a read error, so chunk types listed before the break are still counted.
    for (uint16_t t : types) ++chunkCounts[t];
  }
  std::printf("FLI animation 320x200, %u frames, delay %u retraces\n", header.frames, header.delay);
  std::printf("frames shown %d, passed over %d\n", shown, skipped);
  std::printf("chunks:");
  for (const auto& [type, count] : chunkCounts) std::printf(" %u %s x%d;", type, ChunkName(type), count);
  // The joined string is a temporary that lives until the printf call is over, so its c_str() may
  // be used here.
  std::printf("\nPlayFLI: %s\n", readError ? ("3 " + KitMessage(kErrReadFile)).c_str() : "0");
  return 0;
}
}  // namespace

int InfoCommand(const std::string& name) {
  std::vector<uint8_t> file;
  if (!ReadHostFile(name, file)) return Fail(name, "cannot open file");
  if (file.empty()) return Fail(name, "empty file");
  if (file.size() >= 12 && std::equal(file.begin(), file.begin() + 4, "RIFF")) return SoundInfo(file);
  if (file.size() >= 6 && file[5] == 0xAF && (file[4] == 0x11 || file[4] == 0x12)) return AnimationInfo(file);
  media::PictureHeader header;
  const int16_t code = media::ReadPictureHeader(file, header);
  // A bad format counts as an unknown file only when the first byte is none of the three picture
  // marks; otherwise it is reported below as a damaged picture.
  if (code == media::kPictureBadFormat && (file.empty() || (file[0] != 0xFD && file[0] != 'B' && file[0] != 0x0A)))
    return Fail(name, "not a picture, sound or animation of the game");
  if (code != 0) {
    // The header was refused, so the kind is told from the first byte alone.
    const char* kind = file[0] == 0xFD ? "BSAVE picture" : file[0] == 'B' ? "BMP picture" : "PCX picture";
    std::printf("%s\nLoadImage: %d %s\n", kind, code, KitMessage(code == 2 ? kErrReadFile : kErrBadFormat).c_str());
    return 0;
  }
  std::array<uint8_t, 768> palette{};
  // DrawPicture is called here for the palette and its yes or no, so it gets an empty target.
  const media::PictureTarget nowhere{};
  const bool hasPalette = media::DrawPicture(file, header, nowhere, palette.data());
  const char* kind = header.kind == media::PictureKind::kBsaveScreen  ? "BSAVE screen picture"
                     : header.kind == media::PictureKind::kBsaveBlock ? "BSAVE block picture"
                     : header.kind == media::PictureKind::kBmp        ? "BMP picture"
                                                                      : "PCX picture";
  std::printf("%s %dx%d, palette %s\n", kind, header.width, header.height, hasPalette ? "present" : "absent");
  if (file[0] == 0xFD) {
    // Low byte first: 00 03 in hex gives 768, and with the 7 bytes in front of the data the file
    // is 775 long.
    const unsigned length = file[5] | file[6] << 8;
    std::printf("BSAVE data length %u%s\n", length,
                length == 768 && file.size() == 775 ? " (a palette file holds exactly this)" : "");
  }
  std::printf("LoadImage: 0\n");
  return 0;
}
