// The key-state table and InKey: which key it takes, its character, Shift, and the wait for its release.
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "kit_fixture.h"

namespace {

// A started kit whose harness script releases keys at given moments.
class KitKeyboardTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    // One script file per test process: ctest runs the tests side by side.
    const std::string path = ::testing::TempDir() + "kit_keys_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path) << script;
    FreshHeadless(path);
    ASSERT_EQ(InitKit(1, 0, 0), 0);
    InstallKeyboard();
  }
  void TearDown() override {
    CloseKit();
    unsetenv("BRASK_SCRIPT");
  }
};

}  // namespace

TEST_F(KitKeyboardTest, KeyDownNeedsTheHandler) {
  FreshHeadless();
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  KitKeyEvent(30, true);
  SetKitError(kErrNone);
  EXPECT_EQ(KeyDown(30), 0);
  EXPECT_EQ(KitLastError(), kErrNoKeyboard);
  InstallKeyboard();
  EXPECT_EQ(KeyDown(30), -1);
  EXPECT_EQ(KeyDown(31), 0);
  EXPECT_TRUE(AnyKeyDown());
  KitKeyEvent(30, false);
  EXPECT_EQ(KeyDown(30), 0);
  EXPECT_FALSE(AnyKeyDown());
  KitKeyEvent(500, true);  // not a scan code: ignored
  KitKeyEvent(-1, true);
  EXPECT_FALSE(AnyKeyDown());
}

TEST_F(KitKeyboardTest, InKeyCharactersOfTheKeyMap) {
  struct Case {
    int scancode;
    bool shift;
    const char* expected;
  };
  const Case cases[] = {
      {30, false, "a"},   {30, true, "A"},    {2, false, "1"},    {2, true, "!"},   {57, false, " "},
      {28, false, "\r"},  {1, false, "\x1b"}, {14, false, "\b"},  {15, false, "\t"}, {12, true, "_"},
      {51, false, ","},   {53, true, "?"},    {72, false, "8"},   // Up reports the keypad 8
      {75, true, "4"},    {80, false, "2"},   {77, false, "6"},   {82, false, "0"},  {55, false, "*"},
      {59, false, ""},    {68, false, ""},    // F1, F10
      {29, false, ""},    {56, false, ""},    {58, false, ""},    // Ctrl, Alt, Caps Lock
      {87, false, ""},    // F11
  };
  for (const Case& c : cases) {
    char script[64];
    std::snprintf(script, sizeof script, "1ms up %02d\n2ms up LShift\n", c.scancode);  // two digits: a scan code
    Start(script);
    KitKeyEvent(c.scancode, true);
    if (c.shift) KitKeyEvent(42, true);
    EXPECT_EQ(InKey(), c.expected) << c.scancode << (c.shift ? " shifted" : "");
    CloseKit();
  }
}

TEST_F(KitKeyboardTest, InKeyTakesTheLowestHeldKeyButShiftAndWaitsForItsRelease) {
  Start("30ms up 16\n50ms up 30\n");
  KitKeyEvent(30, true);  // A
  KitKeyEvent(16, true);  // Q, the lower code
  KitKeyEvent(54, true);  // right Shift: not a key of its own
  EXPECT_EQ(InKey(), "Q");
  EXPECT_EQ(MachineNow(), 30LL * 1000000);  // returned the turn the key came up
  EXPECT_EQ(InKey(), "A");
  EXPECT_EQ(MachineNow(), 50LL * 1000000);
  EXPECT_EQ(InKey(), "");  // only Shift left
  KitKeyEvent(54, false);
  EXPECT_EQ(InKey(), "");
}

TEST_F(KitKeyboardTest, WaitKeyReleasedTurnsUntilTheKeyIsUp) {
  Start("7ms up Space\n");
  KitKeyEvent(57, true);
  WaitKeyReleased(57);
  EXPECT_EQ(MachineNow(), 7LL * 1000000);
  WaitKeyReleased(57);  // already up: returns at once
  EXPECT_EQ(MachineNow(), 7LL * 1000000);
}

TEST_F(KitKeyboardTest, AQuitEndsTheWaits) {
  Start("100ms up 30\n");
  KitKeyEvent(30, true);
  KitQuitRequested();
  EXPECT_TRUE(KitQuitPending());
  WaitKeyReleased(30);
  EXPECT_EQ(InKey(), "a");
  EXPECT_LT(MachineNow(), 100LL * 1000000);
}
