// The settings file: written whole and read back to the same text, a bad line named with its file and
// line and its setting left at the default, and the key map sending design keys for host keys.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/host_dirs.h"
#include "platform/machine_internal.h"
#include "platform/settings.h"

namespace {

constexpr int kHostW = 26, kHostA = 4, kHostS = 22, kHostV = 25, kHostLeftCtrl = 224;  // SDL's numbering
constexpr int kUp = 72, kLeft = 75, kCtrl = 29, kWireframeW = 17, kSlash = 53;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(SettingsFile, WrittenWholeAndReadBackUnchanged) {
  const std::string defaults = SettingsText(DefaultSettings());
  std::vector<std::string> problems;
  EXPECT_EQ(SettingsText(ParseSettings(defaults, "brask.ini", problems)), defaults);
  EXPECT_TRUE(problems.empty());

  // A file the player edited, every kind of value changed, reads back to exactly its own text.
  std::string edited = defaults;
  edited = Replace(edited, "width = auto", "width = 1280");
  edited = Replace(edited, "height = auto", "height = 800");
  edited = Replace(edited, "x = centred", "x = 40");
  edited = Replace(edited, "fullscreen = off", "fullscreen = on");
  edited = Replace(edited, "display = 0", "display = 1");
  edited = Replace(edited, "scale = sharp", "scale = integer");
  edited = Replace(edited, "aspect = on", "aspect = off");
  edited = Replace(edited, "vsync = off", "vsync = on");
  edited = Replace(edited, "volume = 100", "volume = 35");
  edited = Replace(edited, "pause = on", "pause = off");
  edited = Replace(edited, "contact = \n", "contact = https://example.org/brask\n");
  edited = Replace(edited, "preset = none\n", "preset = wasd\nLeft Ctrl = Slash\nKeypad 8 = Up\nF11 = 87\n");
  edited = Replace(edited, "righttrigger = Ctrl", "righttrigger = none");
  const HostSettings s = ParseSettings(edited, "brask.ini", problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(SettingsText(s), edited);
  EXPECT_EQ(s.windowWidth, 1280);
  EXPECT_EQ(s.windowX, 40);
  EXPECT_EQ(s.windowY, -1);
  EXPECT_EQ(s.scale, ScaleMode::kInteger);
  EXPECT_FALSE(s.aspect);
  EXPECT_EQ(s.volume, 35);
  EXPECT_FALSE(s.pauseOnFocusLoss);
  EXPECT_TRUE(s.muteOnFocusLoss);
  EXPECT_EQ(s.contact, "https://example.org/brask");
  ASSERT_EQ(s.keys.size(), 3u);
  EXPECT_EQ(s.keys[0].hostKey, kHostLeftCtrl);
  EXPECT_EQ(s.keys[0].scanCode, kSlash);
  EXPECT_EQ(s.keys[2].scanCode, 87);
}

TEST(SettingsFile, ABadValueIsNamedByFileLineAndSettingAndTheDefaultIsUsed) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"[sound]\nvolume = loud\n", "my.ini:2: setting sound.volume: bad value 'loud', the default is used"},
      {"[sound]\nvolume = 101\n", "my.ini:2: setting sound.volume: bad value '101', the default is used"},
      {"\n[window]\nscale = blurry\n", "my.ini:3: setting window.scale: bad value 'blurry', the default is used"},
      {"[window]\nwidth = 100\n", "my.ini:2: setting window.width: bad value '100', the default is used"},
      {"[window]\nfullscreen = maybe\n", "my.ini:2: setting window.fullscreen: bad value 'maybe', the default is used"},
      {"[focus]\n; a comment\npause = 2\n", "my.ini:3: setting focus.pause: bad value '2', the default is used"},
      {"[window]\nbrightness = 3\n", "my.ini:2: setting window.brightness: unknown setting, ignored"},
      {"[keys]\nW = Jump\n",
       "my.ini:2: setting keys.W: bad value 'Jump' (a design key: Up, Ctrl, W, F1 or a scan code)"},
      {"[keys]\nNoSuchKey = Up\n",
       "my.ini:2: setting keys.NoSuchKey: no such key on this keyboard (key names are SDL's: W, Left Shift, Keypad 8)"},
      {"[pad]\na = Jump\n", "my.ini:2: setting pad.a: bad value 'Jump', the default is used"},
      {"[window]\nwidth 640\n", "my.ini:2: not a setting (expected NAME = VALUE or [SECTION])"},
  };
  const HostSettings d = DefaultSettings();
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const HostSettings s = ParseSettings(c.text, "my.ini", problems);
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_EQ(problems[0], c.problem);
    EXPECT_EQ(SettingsText(s), SettingsText(d)) << c.text;  // every setting still at its default
  }
}

