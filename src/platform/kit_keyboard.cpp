// The key-state table the machine keeps up to date, with its latch that lets one frame see a press let go
// before any frame read it, and InKey's characters from the kit's key map.
#include "platform/kit_internal.h"
#include "platform/machine.h"
#include "platform/recorder.h"

namespace {

constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;

// Characters of the scan codes 0..88 without and with Shift; "" for keys that have none. The keypad (and so
// the arrows, which report keypad codes) gives its digits either way.
constexpr const char* kKeyMap[89][2] = {
    {"", ""},         {"\x1b", "\x1b"}, {"1", "!"},   {"2", "@"},   {"3", "#"},   {"4", "$"},
    {"5", "%"},       {"6", "^"},       {"7", "&"},   {"8", "*"},   {"9", "("},   {"0", ")"},
    {"-", "_"},       {"=", "+"},       {"\b", "\b"}, {"\t", "\t"}, {"q", "Q"},   {"w", "W"},
    {"e", "E"},       {"r", "R"},       {"t", "T"},   {"y", "Y"},   {"u", "U"},   {"i", "I"},
    {"o", "O"},       {"p", "P"},       {"[", "{"},   {"]", "}"},   {"\r", "\r"}, {"", ""},  // 29 Ctrl
    {"a", "A"},       {"s", "S"},       {"d", "D"},   {"f", "F"},   {"g", "G"},   {"h", "H"},
    {"j", "J"},       {"k", "K"},       {"l", "L"},   {";", ":"},   {"'", "\""},  {"`", "~"},
    {"", ""},         {"\\", "|"},      {"z", "Z"},   {"x", "X"},   {"c", "C"},   {"v", "V"},  // 42 LShift
    {"b", "B"},       {"n", "N"},       {"m", "M"},   {",", "<"},   {".", ">"},   {"/", "?"},
    {"", ""},         {"*", "*"},       {"", ""},     {" ", " "},   {"", ""},                   // 54 RShift, 56 Alt, 58 Caps
    {"", ""},         {"", ""},         {"", ""},     {"", ""},     {"", ""},                   // 59..63 F1-F5
    {"", ""},         {"", ""},         {"", ""},     {"", ""},     {"", ""},                   // 64..68 F6-F10
    {"", ""},         {"", ""},                                                                 // 69 NumLock, 70 Scroll
    {"7", "7"},       {"8", "8"},       {"9", "9"},   {"-", "-"},                               // 71..74
    {"4", "4"},       {"5", "5"},       {"6", "6"},   {"+", "+"},                               // 75..78
    {"1", "1"},       {"2", "2"},       {"3", "3"},   {"0", "0"},   {".", "."},                 // 79..83
    {"", ""},         {"", ""},         {"", ""},     {"", ""},     {"", ""},                   // 84..88
};

bool InTable(int scancode) { return scancode > 0 && scancode < kKeyCount; }

// Down on the keyboard now, latches aside: what the release waits wait for.
bool Held(int scancode) { return InTable(scancode) && kitState.keys[scancode].held; }

// A read of the table: held now, or a latched press no frame has seen yet. A read of a key that is down
// answers the press the ordinary way, so its latch goes; a read of a latch keeps it to the frame's end.
bool Read(int scancode) {
  if (!InTable(scancode)) return false;
  KitKey& k = kitState.keys[scancode];
  if (k.held) {
    k.latched = false;
    return true;
  }
  if (k.latched) k.seenLatched = true;
  return k.latched;
}

// The press has had its answer (its release was waited for): a latch must not report it again.
void Forget(int scancode) {
  if (InTable(scancode)) kitState.keys[scancode].latched = false;
}

}  // namespace

void InstallKeyboard() {
  if (!kitState.started) {
    kitState.error = kErrKitNotStarted;
    return;
  }
  kitState.keyboardInstalled = true;
}

bool KeyboardInstalled() { return kitState.keyboardInstalled; }

int16_t KeyDown(int16_t scancode) {
  if (!kitState.keyboardInstalled) {
    kitState.error = kErrNoKeyboard;
    return 0;
  }
  return Read(scancode) ? -1 : 0;
}

void KitKeyEvent(int scancode, bool down) {
  if (!InTable(scancode)) return;
  RecordKeyChange(scancode, down);
  KitKey& k = kitState.keys[scancode];
  if (down && !k.held) {
    k.latched = true;
    k.seenLatched = false;
    k.latchedAtTick = kitState.keyFrameTicks;
  }
  k.held = down;
}

// A frame is a FrameReady tick. A latched press goes once the frame that read it has ended; one that no
// read asked for goes at the end of the first whole frame after it (a press while a frame waits for its
// tick is for the next frame, which may read it).
void KitKeysFrameTick() {
  ++kitState.keyFrameTicks;
  for (KitKey& k : kitState.keys) {
    if (k.latched && (k.seenLatched || kitState.keyFrameTicks >= k.latchedAtTick + 2)) {
      k.latched = false;
      k.seenLatched = false;
    }
  }
}

void WaitKeyReleased(int16_t scancode) {
  if (KeyDown(scancode) == 0) return;
  while (Held(scancode) && !kitState.quitPending) MachineIdleTurn();
  Forget(scancode);
}

bool AnyKeyDown() {
  bool any = false;
  for (int k = 1; k < kKeyCount; ++k) any = Read(k) || any;
  return any;
}

std::string InKey() {
  int key = 0;
  for (int k = 1; k < kKeyCount; ++k) {
    if (k != kLeftShift && k != kRightShift && Read(k)) {
      key = k;
      break;
    }
  }
  if (key == 0) return "";
  const bool shifted = Read(kLeftShift) || Read(kRightShift);
  while (Held(key) && !kitState.quitPending) MachineIdleTurn();
  Forget(key);
  if (key >= static_cast<int>(sizeof kKeyMap / sizeof kKeyMap[0])) return "";
  return kKeyMap[key][shifted ? 1 : 0];
}

void KitQuitRequested() {
  RecordQuit();
  kitState.quitPending = true;
}
bool KitQuitPending() { return kitState.quitPending; }
