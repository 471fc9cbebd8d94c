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

// Holds the one state object the launcher's screens share, and gives the harness a JSON snapshot
// of it. Its block arrays are empty until CreateLauncherArrays runs.
LauncherState launcher;

namespace {

void Field(std::string& json, const char* name, int32_t value) {
  // A length of 1 means only the opening brace is there, so the first field gets no comma before
  // it.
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

// Only reports the request; the caller must end the launcher, as RunCredits does through
// LauncherEnd.
bool LauncherFrameEnd() { return HarnessShouldQuit(); }

void InstallLauncherHooks() {
  // The function itself is passed, so each call reads the values of that moment.
  SetHarnessStateWriter(LauncherStateJson);
  SetHarnessScreenWriter(WriteScreenBmp);
}
