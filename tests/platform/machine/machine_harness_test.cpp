// The harness driving a headless run: when script events happen, taps, frame counting, quits and dumps.
#include <gtest/gtest.h>

#include <filesystem>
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
    // resize fills only the entries it adds, so a key recorded since the last call gets this
    // pass's number while earlier entries keep theirs. Keys left in recordedKeys from before the
    // loop would all be counted for pass 1.
    if (frameOfKey != nullptr) frameOfKey->resize(recordedKeys.size(), passes);
    // The target is counted from the clock's start, so the rounding of a tick never adds up: pass
    // 1 ends at 33333333 ns, pass 3 at exactly 100 ms.
    MachineWaitUntil(Tick(passes));
    if (frameOfKey != nullptr) frameOfKey->resize(recordedKeys.size(), -passes);  // during the wait after
    // Asked after the wait, so the pass in which the quit arrives still runs to its tick and is
    // counted.
    if (HarnessShouldQuit()) break;
  }
  return passes;
}

// Pass n begins at Tick(n - 1), which puts the f3 events at Tick(2). Positive numbers in
// frameOfKey show that the keys came from HarnessFrameStart and not from a wait.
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

// One wait to 2000 ms crosses all three events. The sink reads MachineNow() as each is sent, so
// the clock has to stand at 250 and then 1000 ms on the way. Events of the same moment keep their
// script order.
TEST_F(MachineHarness, TimedEventsRunInsideWaitsAtTheirMoment) {
  Script("250ms down A\n1000ms up A\n1000ms down B\n");
  ASSERT_TRUE(MachineOpen());
  MachineWaitUntil(Ms(2000));
  const std::vector<KeyRecord> expected = {{Ms(250), 30, true}, {Ms(1000), 30, false}, {Ms(1000), 48, true}};
  EXPECT_EQ(recordedKeys, expected);
  EXPECT_EQ(MachineNow(), Ms(2000));
}

// No wait is made here, so HarnessFrameStart alone must send an event whose moment has come, even
// at time 0.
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
  // Tick(3) is exactly 100 ms, the moment of the Q tap. An event due at the very end of a wait
  // still belongs to that wait, so Q is marked -3 and not 4.
  RunFrames(6, &frameOfKey);
  const std::vector<KeyRecord> expected = {
      {Tick(1), 57, true}, {Tick(1), 57, false}, {Ms(100), 16, true}, {Ms(100), 16, false}};
  EXPECT_EQ(recordedKeys, expected);
  EXPECT_EQ(frameOfKey, (std::vector<int>{2, 2, -3, -3}));
}

