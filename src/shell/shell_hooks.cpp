// What brask hands to the platform before it starts: the writers of the state and screen dumps of the
// harness.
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
  SetHarnessStateWriter(WriteState);
  SetHarnessStateValues(GameStateValues);
  SetHarnessScreenWriter(WriteScreen);
}
