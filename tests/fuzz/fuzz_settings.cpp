// Fuzz target: the settings file reader (inih underneath), and writing back what it read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const HostSettings s = ParseSettings(text, "fuzz.ini", problems);
  // What was read is written whole, and reads back to the same settings.
  const std::string written = SettingsText(s);
  std::vector<std::string> again;
  if (SettingsText(ParseSettings(written, "again.ini", again)) != written || !again.empty()) __builtin_trap();
  return 0;
}
