// The player's settings file (brask.ini): the window, the scaling, the sound volume, focus behaviour, the
// key and pad maps and the loading screen's credits. With no file every value is the designed behaviour.
#pragma once

#include <array>
#include <string>
#include <vector>

enum class ScaleMode { kSharp, kInteger, kSmooth };

// A host key (SDL's scancode, the USB usage number) that sends a PC set-1 scan code instead of its own.
struct KeyBinding {
  int hostKey = 0;
  int scanCode = 0;
};

// The controls of a game controller the pad map binds, in SDL's names ("a", "dpup", "leftx-", ...).
constexpr int kPadControls = 25;
extern const std::array<const char*, kPadControls> kPadControlNames;

struct HostSettings {
  int windowWidth = 0;     // 0: as large a whole multiple of 320x240 as the desktop holds, at most 960x720
  int windowHeight = 0;
  int windowX = -1;        // -1: centred
  int windowY = -1;
  bool fullscreen = false;
  int display = 0;
  ScaleMode scale = ScaleMode::kSharp;
  bool aspect = true;      // 320x200 shown at 4:3 (tall pixels), as on the monitors of the time
  bool vsync = false;
  int volume = 100;        // percent of the mixer's output
  bool pauseOnFocusLoss = true;
  bool muteOnFocusLoss = true;
  std::string author = "The brask project";
  std::string contact;
  std::string keyPreset = "none";      // none | wasd
  std::vector<KeyBinding> keys;        // the [keys] lines, in file order
  std::array<int, kPadControls> pad{}; // scan code per pad control, 0 for none
};

// The built-in defaults (the pad's default map included).
HostSettings DefaultSettings();

// Reads settings text; a bad line or value is reported as one line "FILE:LINE: setting NAME: problem"
// in problems and leaves that setting at its default.
HostSettings ParseSettings(const std::string& text, const std::string& fileName, std::vector<std::string>& problems);
// The whole file, every setting with its comment; ParseSettings of it gives the same settings back.
std::string SettingsText(const HostSettings& settings);

// The settings in force (the defaults until LoadSettings).
const HostSettings& Settings();
void SetSettings(const HostSettings& settings);
// Finds and reads the settings file: `path` when given, else brask.ini beside the program, else
// $XDG_CONFIG_HOME/brask/brask.ini (~/.config when unset), written there with the defaults when missing.
// Problems go to stderr, one line each. Returns false only when an explicitly named file cannot be read.
bool LoadSettings(const std::string& path, bool writeWhenMissing);
// The file LoadSettings read or wrote ("" when none).
const std::string& SettingsPath();

// The scan code a host key sends under the key map: its binding, else the PC keyboard's own key.
int MappedScanCode(int hostKey);
// The names of host keys in the file (SDL's key names: "W", "Left Shift", "Keypad 8").
int HostKeyFromName(const std::string& name);
std::string HostKeyName(int hostKey);
// A design key by the name the harness's scripts use ("Up", "Ctrl", "W", "F1") or a scan code; -1 if none.
int DesignKeyFromName(const std::string& name);
std::string DesignKeyName(int scanCode);
