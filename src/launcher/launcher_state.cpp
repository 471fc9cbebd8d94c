// The launcher-wide state, and what the launcher hands the platform: its state as JSON and its screen as
// a BMP for the harness.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "launcher/launcher.h"
#include "media/media.h"
#include "platform/dos_file.h"
#include "platform/harness.h"
#include "platform/kit.h"

LauncherState launcher;

namespace {

bool WriteScreen(const std::string& hostPath) {
  const uint8_t* screen = LayerPixels(0);
  if (screen == nullptr) return false;
  const std::vector<uint8_t> bmp = EncodeBmp(screen, kLayerWidth, kLayerHeight, KitDac());
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  out.close();
  return static_cast<bool>(out);
}

void Field(std::string& json, const char* name, int32_t value) {
  if (json.size() > 1) json += ",\n ";
  json += "\"";
  json += name;
  json += "\": " + std::to_string(value);
}

}  // namespace

std::string LauncherStateJson() {
  std::string json = "{";
  Field(json, "launcherSoundOn", launcher.launcherSoundOn);
  Field(json, "menuItem", launcher.menuItem);
  Field(json, "menuPictureItem", launcher.menuPictureItem);
  Field(json, "menuAngle", launcher.menuAngle);
  Field(json, "menuZoom", launcher.menuZoom);
  Field(json, "menuZoomStep", launcher.menuZoomStep);
  Field(json, "menuPictureLoads", launcher.menuPictureLoads);
  Field(json, "creditsRowCount", launcher.creditsRowCount);
  Field(json, "creditsRunning", launcher.creditsRunning);
  Field(json, "creditsScroll", launcher.creditsScroll);
  json += "}\n";
  return json;
}

bool LauncherFrameEnd() { return HarnessShouldQuit(); }

void InstallLauncherHooks() {
  SetHarnessStateWriter(LauncherStateJson);
  SetHarnessScreenWriter(WriteScreen);
}
