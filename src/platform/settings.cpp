// The settings file: read with inih, written whole with a comment on every setting, found beside the
// program (a portable game) or under the XDG config directory.
#include "platform/settings.h"

#include <SDL.h>
#include <ini.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/harness_internal.h"
#include "platform/host_dirs.h"
#include "platform/machine_internal.h"

// The code turns settings text into a HostSettings, writes one back out as text, and keeps one
// copy in force together with a key table derived from it. LoadSettings picks the file and hands
// its text to ParseSettings, which starts from DefaultSettings and has inih call Handle for each
// setting it finds. The result goes through SetSettings, which rebuilds keyTable, and
// MappedScanCode then answers from that table. Design keys are looked up through the script's own
// ScriptKeyCode, so the file and the scripts share one set of names.
const std::array<const char*, kPadControls> kPadControlNames = {
    "a",      "b",      "x",      "y",      "back",    "guide",   "start",   "leftstick",   "rightstick",
    "leftshoulder",     "rightshoulder",    "dpup",    "dpdown",  "dpleft",  "dpright",     "leftx-",
    "leftx+", "lefty-", "lefty+", "rightx-", "rightx+", "righty-", "righty+", "lefttrigger", "righttrigger",
};

namespace {

// The bound of keyTable: a host key can be rebound when it lies in 1..511, and 0 counts as no key.
constexpr int kHostKeys = 512;
constexpr const char* kFileName = "brask.ini";

// The pad's default map: the left stick and the pad walk and turn, the right stick looks and strafes,
// the triggers fire, A uses, B runs, X and Y and the right stick's click choose the weapons.
constexpr std::pair<const char*, const char*> kDefaultPad[] = {
    {"a", "Enter"},         {"b", "RShift"},         {"x", "1"},          {"y", "2"},       {"rightstick", "3"},
    {"back", "Tab"},        {"start", "Esc"},        {"leftshoulder", "Comma"}, {"rightshoulder", "Period"},
    {"dpup", "Up"},         {"dpdown", "Down"},      {"dpleft", "Left"},  {"dpright", "Right"},
    {"leftx-", "Left"},     {"leftx+", "Right"},     {"lefty-", "Up"},    {"lefty+", "Down"},
    {"rightx-", "Comma"},   {"rightx+", "Period"},   {"righty-", "PgUp"}, {"righty+", "PgDn"},
    {"lefttrigger", "Ctrl"}, {"righttrigger", "Ctrl"},
};

// The key presets: WASD walks and turns, Q and E strafe, and the wireframe moves from W to V.
constexpr std::pair<const char*, const char*> kWasdPreset[] = {
    {"W", "Up"}, {"A", "Left"}, {"S", "Down"}, {"D", "Right"}, {"Q", "Comma"}, {"E", "Period"}, {"V", "W"},
};

// Every name a design key has in the harness's scripts, looked up through the script's own table.
constexpr const char* kDesignKeyNames[] = {
    "Esc",  "Enter", "Space", "Tab",   "Up",   "Down", "Left",  "Right",  "Home",  "End",   "PgUp", "PgDn",
    "Insert", "Delete", "RShift", "LShift", "Ctrl", "Alt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
    "F9",   "F10",   "Comma", "Period", "Slash", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
    "M",    "N",     "O",     "P",     "Q",    "R",    "S",     "T",      "U",     "V",     "W",    "X",
    "Y",    "Z",     "1",     "2",     "3",    "4",    "5",     "6",      "7",     "8",     "9",    "0",
};

// Built before main runs, so Settings() has an answer without any load. The zeroed keyTable below
// agrees with it, since the defaults have no preset and no bindings.
HostSettings current = DefaultSettings();
std::array<int, kHostKeys> keyTable{};   // host key -> scan code, 0 where the key is not rebound
std::string settingsPath;

// Fills the table in two layers, the preset first and the [keys] lines over it. With preset = wasd
// and a line "W = Slash", W first gets Up's code and then Slash's. The preset's host names serve
// as indices without a range check, so each name in kWasdPreset has to be one that SDL knows.
void BuildKeyTable() {
  // Without this, keys bound by the settings in force before would stay bound.
  keyTable.fill(0);
  if (current.keyPreset == "wasd") {
    for (const auto& [host, design] : kWasdPreset) {
      keyTable[static_cast<size_t>(HostKeyFromName(host))] = DesignKeyFromName(design);
    }
  }
  // In file order, so that of two lines for the same host key the later one wins. Keys outside the
  // table are passed over, because SetSettings also takes settings that never went through Handle.
  for (const KeyBinding& b : current.keys) {
    if (b.hostKey > 0 && b.hostKey < kHostKeys) keyTable[static_cast<size_t>(b.hostKey)] = b.scanCode;
  }
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Accepts four words for each state in any letter case. On anything else out is left alone, which
// is how a bad line leaves the setting as it was.
bool ParseBool(const std::string& v, bool& out) {
  const std::string l = Lower(v);
  if (l == "on" || l == "yes" || l == "true" || l == "1") {
    out = true;
  } else if (l == "off" || l == "no" || l == "false" || l == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// Takes an optional minus and decimal digits, nothing else: "12px", "+5" and a lone "-" fail. out
// is written only once the number is known to lie in low..high.
bool ParseInt(const std::string& v, int low, int high, int& out) {
  // Six characters are enough for "-16384", the longest bound Handle uses, and few enough that n
  // cannot overflow below.
  if (v.empty() || v.size() > 6) return false;
  size_t i = v[0] == '-' ? 1 : 0;
  if (i == v.size()) return false;
  long n = 0;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return false;
    n = n * 10 + (v[i] - '0');
  }
  if (v[0] == '-') n = -n;
  if (n < low || n > high) return false;
  out = static_cast<int>(n);
  return true;
}

// The state that ReadLine and Handle share during one parse. ParseSettings passes the same Reader
// to inih as stream and as user data, so Handle can name the line ReadLine has just delivered. The
// pointers are borrowed and have to outlive the parse.
struct Reader {
  const std::string* text = nullptr;
  size_t pos = 0;
  int line = 0;                  // the file's line the last piece handed to inih began on
  bool atLineStart = true;
  std::vector<int> pieceLines;   // per piece handed to inih (a long line comes in several), its file line
  std::string fileName;
  std::vector<std::string>* problems = nullptr;
  HostSettings* settings = nullptr;
};

// inih asks for the text a line at a time (a line longer than its buffer in pieces), which gives the line
// number of every setting it hands on.
char* ReadLine(char* str, int num, void* stream) {
  // Works like fgets over a string. With num = 4 the line "abcde" comes as "abc" and then "de"
  // with its newline, and both pieces are recorded under the same line number.
  Reader& r = *static_cast<Reader*>(stream);
  // A buffer of fewer than two characters has no room for a character and the terminator. Past
  // this check at least one character is copied, which the look at str[n - 1] below relies on.
  if (r.pos >= r.text->size() || num < 2) return nullptr;
  if (r.atLineStart) ++r.line;
  size_t n = 0;
  while (r.pos < r.text->size() && n + 1 < static_cast<size_t>(num)) {
    const char c = (*r.text)[r.pos++];
    str[n++] = c;
    if (c == '\n') break;
  }
  str[n] = '\0';
  // A piece that does not end in a newline is continued by the next call, which then must not
  // count a new line.
  r.atLineStart = str[n - 1] == '\n';
  r.pieceLines.push_back(r.line);
  return str;
}

// r.line is the right line here because inih calls Handle for a line before it asks ReadLine for
// the next one. The message is only collected; LoadSettings prints it.
void Problem(Reader& r, const std::string& section, const std::string& name, const std::string& what) {
  r.problems->push_back(r.fileName + ":" + std::to_string(r.line) + ": setting " + section + "." + name + ": " +
                        what);
}

// The value of a window position or size: a number, or the word that means "the game chooses".
bool ParseChoice(const std::string& v, const char* word, int automatic, int low, int high, int& out) {
  // The word is tried first, so automatic may lie outside low..high: a width of 0 means auto
  // although the numbers start at 320. For a position -1 is inside the range, so "x = -1" means
  // the same as "x = centred".
  if (Lower(v) == word) {
    out = automatic;
    return true;
  }
  return ParseInt(v, low, high, out);
}

// Stores one setting, or reports why it could not. It returns 1 even after a problem: inih takes 0
// for a failed line, and ParseSettings would then report that line a second time as not being a
// setting.
int Handle(void* user, const char* sectionText, const char* nameText, const char* valueText) {
  Reader& r = *static_cast<Reader*>(user);
  HostSettings& s = *r.settings;
  const std::string section = Lower(sectionText);
  // Section and setting names match in any letter case. A key name under [keys] keeps its own, so
  // a problem message shows it as the file has it.
  const std::string name = section == "keys" && Lower(nameText) != "preset" ? nameText : Lower(nameText);
  const std::string value = valueText;
  // Two separate outcomes: known turns false when no setting has this name, ok when the setting
  // exists but its value is bad.
  bool ok = true;
  bool known = true;
  if (section == "window") {
    if (name == "width") ok = ParseChoice(value, "auto", 0, 320, 16384, s.windowWidth);
    else if (name == "height") ok = ParseChoice(value, "auto", 0, 200, 16384, s.windowHeight);
    else if (name == "x") ok = ParseChoice(value, "centred", -1, -16384, 16384, s.windowX);
    else if (name == "y") ok = ParseChoice(value, "centred", -1, -16384, 16384, s.windowY);
    else if (name == "fullscreen") ok = ParseBool(value, s.fullscreen);
    else if (name == "display") ok = ParseInt(value, 0, 15, s.display);
    else if (name == "scale") {
      const std::string l = Lower(value);
      ok = l == "sharp" || l == "integer" || l == "smooth";
      // Assigned only after the check, since the last arm of the choice would otherwise turn any
      // unknown word into smooth.
      if (ok) s.scale = l == "sharp" ? ScaleMode::kSharp : l == "integer" ? ScaleMode::kInteger : ScaleMode::kSmooth;
    } else if (name == "aspect") ok = ParseBool(value, s.aspect);
    else if (name == "vsync") ok = ParseBool(value, s.vsync);
    else known = false;
  } else if (section == "sound" && name == "volume") {
    ok = ParseInt(value, 0, 100, s.volume);
  } else if (section == "focus" && (name == "pause" || name == "mute")) {
    // The conditional yields a reference to one of the two fields, so ParseBool writes straight
    // into the settings.
    ok = ParseBool(value, name == "pause" ? s.pauseOnFocusLoss : s.muteOnFocusLoss);
  } else if (section == "credits" && (name == "author" || name == "contact")) {
    (name == "author" ? s.author : s.contact) = value;
  } else if (section == "keys") {
    if (name == "preset") {
      const std::string l = Lower(value);
      ok = l == "none" || l == "wasd";
      if (ok) s.keyPreset = l;
    } else {
      const int host = HostKeyFromName(name);
      const int code = DesignKeyFromName(value);
      // HostKeyFromName gives -1 for an unknown name. The key errors have messages of their own,
      // so these branches return at once instead of going on to the general ones at the end.
      if (host <= 0 || host >= kHostKeys) {
        Problem(r, section, name, "no such key on this keyboard (key names are SDL's: W, Left Shift, Keypad 8)");
        return 1;
      }
      if (code < 0) {
        Problem(r, section, name, "bad value '" + value + "' (a design key: Up, Ctrl, W, F1 or a scan code)");
        return 1;
      }
      // Appended even when the host key is already bound: the list keeps the file's lines as they
      // are, and BuildKeyTable settles which one counts.
      s.keys.push_back(KeyBinding{host, code});
    }
  } else if (section == "pad") {
    // Runs to kPadControls when no name matches, which makes the setting unknown. The lowered name
    // can be compared directly because the table is all lower case.
    size_t control = 0;
    while (control < kPadControls && name != kPadControlNames[control]) ++control;
    if (control == kPadControls) {
      known = false;
    } else if (Lower(value) == "none") {
      // "none" has to be caught before the key lookup. It is stored as 0, a code DesignKeyFromName
      // never returns.
      s.pad[control] = 0;
    } else {
      const int code = DesignKeyFromName(value);
      ok = code >= 0;
      if (ok) s.pad[control] = code;
    }
  } else {
    known = false;
  }
  if (!known) {
    Problem(r, section, name, "unknown setting, ignored");
  } else if (!ok) {
    // The parsers leave a setting untouched unless its whole value is good: it keeps its default.
    Problem(r, section, name, "bad value '" + value + "', the default is used");
  }
  return 1;
}

// Writes words that ParseBool reads back.
const char* OnOff(bool v) { return v ? "on" : "off"; }

// The reverse of ParseChoice: with automatic 0 and the word "auto", 0 gives "auto" and 640 gives
// "640".
std::string Choice(int v, int automatic, const char* word) { return v == automatic ? word : std::to_string(v); }

// stat follows symbolic links, so a link to a regular file counts, while a folder of that name
// does not.
bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty file counts as read and gives empty text, from which ParseSettings makes the plain
// defaults. False means that the file could not be opened, and text is then untouched.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

// The field initialisers of HostSettings supply everything but the pad map, which is filled in
// here by name. Controls that kDefaultPad does not list, such as guide and leftstick, stay 0, that
// is, unbound.
HostSettings DefaultSettings() {
  HostSettings s;
  for (const auto& [control, design] : kDefaultPad) {
    for (size_t i = 0; i < kPadControls; ++i) {
      // strcmp, because == on two const char* would compare addresses.
      if (std::strcmp(kPadControlNames[i], control) == 0) s.pad[i] = DesignKeyFromName(design);
    }
  }
  return s;
}

HostSettings ParseSettings(const std::string& text, const std::string& fileName, std::vector<std::string>& problems) {
  HostSettings s = DefaultSettings();
  Reader r;
  r.text = &text;
  r.fileName = fileName;
  r.problems = &problems;
  r.settings = &s;
  // Returns 0 when every line could be read, else the number of the first piece that could not,
  // counted from 1. Thus one parse reports at most one such line, while Handle reports each bad
  // setting.
  const int bad = ini_parse_stream(ReadLine, &r, Handle, &r);
  if (bad > 0) {
    // inih goes on after a line it cannot read; that line (and so its setting) is left out. It counts the
    // pieces it was handed, which are lines of the file unless one was too long for it.
    const size_t piece = static_cast<size_t>(bad - 1);
    const int line = piece < r.pieceLines.size() ? r.pieceLines[piece] : bad;
    problems.push_back(fileName + ":" + std::to_string(line) + ": not a setting (expected NAME = VALUE or [SECTION])");
  }
  return s;
}

// Writes each value in the words Handle accepts, with the same special numbers: 0 for auto and -1
// for centred. A new setting needs both a line here and a branch in Handle, or the game would
// report its own file as having an unknown setting.
std::string SettingsText(const HostSettings& s) {
  std::ostringstream o;
  o << "; brask's settings. Delete a line to get its default back; delete the file to get all of them.\n"
       "; With no file at all the game behaves exactly as it was designed.\n"
       "\n[window]\n"
       "; The window's size in pixels, or auto (the largest whole multiple of 320x240 the desktop holds, at most 960x720).\n"
    << "width = " << Choice(s.windowWidth, 0, "auto") << "\n"
    << "height = " << Choice(s.windowHeight, 0, "auto") << "\n"
    << "; Where the window opens on the desktop, in pixels, or centred.\n"
    << "x = " << Choice(s.windowX, -1, "centred") << "\n"
    << "y = " << Choice(s.windowY, -1, "centred") << "\n"
    << "; on: start in full screen (Alt+Enter switches at any time).\n"
    << "fullscreen = " << OnOff(s.fullscreen) << "\n"
    << "; The display the window opens on, 0 for the first.\n"
    << "display = " << s.display << "\n"
    << "; sharp: whole-number repeat, then smoothed to the window; integer: whole-number repeat only, black\n"
       "; borders round it; smooth: stretched with linear filtering.\n"
    << "scale = " << (s.scale == ScaleMode::kSharp ? "sharp" : s.scale == ScaleMode::kInteger ? "integer" : "smooth")
    << "\n"
    << "; on: 320x200 shown at 4:3, as on the monitors of the time; off: square pixels (16:10).\n"
    << "aspect = " << OnOff(s.aspect) << "\n"
    << "; on: the picture waits for the display's refresh (where the graphics driver offers it).\n"
    << "vsync = " << OnOff(s.vsync) << "\n"
    << "\n[sound]\n"
    << "; The loudness of everything, 0 to 100 percent.\n"
    << "volume = " << s.volume << "\n"
    << "\n[focus]\n"
    << "; on: the game stops while its window has no focus or is minimised (doors and enemies wait too).\n"
    << "pause = " << OnOff(s.pauseOnFocusLoss) << "\n"
    << "; on: the sound is silent meanwhile.\n"
    << "mute = " << OnOff(s.muteOnFocusLoss) << "\n"
    << "\n[credits]\n"
    << "; The two lines of the loading screen, after \"Author: \" and \"E-mail: \".\n"
    << "author = " << s.author << "\n"
    << "contact = " << s.contact << "\n"
    << "\n[keys]\n"
    << "; HOSTKEY = DESIGNKEY: the key of your keyboard (SDL's names: W, Left Shift, Keypad 8, Return) sends the\n"
       "; game's key instead of its own (names: Up Down Left Right Ctrl Alt RShift LShift Enter Space Tab Esc\n"
       "; Comma Period Slash PgUp PgDn Home End Insert Delete F1..F10 A..Z 0..9, or a scan code of two digits).\n"
       "; preset = wasd: W A S D walk and turn, Q E strafe, V is the wireframe (lines below win over it).\n"
       "; For example:  Left Ctrl = Ctrl   Keypad 8 = Up   J = Slash\n"
    << "preset = " << s.keyPreset << "\n";
  // The order of the list is kept, since it decides between two bindings of one host key.
  for (const KeyBinding& b : s.keys) o << HostKeyName(b.hostKey) << " = " << DesignKeyName(b.scanCode) << "\n";
  o << "\n[pad]\n"
       "; A game controller (SDL's database knows most): CONTROL = DESIGNKEY or none. Controls: a b x y back\n"
       "; guide start leftstick rightstick leftshoulder rightshoulder dpup dpdown dpleft dpright, the stick\n"
       "; halves leftx- leftx+ lefty- lefty+ rightx- rightx+ righty- righty+, lefttrigger righttrigger.\n";
  // Unbound controls are written too, as none. If one were left out, reading the file would give
  // that control its default binding back.
  for (size_t i = 0; i < kPadControls; ++i) {
    o << kPadControlNames[i] << " = " << (s.pad[i] == 0 ? std::string("none") : DesignKeyName(s.pad[i])) << "\n";
  }
  return o.str();
}

// The reference stays good after SetSettings, but what it shows changes then.
const HostSettings& Settings() { return current; }

// Later changes of current have to come through here, because MappedScanCode looks only at the
// table built from it.
void SetSettings(const HostSettings& settings) {
  current = settings;
  BuildKeyTable();
}

const std::string& SettingsPath() { return settingsPath; }

// A file named by the caller must be readable. Without a name, a missing file means the defaults,
// and bad lines in a file that was read are printed but do not fail the load.
bool LoadSettings(const std::string& path, bool writeWhenMissing) {
  // Cleared first, so that SettingsPath names a file only if this load read or wrote it.
  settingsPath.clear();
  std::string file = path;
  if (file.empty()) {
    const std::string beside = ProgramDir() + "/" + kFileName;
    // The config path is taken without a test; if nothing is there, the read below fails and leads
    // to the defaults.
    file = FileExists(beside) ? beside : ConfigDir() + "/" + kFileName;
  }
  std::string text;
  if (!ReadText(file, text)) {
    // The settings in force stay as they were when a named file cannot be read.
    if (!path.empty()) {
      std::fprintf(stderr, "%s: cannot read the settings file\n", file.c_str());
      return false;
    }
    SetSettings(DefaultSettings());
    if (writeWhenMissing && MakeFolders(ConfigDir())) {
      const std::string written = SettingsText(current);
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << written;
      // The flush pushes the buffered text out, so its result covers the whole write. A failed
      // write just leaves the path empty; the defaults are in force either way.
      if (out.flush()) settingsPath = file;
    }
    return true;
  }
  settingsPath = file;
  std::vector<std::string> problems;
  SetSettings(ParseSettings(text, file, problems));
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  return true;
}

// A 0 in the table, or a host key outside it, falls through to the PC keyboard's own code. Under
// the wasd preset W sends Up, and the Up key, having no entry, still goes to PcScanCode, so two
// host keys can send one code.
int MappedScanCode(int hostKey) {
  if (hostKey > 0 && hostKey < kHostKeys && keyTable[static_cast<size_t>(hostKey)] > 0) {
    return keyTable[static_cast<size_t>(hostKey)];
  }
  return PcScanCode(hostKey);
}

// SDL ignores letter case here, so "left shift" finds Left Shift.
int HostKeyFromName(const std::string& name) {
  const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
  return sc == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(sc);
}

// The range check comes before the cast, so SDL is asked only about scancodes it has. SDL gives an
// empty string for one without a name.
std::string HostKeyName(int hostKey) {
  if (hostKey <= 0 || hostKey >= SDL_NUM_SCANCODES) return "";
  return SDL_GetScancodeName(static_cast<SDL_Scancode>(hostKey));
}

// Set-1 scan codes for a key press fit in seven bits. Keeping 0 out matters because keyTable and
// the pad map use it for "not bound".
int DesignKeyFromName(const std::string& name) {
  const int code = ScriptKeyCode(name);
  return code >= 1 && code <= 127 ? code : -1;
}

// Goes through the table in order, so a code with several names gets the first of them, and only a
// code without a name is written as a number.
std::string DesignKeyName(int scanCode) {
  for (const char* n : kDesignKeyNames) {
    if (ScriptKeyCode(n) == scanCode) return n;
  }
  // Scan codes of two digits at least, as the scripts write them ("05" is scan code 5, "5" the key 5).
  return scanCode < 10 ? "0" + std::to_string(scanCode) : std::to_string(scanCode);
}
