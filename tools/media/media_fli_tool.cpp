// brask-media fli-frames and fli-make: an animation split into BMP frames as the player shows them, and
// 320x200 pictures put together into an animation.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "media/fli_codec.h"
#include "media_tool.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

// Splits an animation into numbered BMP files, and joins a directory of pictures into an
// animation. Splitting decodes all frames in order into one pixel buffer and one palette that live
// across the loop, because a frame may hold only what changed since the one before; each BMP is
// still a whole picture. Joining loads the pictures in name order and writes the output once,
// after the last has passed its checks. A failure ends either command through Fail, and BMPs
// already written stay on disk.
int FliFramesCommand(const std::string& name, const std::string& dir) {
  std::vector<uint8_t> file;
  if (!ReadHostFile(name, file)) return Fail(name, "cannot open file");
  media::FliHeader header;
  const int16_t code = media::ReadFliHeader(file, header);
  if (code != 0) return Fail(name, KitMessage(code == 4 ? kErrBadFormat : kErrReadFile));
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return Fail(dir, "cannot make the directory");
  std::vector<uint8_t> pixels(kLayerBytes, 0);
  std::array<uint8_t, 768> palette{};
  size_t pos = media::kFliHeaderBytes;
  int shown = 0;
  for (unsigned f = 0; f < header.frames; ++f) {
    bool changed = false;
    const media::FliFrameResult result = media::DecodeFliFrame(file, pos, pixels.data(), palette.data(), changed);
    if (result == media::FliFrameResult::kReadError) return Fail(name, KitMessage(kErrReadFile));
    if (result != media::FliFrameResult::kShown) continue;
    char frameName[32];
    std::snprintf(frameName, sizeof frameName, "frame%03d.bmp", ++shown);
    const std::string path = (fs::path(dir) / frameName).string();
    if (!WriteHostFile(path, EncodeBmp(pixels.data(), kLayerWidth, kLayerHeight, palette.data())))
      return Fail(path, "cannot write file");
  }
  std::printf("%d frames\n", shown);
  return 0;
}

int FliMakeCommand(const std::string& dir, const std::string& out, int delay) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return Fail(dir, "not a directory");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string ext = LowerExtension(entry.path().string());
    if (entry.is_regular_file() && (ext == ".bmp" || ext == ".pcx" || ext == ".bsv")) names.push_back(entry.path().string());
  }
  // A directory is listed in no fixed order, so the names decide the order of the frames. The
  // comparison goes character by character: frame002 comes before frame010, but 10.bmp comes
  // before 2.bmp.
  std::sort(names.begin(), names.end());
  if (names.empty()) return Fail(dir, "no .bmp, .pcx or .bsv frames");
  std::vector<FliFrame> frames;
  for (const std::string& name : names) {
    std::vector<uint8_t> file;
    if (!ReadHostFile(name, file)) return Fail(name, "cannot open file");
    Picture picture;
    std::string reason;
    if (!DecodePicture(file, picture, reason)) return Fail(name, reason);
    if (picture.width != kLayerWidth || picture.height != kLayerHeight) return Fail(name, "frames must be 320x200");
    FliFrame frame;
    frame.pixels = std::move(picture.pixels);
    if (picture.hasPalette) {
      frame.palette = picture.palette;
    } else if (!frames.empty()) {
      frame.palette = frames.back().palette;  // a frame without colours keeps those before it
    } else {
      // Frames without colours copy the palette of the frame before, so only the first in name
      // order must bring its own.
      return Fail(name, "the first frame needs a palette");
    }
    frames.push_back(std::move(frame));
  }
  if (frames.size() > 0xFFFF) return Fail(dir, "more than 65535 frames");
  // The cast keeps the value because main lets through only delays from 0 to 32767.
  if (!WriteHostFile(out, EncodeFli(frames, static_cast<int16_t>(delay)))) return Fail(out, "cannot write file");
  std::printf("%zu frames\n", frames.size());
  return 0;
}
