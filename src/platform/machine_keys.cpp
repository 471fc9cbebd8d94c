// The keys of a modern keyboard as the PC keyboard's set-1 scan codes the game listens for. Keys are
// numbered by USB HID usage (as SDL numbers them); extended keys give their base code, as the keyboard
// handler of the time saw them once the E0 prefix was dropped.
#include <array>

#include "platform/machine_internal.h"

namespace {

struct KeyPair {
  int usb;
  int pc;
};

constexpr KeyPair kKeyPairs[] = {
    // letters a..z
    {4, 30}, {5, 48}, {6, 46}, {7, 32}, {8, 18}, {9, 33}, {10, 34}, {11, 35}, {12, 23}, {13, 36}, {14, 37},
    {15, 38}, {16, 50}, {17, 49}, {18, 24}, {19, 25}, {20, 16}, {21, 19}, {22, 31}, {23, 20}, {24, 22},
    {25, 47}, {26, 17}, {27, 45}, {28, 21}, {29, 44},
    // digits 1..9, 0
    {30, 2}, {31, 3}, {32, 4}, {33, 5}, {34, 6}, {35, 7}, {36, 8}, {37, 9}, {38, 10}, {39, 11},
    // Enter, Esc, Backspace, Tab, Space, - = [ ] \ (and the non-US # beside Enter) ; ' ` , . / CapsLock
    {40, 28}, {41, 1}, {42, 14}, {43, 15}, {44, 57}, {45, 12}, {46, 13}, {47, 26}, {48, 27}, {49, 43},
    {50, 43}, {51, 39}, {52, 40}, {53, 41}, {54, 51}, {55, 52}, {56, 53}, {57, 58},
    // F1..F12
    {58, 59}, {59, 60}, {60, 61}, {61, 62}, {62, 63}, {63, 64}, {64, 65}, {65, 66}, {66, 67}, {67, 68},
    {68, 87}, {69, 88},
    // PrintScreen, ScrollLock, Pause, Insert, Home, PgUp, Delete, End, PgDn, Right, Left, Down, Up
    {70, 55}, {71, 70}, {72, 69}, {73, 82}, {74, 71}, {75, 73}, {76, 83}, {77, 79}, {78, 81}, {79, 77},
    {80, 75}, {81, 80}, {82, 72},
    // NumLock and the keypad: / * - + Enter 1..9 0 .
    {83, 69}, {84, 53}, {85, 55}, {86, 74}, {87, 78}, {88, 28}, {89, 79}, {90, 80}, {91, 81}, {92, 75},
    {93, 76}, {94, 77}, {95, 71}, {96, 72}, {97, 73}, {98, 82}, {99, 83},
    // the extra key of 102-key boards, the menu key
    {100, 86}, {101, 93},
    // left Ctrl, Shift, Alt, Windows; right Ctrl, Shift, Alt (AltGr), Windows
    {224, 29}, {225, 42}, {226, 56}, {227, 91}, {228, 29}, {229, 54}, {230, 56}, {231, 92},
};

constexpr int kUsbUsages = 232;

constexpr std::array<uint8_t, kUsbUsages> BuildTable() {
  std::array<uint8_t, kUsbUsages> table{};
  for (const KeyPair& k : kKeyPairs) table[static_cast<size_t>(k.usb)] = static_cast<uint8_t>(k.pc);
  return table;
}

constexpr std::array<uint8_t, kUsbUsages> kPcScanCodes = BuildTable();

}  // namespace

int PcScanCode(int usbUsage) {
  if (usbUsage < 0 || usbUsage >= kUsbUsages) return 0;
  return kPcScanCodes[static_cast<size_t>(usbUsage)];
}
