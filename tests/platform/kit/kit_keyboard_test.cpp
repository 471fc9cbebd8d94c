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

// The latch of quick presses, step by step: d and u are the key going down and up, r a read (KeyDown,
// written H or .), t a FrameReady tick (no frame rate set: every call gives one).
TEST_F(KitKeyboardTest, APressLetGoBeforeAnyReadIsSeenByExactlyOneFrame) {
  struct Case {
    const char* steps;
    const char* reads;
    const char* what;
  };
  const Case cases[] = {
      {"dur t r", "H.", "a tap between two reads: the next frame sees it, the one after does not"},
      {"du t r t r", "H.", "a tap in the wait for the tick is for the frame after it"},
      {"dur r r t r", "HHH.", "every read of the frame that saw it"},
      {"r dur t r", ".H.", "a tap after the frame's read: the next frame"},
      {"du t t r", ".", "a tap no frame asked for is gone after one whole frame"},
      {"dudur t r", "H.", "two taps before a read: one press"},
      {"dr r u r t r", "HH..", "a key read while down: up as soon as it is let go"},
      {"d t r t r t r u r", "HHH.", "a held key is held in every frame until it is let go"},
      {"dr u d u r t r", "HH.", "let go and pressed again quickly: seen once more"},
  };
  for (const Case& c : cases) {
    Start("");
    std::string reads;
    for (const char* s = c.steps; *s != '\0'; ++s) {
      switch (*s) {
        case 'd': KitKeyEvent(30, true); break;
        case 'u': KitKeyEvent(30, false); break;
        case 'r': reads += KeyDown(30) ? 'H' : '.'; break;
        case 't': ASSERT_EQ(FrameReady(), -1); break;
        default: break;
      }
    }
    EXPECT_EQ(reads, c.reads) << c.steps << ": " << c.what;
    CloseKit();
  }
}

TEST_F(KitKeyboardTest, TheWaitsAnswerALatchedPressAtOnceAndForgetIt) {
  Start("");
  KitKeyEvent(57, true);
  KitKeyEvent(57, false);
  EXPECT_TRUE(AnyKeyDown());
  WaitKeyReleased(57);  // already up: the wait ends, and the press has had its answer
  EXPECT_EQ(MachineNow(), 0);
  EXPECT_EQ(KeyDown(57), 0);
  EXPECT_FALSE(AnyKeyDown());
  KitKeyEvent(42, true);  // Shift+A, both let go before InKey looks
  KitKeyEvent(30, true);
  KitKeyEvent(30, false);
  KitKeyEvent(42, false);
  EXPECT_EQ(InKey(), "A");
  EXPECT_EQ(InKey(), "");
  EXPECT_EQ(MachineNow(), 0);
}

TEST_F(KitKeyboardTest, TheLatchCountsFramesOfTheFrameTimer) {
  // At 30 frames a second: a tap in the middle of a frame's wait is read by the next frame only.
  Start("");
  SetFrameRate(30);
  std::string reads;
  for (int frame = 1; frame <= 4; ++frame) {
    reads += KeyDown(30) ? 'H' : '.';
    if (frame == 1) {
      MachineWaitUntil(MachineNow() + 10 * 1000000LL);
      KitKeyEvent(30, true);
      KitKeyEvent(30, false);
    }
    while (FrameReady() == 0) {
    }
  }
  EXPECT_EQ(reads, ".H..");
}