TEST_F(MachineHarness, FramesVariableEndsTheLoopAfterExactlyThatManyPasses) {
  for (const int frames : {1, 3, 90}) {
    setenv("BRASK_FRAMES", std::to_string(frames).c_str(), 1);
    // The harness has to be reset for the new value to be read. The cap of 1000 is far above 90,
    // so the count returned is the harness's own.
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
  // The file holds the virtual moment of the shot, so the test can tell when it was taken. The
  // division drops the fraction: Tick(1) gives 33.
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
  // Frame 2 begins at Tick(1), so its shot says 33. The quit comes as frame 3 begins at 66 ms, but
  // that pass still waits until Tick(3); the state due at 100 ms is written in that wait, and
  // HarnessFinish then finds the clock at 100.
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
  // Script also clears recordedKeys and restarts the clock, so the first run's keys must be copied
  // before this call. The comparison covers moments as well as codes; each tap counts as two of
  // the six events.
  Script(text);
  RunFrames(10);
  EXPECT_EQ(recordedKeys, first);
  EXPECT_EQ(first.size(), 6u);
}

TEST_F(MachineHarness, ScriptKeysReachTheKitsKeyTable) {
  Script("f1 down Up\nf2 up Up\n");
  // Must come after Script, whose Restart puts RecordKey back as the sink.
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
    // Frame 2 reads Space. The 40 ms tap falls between the starts of frames 2 and 3, at about 33
    // and 67 ms, so frame 3 is the one to read Q; the last tap belongs to frame 6.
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
  EXPECT_EXIT(HarnessFrameStart(), testing::ExitedWithCode(2),
              "BRASK_SCRIPT=.*missing.txt: cannot read the script");
}

// Every BRASK_ number has one form: digits, blanks around them allowed, no sign (the clock's seconds may
// have a decimal fraction). Anything else is refused at start with one line naming the variable.
TEST_F(MachineHarnessDeathTest, EveryNumberHasOneFormAndARangeOrTheRunStopsAtStart) {
  // Marks a case that must be refused. It cannot be -1, which is the proper answer for
  // BRASK_EMS=0.
  constexpr double kRefused = -1e9;
  struct Case {
    const char* variable;
    const char* text;
    double expected;
  };
  // Several cases sit on either side of a limit: 4294967295 is taken as a seed and 4294967296 is
  // not, and the clock stops short of 86400, the seconds in a day.
  const Case cases[] = {
      {"BRASK_FRAMES", "10", 10},          {"BRASK_FRAMES", " 10", 10},
      {"BRASK_FRAMES", "10 ", 10},         {"BRASK_FRAMES", "\t7\t", 7},
      {"BRASK_FRAMES", "+30", kRefused},   {"BRASK_FRAMES", "-4", kRefused},
      {"BRASK_FRAMES", "0", kRefused},     {"BRASK_FRAMES", "ninety", kRefused},
      {"BRASK_FRAMES", "12x", kRefused},   {"BRASK_FRAMES", "1 2", kRefused},
      {"BRASK_FRAMES", "  ", kRefused},    {"BRASK_FRAMES", "2147483648", kRefused},
      {"BRASK_FRAMES", "99999999999999999999999", kRefused},
      {"BRASK_SEED", "0", 0},              {"BRASK_SEED", " 42 ", 42},
      {"BRASK_SEED", "4294967295", 4294967295.0},
      {"BRASK_SEED", "4294967296", kRefused},
      {"BRASK_SEED", "-1", kRefused},      {"BRASK_SEED", "abc", kRefused},
      {"BRASK_SEED", "7.5", kRefused},
      {"BRASK_CLOCK", "36000", 36000},     {"BRASK_CLOCK", "86399.75", 86399.75},
      {"BRASK_CLOCK", " 0.5 ", 0.5},       {"BRASK_CLOCK", "0", 0},
      {"BRASK_CLOCK", "nan", kRefused},    {"BRASK_CLOCK", "inf", kRefused},
      {"BRASK_CLOCK", "-1", kRefused},     {"BRASK_CLOCK", "86400", kRefused},
      {"BRASK_CLOCK", "1e3", kRefused},    {"BRASK_CLOCK", "12.", kRefused},
      {"BRASK_CLOCK", ".5", kRefused},     {"BRASK_CLOCK", "0x10", kRefused},
      {"BRASK_LIMIT_S", "5", 5},           {"BRASK_LIMIT_S", "0", kRefused},
      {"BRASK_EMS", "0", -1},              {"BRASK_EMS", "2", kRefused},
      {"BRASK_EMS_PAGES", " 12", 12},      {"BRASK_EMS_PAGES", "1048577", kRefused},
  };
  for (const Case& c : cases) {
    setenv(c.variable, c.text, 1);
    Restart();
    const std::string what = std::string(c.variable) + "='" + c.text + "'";
    if (c.expected == kRefused) {
      // Headless() asks only about the video, yet a bad value in whichever variable the case sets
      // must end the run here.
      EXPECT_EXIT(Headless(), testing::ExitedWithCode(2),
                  std::string("^") + c.variable + "=.*: expected [^\n]*\n$")
          << what;
    } else {
      const std::string v = c.variable;
      // The frame count has no getter in this test, so it is measured by running the loop. The
      // last branch serves both BRASK_EMS and BRASK_EMS_PAGES.
      const double got = v == "BRASK_FRAMES"   ? RunFrames(1000)
                         : v == "BRASK_SEED"    ? static_cast<double>(HarnessSeed())
                         : v == "BRASK_CLOCK"   ? HarnessClockStart()
                         : v == "BRASK_LIMIT_S" ? static_cast<double>(HarnessLimitSeconds())
                                                : HarnessEmsPages();
      EXPECT_EQ(got, c.expected) << what;
    }
    // A refused value left in place would stop the cases of the other variables too.
    unsetenv(c.variable);
  }
  // Unset or empty: the defaults.
  setenv("BRASK_SEED", "", 1);
  Restart();
  // -1 lies outside the accepted seeds, 0 to 4294967295, so it can stand for no seed at all.
  EXPECT_EQ(HarnessSeed(), -1);
  EXPECT_EQ(HarnessClockStart(), 36000.0);
  EXPECT_EQ(HarnessLimitSeconds(), 600);
  EXPECT_EQ(HarnessEmsPages(), 2048);
}

TEST_F(MachineHarnessDeathTest, FilesTheRunCannotUseStopItAtStart) {
  const std::filesystem::path plain = dir_ / "plain.txt";
  // The stream is a temporary, closed at the end of the statement, so the file is complete on
  // disk. It serves as a path that exists but can neither be a folder nor hold one.
  std::ofstream(plain) << "f1 quit\n";
  struct Case {
    const char* variable;
    std::string value;
    const char* message;
  };
  const Case cases[] = {
      {"BRASK_SCRIPT", dir_.string(), "the script is not a regular file"},
      {"BRASK_SCRIPT", "/dev/null", "the script is not a regular file"},
      {"BRASK_SCRIPT", (dir_ / "missing.txt").string(), "cannot read the script"},
      {"BRASK_DUMP", (plain / "out").string(), "cannot make the folder"},
      {"BRASK_DUMP", plain.string(), "cannot make the folder"},
      {"BRASK_AUDIO", (dir_ / "no" / "such" / "sound.wav").string(), "cannot write the sound"},
      {"BRASK_AUDIO", dir_.string(), "cannot write the sound"},
  };
  for (const Case& c : cases) {
    setenv(c.variable, c.value.c_str(), 1);
    Restart();
    EXPECT_EXIT(MachineOpen(), testing::ExitedWithCode(2),
                std::string("^") + c.variable + "=.*: " + c.message + "[^\n]*\n$")
        << c.variable << "=" << c.value;
    unsetenv(c.variable);
  }
}

}  // namespace
