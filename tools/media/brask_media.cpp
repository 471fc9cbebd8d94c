// brask-media: the game's picture, sound and animation files on the command line, for people who make
// art for the game: inspect, convert, split animations into frames and build them from frames.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "media_tool.h"
#include "platform/kit.h"

namespace {
constexpr const char* kUsage =
    "usage: brask-media info FILE\n"
    "       brask-media convert IN OUT [--no-palette] [--palette FILE]\n"
    "       brask-media fli-frames FILE DIR\n"
    "       brask-media fli-make DIR OUT.fli [--delay N]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 1;
}
}  // namespace

bool ReadHostFile(const std::string& path, std::vector<uint8_t>& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  out.close();
  return !out.fail();
}

int Fail(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
  return 1;
}

std::string KitMessage(int16_t errorIndex) {
  const KitError before = KitLastError();
  SetKitError(static_cast<KitError>(errorIndex));
  std::string text = KitErrorText();
  SetKitError(before);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "info" && args.size() == 2) return InfoCommand(args[1]);
  if (command == "fli-frames" && args.size() == 3) return FliFramesCommand(args[1], args[2]);
  if (command == "convert" && args.size() >= 3) {
    bool noPalette = false;
    std::string paletteFile;
    for (size_t i = 3; i < args.size(); ++i) {
      if (args[i] == "--no-palette") {
        noPalette = true;
      } else if (args[i] == "--palette" && i + 1 < args.size()) {
        paletteFile = args[++i];
      } else {
        return Usage();
      }
    }
    return ConvertCommand(args[1], args[2], noPalette, paletteFile);
  }
  if (command == "fli-make" && (args.size() == 3 || (args.size() == 5 && args[3] == "--delay"))) {
    int delay = 5;
    if (args.size() == 5) {
      char* end = nullptr;
      const long value = std::strtol(args[4].c_str(), &end, 10);
      if (end == args[4].c_str() || *end != '\0' || value < 0 || value > 32767)
        return Fail(args[4], "the delay must be a whole number of retraces from 0 to 32767");
      delay = static_cast<int>(value);
    }
    return FliMakeCommand(args[1], args[2], delay);
  }
  return Usage();
}
