// Fuzz target: the harness's key-script reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/harness_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(text, "fuzz.txt", events, error)) {
    // A refusal names the file and line and keeps nothing.
    if (error.rfind("fuzz.txt:", 0) != 0 || !events.empty()) std::abort();
    return 0;
  }
  for (const ScriptEvent& e : events) {
    const bool keyAction = e.action == ScriptAction::kDown || e.action == ScriptAction::kUp ||
                           e.action == ScriptAction::kTap;
    // The key is checked just for down, up and tap, and its value is ignored for other actions. On
    // a tap, key 0 or 128 aborts while 1 and 127 pass.
    if (e.when < 0 || (keyAction && (e.key < 1 || e.key > 127))) std::abort();
    // Shot and state names must be non-empty and hold neither slash, so a name cannot carry a
    // directory part: "first" passes, "a/b" aborts.
    if ((e.action == ScriptAction::kShot || e.action == ScriptAction::kState) &&
        (e.name.empty() || e.name.find_first_of("/\\") != std::string::npos)) {
      std::abort();
    }
  }
  return 0;
}
