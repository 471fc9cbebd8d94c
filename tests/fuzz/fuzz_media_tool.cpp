// Fuzz target: brask-media's verbs over a file of any bytes: info, convert to BMP and to BSAVE (with and
// without the palette), and fli-frames. Each answers with its verdict or one line; none may crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kit.h"
#include "tools/media/media_tool.h"

// The kit's error texts as the tool shows them: the index is all a verdict needs here.
void SetKitError(KitError) {}
KitError KitLastError() { return kErrNone; }
std::string KitErrorText() { return std::string(32, ' '); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    char name[] = "/tmp/fuzz-media-tool-XXXXXX";
    const char* made = ::mkdtemp(name);
    // What the verbs print is of no interest here; their one-line failures go to the log on stderr.
    std::freopen("/dev/null", "w", stdout);
    return std::string(made != nullptr ? made : "/tmp");
  }();
  const std::string in = dir + "/in";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  InfoCommand(in);
  ConvertCommand(in, dir + "/out.bmp", false, "");
  ConvertCommand(in, dir + "/out.bsv", true, "");
  FliFramesCommand(in, dir + "/frames");
  std::error_code ec;
  std::filesystem::remove_all(dir + "/frames", ec);
  return 0;
}
