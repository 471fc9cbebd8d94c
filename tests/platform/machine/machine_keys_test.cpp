// The keys of the window as PC set-1 scan codes; keys are given by USB HID usage (SDL's scancodes).
#include <gtest/gtest.h>

#include "platform/machine_internal.h"

namespace {

// Set-1 sends extended keys with a prefix byte; the table drops it, so two keys may share a code:
// Up and KP 8 both give 72, both Ctrl keys 29. The Shift keys stay apart, 54 and 42.
TEST(MachineKeys, ExtendedKeysGiveTheirBaseCodes) {
  const struct {
    int usb;
    int pc;
    const char* key;
  } cases[] = {
      {82, 72, "Up"},        {81, 80, "Down"},       {80, 75, "Left"},      {79, 77, "Right"},
      {73, 82, "Insert"},    {76, 83, "Delete"},     {74, 71, "Home"},      {77, 79, "End"},
      {75, 73, "PgUp"},      {78, 81, "PgDn"},       {228, 29, "RCtrl"},    {224, 29, "LCtrl"},
      {230, 56, "RAlt"},     {226, 56, "LAlt"},      {88, 28, "KP Enter"},  {40, 28, "Enter"},
      {84, 53, "KP /"},      {56, 53, "/"},          {229, 54, "RShift"},   {225, 42, "LShift"},
      {96, 72, "KP 8"},      {90, 80, "KP 2"},       {92, 75, "KP 4"},      {94, 77, "KP 6"},
      {41, 1, "Esc"},        {43, 15, "Tab"},        {44, 57, "Space"},     {42, 14, "Backspace"},
      {57, 58, "CapsLock"},  {4, 30, "A"},           {21, 19, "R"},         {29, 44, "Z"},
      {30, 2, "1"},          {39, 11, "0"},          {54, 51, ","},         {55, 52, "."},
      {58, 59, "F1"},        {67, 68, "F10"},        {68, 87, "F11"},       {69, 88, "F12"},
  };
  for (const auto& c : cases) EXPECT_EQ(PcScanCode(c.usb), c.pc) << c.key;
}

TEST(MachineKeys, KeysThePcDidNotHaveGiveNothing) {
  // Usages outside a 256-entry range, such as -1 and 512, must be answered with 0 as well. 223
  // lies just below LCtrl at 224.
  for (const int usb : {-1, 0, 1, 3, 104, 127, 223, 232, 512}) EXPECT_EQ(PcScanCode(usb), 0) << usb;
  // Covers each usage from 0 to 255, so a new mapping with a code of 128 or more fails here.
  for (int usb = 0; usb < 256; ++usb) EXPECT_LT(PcScanCode(usb), 128) << usb;  // the kit's key table
}

}  // namespace
