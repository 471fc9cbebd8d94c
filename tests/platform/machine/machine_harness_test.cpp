// The harness driving a headless run: when script events happen, taps, frame counting, quits and dumps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "machine_fixture.h"
#include "platform/harness.h"
#include "platform/kit.h"

namespace {

using MachineHarness = HeadlessRun;

// A frame loop at 30 frames a second: each pass starts, then waits for the next frame tick.
// Returns how many passes ran before the harness said to stop (at most `most`).
int RunFrames(int most, std::vector<int>* frameOfKey = nullptr) {
  int passes = 0;
  while (passes < most) {
    ++passes;
    HarnessFrameStart();
    if (frameOfKey != nullptr) frameOfKey->resize(recordedKeys.size(), passes);
    MachineWaitUntil(Tick(passes));
    if (frameOfKey != nullptr) frameOfKey->resize(recordedKeys.size(), -passes);  // during the wait after
    if (HarnessShouldQuit()) break;
  }
  return passes;
}

TEST_F(MachineHarness, FrameEventsRunAtTheStartOfTheirFrame) {
  Script("f1 down Up\nf3 up Up\nf3 down Left\nf5 up Left\n");
  ASSERT_TRUE(MachineOpen());
  std::vector<int> frameOfKey;
  RunFrames(6, &frameOfKey);
  const std::vector<KeyRecord> expected = {
      {Tick(0), 72, true}, {Tick(2), 72, false}, {Tick(2), 75, true}, {Tick(4), 75, false}};
  EXPECT_EQ(recordedKeys, expected);
  EXPECT_EQ(frameOfKey, (std::vector<int>{1, 3, 3, 5}));
}

TEST_F(MachineHarness, TimedEventsRunInsideWaitsAtTheirMoment) {
  Script("250ms down A\n1000ms up A\n1000ms down B\n");
  ASSERT_TRUE(MachineOpen());
  MachineWaitUntil(Ms(2000));
  const std::vector<KeyRecord> expected = {{Ms(250), 30, true}, {Ms(1000), 30, false}, {Ms(1000), 48, true}};
  EXPECT_EQ(recordedKeys, expected);
  EXPECT_EQ(MachineNow(), Ms(2000));
}

TEST_F(MachineHarness, TimedEventsAlreadyDueRunAtFrameStart) {
  Script("0ms down A\n");
  ASSERT_TRUE(MachineOpen());
  HarnessFrameStart();
  EXPECT_EQ(recordedKeys, (std::vector<KeyRecord>{{0, 30, true}}));
}

TEST_F(MachineHarness, TapPressesAndLetsGoAtOnce) {
  // The kit's latch, not the harness, holds a tapped key for its frame (below).
  Script("f2 tap Space\n100ms tap Q\n");
  ASSERT_TRUE(MachineOpen());
  std::vector<int> frameOfKey;
  RunFrames(6, &frameOfKey);
  const std::vector<KeyRecord> expected = {
      {Tick(1), 57, true}, {Tick(1), 57, false}, {Ms(100), 16, true}, {Ms(100), 16, false}};
  EXPECT_EQ(recordedKeys, expected);
  EXPECT_EQ(frameOfKey, (std::vector<int>{2, 2, -3, -3}));
}

TEST_F(MachineHarness, FramesVariableEndsTheLoopAfterExactlyThatManyPasses) {
  for (const int frames : {1, 3, 90}) {
    setenv("BRASK_FRAMES", std::to_string(frames).c_str(), 1);
    Restart();
    EXPECT_EQ(RunFrames(1000), frames);
  }
}

TEST_F(MachineHarness, ScriptedQuitEndsTheLoop) {
  Script("f4 quit\n");
  EXPECT_FALSE(HarnessShouldQuit());
  EXPECT_EQ(RunFrames(1000), 4);
}

TEST_F(MachineHarness, WithNothingSetTheLoopRunsOn) {
  unsetenv("BRASK_VIDEO");
  Restart();
  EXPECT_FALSE(Headless());
  for (int pass = 1; pass <= 50; ++pass) {
    HarnessFrameStart();
    ASSERT_FALSE(HarnessShouldQuit()) << pass;
  }
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteMarkerScreen(const std::string& path) {
  std::ofstream(path, std::ios::binary) << "screen at " << MachineNow() / kNsPerMs << " ms";
  return true;
}

std::string MarkerState() { return "{\"now\": " + std::to_string(MachineNow() / kNsPerMs) + "}"; }

TEST_F(MachineHarness, ShotsStatesAndTheFinalDumpGoIntoTheDumpFolder) {
  const std::filesystem::path out = dir_ / "out" / "deeper";  // created when missing
  setenv("BRASK_DUMP", out.string().c_str(), 1);
  Script("f2 shot second\n100ms state early\nf3 quit\n");
  SetHarnessScreenWriter(WriteMarkerScreen);
  SetHarnessStateWriter(MarkerState);
  ASSERT_TRUE(MachineOpen());
  RunFrames(10);
  HarnessFinish();
  EXPECT_EQ(ReadFile(out / "second.bmp"), "screen at 33 ms");
  EXPECT_EQ(ReadFile(out / "early.json"), "{\"now\": 100}");
  EXPECT_EQ(ReadFile(out / "final.bmp"), "screen at 100 ms");
  EXPECT_EQ(ReadFile(out / "state.json"), "{\"now\": 100}");
}

TEST_F(MachineHarness, SameScriptGivesTheSameRun) {
  const std::string text = "f1 down Up\n70ms tap Space\nf4 up Up\n200ms down R\n210ms up R\n";
  Script(text);
  RunFrames(10);
  const std::vector<KeyRecord> first = recordedKeys;
  Script(text);
  RunFrames(10);
  EXPECT_EQ(recordedKeys, first);
  EXPECT_EQ(first.size(), 6u);
}

TEST_F(MachineHarness, ScriptKeysReachTheKitsKeyTable) {
  Script("f1 down Up\nf2 up Up\n");
  SetHarnessKeySink(nullptr);  // the kit's own handler
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  InstallKeyboard();
  HarnessFrameStart();
  EXPECT_EQ(KeyDown(72), -1);
  MachineWaitUntil(Tick(1));
  HarnessFrameStart();
  EXPECT_EQ(KeyDown(72), 0);
  CloseKit();
}

TEST_F(MachineHarness, ATapIsSeenByExactlyOneFrameOfEitherTimer) {
  for (const bool rtc : {false, true}) {  // the interval timer first: the kit keeps the real-time clock
    Script("f2 tap Space\n40ms tap Q\nf6 tap Q\n");
    SetHarnessKeySink(nullptr);
    ASSERT_EQ(InitKit(1, 0, 0), 0);
    InstallKeyboard();
    if (rtc) UseRealTimeClock();
    SetFrameRate(30);
    std::string seen;
    for (int pass = 1; pass <= 8; ++pass) {
      HarnessFrameStart();
      seen += KeyDown(57) ? 'S' : KeyDown(16) ? 'Q' : '.';
      while (FrameReady() == 0) {
      }
    }
    EXPECT_EQ(seen, ".SQ..Q..") << (rtc ? "real-time clock" : "interval timer");
    CloseKit();
  }
}

using MachineHarnessDeathTest = HeadlessRun;

TEST_F(MachineHarnessDeathTest, ABadScriptEndsTheRunWithCodeTwo) {
  Script("f1 down Up\nf2 jump Up\n");
  const std::string file = (dir_ / "s.txt").string();
  EXPECT_EXIT(MachineOpen(), testing::ExitedWithCode(2), "s.txt:2: unknown action 'jump'");
  EXPECT_EXIT(HarnessFrameStart(), testing::ExitedWithCode(2), "s.txt:2: unknown action 'jump'");
  setenv("BRASK_SCRIPT", (dir_ / "missing.txt").string().c_str(), 1);
  Restart();
  EXPECT_EXIT(HarnessFrameStart(), testing::ExitedWithCode(2), "missing.txt: cannot read the script");
}

TEST_F(MachineHarnessDeathTest, ABadNumberEndsTheRunWithCodeTwo) {
  for (const char* frames : {"ninety", "0", "-4", "12x"}) {
    setenv("BRASK_FRAMES", frames, 1);
    Restart();
    EXPECT_EXIT(HarnessFrameStart(), testing::ExitedWithCode(2), "BRASK_FRAMES=.*: expected a whole number")
        << frames;
  }
}

}  // namespace