TEST(SettingsFile, OddFilesAreReadWithoutHarm) {
  std::vector<std::string> problems;
  // Windows line ends and no line end at the end read as plain ones.
  HostSettings s = ParseSettings("[sound]\r\nvolume = 40\r\n[window]\r\nscale = smooth", "a.ini", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.volume, 40);
  EXPECT_EQ(s.scale, ScaleMode::kSmooth);
  // A line far longer than the reader's buffer: reported once, on its own line number, the lines after it read.
  problems.clear();
  s = ParseSettings("[credits]\nauthor = " + std::string(5000, 'x') + "\n[sound]\nvolume = 10\n", "a.ini", problems);
  ASSERT_FALSE(problems.empty());
  for (const std::string& p : problems) EXPECT_EQ(p.rfind("a.ini:2: ", 0), 0u) << p;
  EXPECT_EQ(s.volume, 10);
  // Bytes of every kind, of every length: problems at most, never a crash.
  uint32_t seed = 1;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = round * 7 % 900;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      const char pick[] = "[]=;#\n\r \tkeyspadwindowsoundvolume0x\xff";
      text += pick[(seed >> 16) % (sizeof pick - 1)];
    }
    problems.clear();
    ParseSettings(text, "r.ini", problems);
  }
}

TEST(SettingsFile, TheKeyMapSendsDesignKeysForHostKeys) {
  const HostSettings saved = Settings();
  HostSettings s = DefaultSettings();
  SetSettings(s);
  EXPECT_EQ(MappedScanCode(kHostW), kWireframeW);  // no map: the PC keyboard's own key
  s.keys = {{kHostW, kUp}, {kHostLeftCtrl, kSlash}};
  SetSettings(s);
  EXPECT_EQ(MappedScanCode(kHostW), kUp);
  EXPECT_EQ(MappedScanCode(kHostLeftCtrl), kSlash);
  EXPECT_EQ(MappedScanCode(kHostS), PcScanCode(kHostS));  // keys not in the map stay themselves
  // The WASD preset, and a line of the file winning over it.
  s.keyPreset = "wasd";
  s.keys = {{kHostS, kCtrl}};
  SetSettings(s);
  EXPECT_EQ(MappedScanCode(kHostW), kUp);
  EXPECT_EQ(MappedScanCode(kHostA), kLeft);
  EXPECT_EQ(MappedScanCode(kHostV), kWireframeW);
  EXPECT_EQ(MappedScanCode(kHostS), kCtrl);
  SetSettings(saved);
}

TEST(SettingsFile, WrittenUnderXdgWhenMissingAndReadFromThereNextTime) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "brask_settings_test";
  std::filesystem::remove_all(root);
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  ASSERT_TRUE(LoadSettings("", true));
  const std::string file = (root / "brask" / "brask.ini").string();
  EXPECT_EQ(SettingsPath(), file);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, SettingsText(DefaultSettings()));
  // The player's change is read on the next start, and the file is left as it is.
  { std::ofstream(file) << "[sound]\nvolume = 20\n"; }
  ASSERT_TRUE(LoadSettings("", true));
  EXPECT_EQ(Settings().volume, 20);
  std::ifstream again(file);
  std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, "[sound]\nvolume = 20\n");
  // A file named on the command line that is not there is an error; the defaults stay for nothing else.
  EXPECT_FALSE(LoadSettings((root / "nothing.ini").string(), false));
  unsetenv("XDG_CONFIG_HOME");
  SetSettings(DefaultSettings());
  std::filesystem::remove_all(root);
}

}  // namespace
