// The key-state table the machine keeps up to date, and InKey's characters from the kit's key map.
#include "platform/kit_internal.h"
#include "platform/machine.h"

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

bool Held(int scancode) { return scancode > 0 && scancode < kKeyCount && kitState.keys[scancode]; }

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
  return Held(scancode) ? -1 : 0;
}

void KitKeyEvent(int scancode, bool down) {
  if (scancode > 0 && scancode < kKeyCount) kitState.keys[scancode] = down;
}

void WaitKeyReleased(int16_t scancode) {
  while (KeyDown(scancode) && !kitState.quitPending) MachineIdleTurn();
}

bool AnyKeyDown() {
  for (int k = 1; k < kKeyCount; ++k) {
    if (kitState.keys[k]) return true;
  }
  return false;
}

std::string InKey() {
  int key = 0;
  for (int k = 1; k < kKeyCount; ++k) {
    if (kitState.keys[k] && k != kLeftShift && k != kRightShift) {
      key = k;
      break;
    }
  }
  if (key == 0) return "";
  const bool shifted = kitState.keys[kLeftShift] || kitState.keys[kRightShift];
  while (Held(key) && !kitState.quitPending) MachineIdleTurn();
  if (key >= static_cast<int>(sizeof kKeyMap / sizeof kKeyMap[0])) return "";
  return kKeyMap[key][shifted ? 1 : 0];
}

void KitQuitRequested() { kitState.quitPending = true; }
bool KitQuitPending() { return kitState.quitPending; }
