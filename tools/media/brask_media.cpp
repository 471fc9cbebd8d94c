// brask-media: the game's picture, sound and animation files on the command line, for people who make
// art for the game: inspect, convert, split animations into frames and build them from frames.
#include <cstdio>
#include <cstdlib>

#include "media_tool.h"

namespace {
// Matches the command word and the number of operands, then calls one command function, whose
// result becomes the exit code. Whatever fits no form in the usage text prints that text on stderr
// and returns 1 before a file is opened.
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
        // The name is taken here by moving i on, so the loop does not read it as an option. A
        // --palette with nothing after it falls through to the usage text.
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
      // The first test refuses text without digits, the second a tail as in "5x". A number too big
      // for long comes back as LONG_MAX or LONG_MIN, so the range test refuses it too.
      if (end == args[4].c_str() || *end != '\0' || value < 0 || value > 32767)
        return Fail(args[4], "the delay must be a whole number of retraces from 0 to 32767");
      delay = static_cast<int>(value);
    }
    return FliMakeCommand(args[1], args[2], delay);
  }
  return Usage();
}
