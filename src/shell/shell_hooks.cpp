// What brask hands to the platform before it starts: the way out for a file that fails, and the writers
// of the state and screen dumps of the harness.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "media/media.h"
#include "platform/dos_file.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "shell/shell.h"

namespace {

// A level, saved game or palette file that is missing or short: the same way out as a kit failure,
// with the file's own line instead of the kit's text.
void FileFailureExit(const std::string& line) {
  CloseKit();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  FreeGameMemory();
  std::exit(1);
}

std::string WriteState() { return GameStateJson(); }

bool WriteScreen(const std::string& hostPath) { return WriteScreenBmp(hostPath); }

}  // namespace

bool WriteScreenBmp(const std::string& hostPath) {
  const uint8_t* screen = LayerPixels(0);
  if (screen == nullptr) return false;
  const std::vector<uint8_t> bmp = EncodeBmp(screen, kLayerWidth, kLayerHeight, KitDac());
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  out.close();
  return static_cast<bool>(out);
}

void InstallShellHooks() {
  SetFileFailureHandler(FileFailureExit);
  SetHarnessStateWriter(WriteState);
  SetHarnessScreenWriter(WriteScreen);
}
