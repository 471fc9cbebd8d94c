// Recordings at the level of the kit: the lines a recording adds, the steps keys are handed over in, what the
// recorder writes for a run, the same run given back by a replay, and a replay that differs stopping with
// the frame and the values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit_fixture.h"
#include "platform/clock.h"
#include "platform/harness.h"
#include "platform/recorder.h"
#include "platform/run_steps.h"

namespace {

// ---- The lines ----

TEST(KitRecordLines, EachLineOfARecordingIsRead) {
  const std::string text =
      "f0.0 seed 4294967295\n"
      "f12.3 clock 36000.0352\n"
      "f0.1 audio 1\n"
      "f7 check cameraX=-300 faceOrder~0ce2edb4\n"
      "f8 check\n"
      "f30 screen 82d524f0dcc53de2\n"
      "f1.65 down Enter\n"
      "f1.65 exec brask.exe NOSFX\n"
      "f3.250 up W\n"
      "f90.1 end\n";
  std::vector<ScriptEvent> e;
  std::string error;
  ASSERT_TRUE(ParseScript(text, "r.rec", e, error)) << error;
  ASSERT_EQ(e.size(), 10u);
  EXPECT_EQ(e[0].action, ScriptAction::kSeed);
  EXPECT_EQ(e[0].number, 4294967295LL);
  EXPECT_EQ(e[1].action, ScriptAction::kClock);
  EXPECT_EQ(e[1].seconds, 36000.0352f);
  EXPECT_EQ(e[1].when, 12);
  EXPECT_EQ(e[1].step, 3);
  EXPECT_EQ(e[2].number, 1);
  EXPECT_EQ(e[3].name, "cameraX=-300 faceOrder~0ce2edb4");
  EXPECT_EQ(e[4].name, "");
  EXPECT_EQ(e[5].number, static_cast<int64_t>(0x82d524f0dcc53de2ULL));
  EXPECT_EQ(e[6].action, ScriptAction::kDown);
  EXPECT_EQ(e[7].action, ScriptAction::kExec);
  EXPECT_EQ(e[7].name, "brask.exe NOSFX");
  // The exec line ends the first program's part; what follows is the next program's.
  EXPECT_EQ(e[7].part, 1);
  EXPECT_EQ(e[8].part, 2);
  EXPECT_EQ(e[8].step, 250);
  EXPECT_EQ(e[9].action, ScriptAction::kEnd);
}

TEST(KitRecordLines, ABadLineIsRefusedNamingFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"f0 down Up", "r.rec:1: bad time 'f0' (f<N> from 1, f<N>.<W>, or <N>ms)"},
      {"f3. down Up", "r.rec:1: bad time 'f3.' (f<N> from 1, f<N>.<W>, or <N>ms)"},
      {"f3.x down Up", "r.rec:1: bad time 'f3.x' (f<N> from 1, f<N>.<W>, or <N>ms)"},
      {"f1 seed", "r.rec:1: 'seed' needs a value"},
      {"f1 seed 4294967296", "r.rec:1: bad seed '4294967296' (0 to 4294967295)"},
      {"f1 seed -1", "r.rec:1: bad seed '-1' (0 to 4294967295)"},
      {"f1 clock 86400", "r.rec:1: bad clock '86400' (seconds from 0 to below 86400)"},
      {"f1 clock 1e3", "r.rec:1: bad clock '1e3' (seconds from 0 to below 86400)"},
      {"f1 clock nan", "r.rec:1: bad clock 'nan' (seconds from 0 to below 86400)"},
      {"f1 audio 2", "r.rec:1: bad audio '2' (0 or 1)"},
      {"f1 check x", "r.rec:1: bad value 'x' (NAME=NUMBER or NAME~HASH)"},
      {"f1 check =3", "r.rec:1: bad value '=3' (NAME=NUMBER or NAME~HASH)"},
      {"f1 check x=1.5", "r.rec:1: bad value 'x=1.5' (NAME=NUMBER or NAME~HASH)"},
      {"f1 check x~12345678901234567", "r.rec:1: bad value 'x~12345678901234567' (NAME=NUMBER or NAME~HASH)"},
      {"f1 screen 0xff", "r.rec:1: bad screen hash '0xff'"},
      {"f1 end now", "r.rec:1: unexpected 'now' after 'end'"},
      {"f1 exec", "r.rec:1: 'exec' needs a program"},
  };
  for (const auto& [line, message] : cases) {
    std::vector<ScriptEvent> e;
    std::string error;
    EXPECT_FALSE(ParseScript(line, "r.rec", e, error)) << line;
    EXPECT_EQ(error, message) << line;
  }
}

// ---- Runs ----

struct Handed {
  RunPoint at;
  int code;
  bool down;
  bool operator==(const Handed&) const = default;
};
std::vector<Handed> handed;
void Hand(int code, bool down) { handed.push_back({CurrentRunPoint(), code, down}); }
void HandToKit(int code, bool down) {
  Hand(code, down);
  KitKeyEvent(code, down);
}

// A frame as the game's: a retrace (step 1), a clock read where asked, then the wait for the tick (step 2).
void Frames(int count, int clockFrame = 0) {
  for (int f = 1; f <= count; ++f) {
    HarnessFrameStart();
    if (f == clockFrame) ClockSeconds();
    WaitRetrace(1);
    while (FrameReady() == 0) {
    }
  }
}

class KitRecordRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("brask-record-" + std::to_string(getpid()) + "-" +
                                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    for (const char* v : {"BRASK_RECORD", "BRASK_SEED", "BRASK_CLOCK", "BRASK_RECORD_APPEND", "BRASK_CHECK",
                          "BRASK_CHECK_SCREEN", "BRASK_SCRIPT_PART", "BRASK_FRAMES"}) {
      unsetenv(v);
    }
    handed.clear();
  }
  void TearDown() override {
    CloseKit();
    RecorderReset();
    SetHarnessKeySink(nullptr);
    SetHarnessStateValues(nullptr);
    for (const char* v : {"BRASK_RECORD", "BRASK_SEED", "BRASK_CLOCK", "BRASK_CHECK_SCREEN"}) unsetenv(v);
    FreshHeadless();
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  std::string Write(const char* name, const std::string& text) {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }
  std::string Read(const char* name) {
    std::ifstream in(Path(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Start(const std::string& script, HarnessKeySink sink) {
    FreshHeadless(script);
    SetHarnessKeySink(sink);
    ASSERT_EQ(InitKit(2, 0, 0), 0);
    InstallKeyboard();
    SetFrameRate(30);
  }
  std::filesystem::path dir_;
};

TEST_F(KitRecordRun, KeysOfAStepAreHandedOverInThatWaitOfThatFrame) {
  Start(Write("s.txt", "f0.1 down C\nf1.1 down A\nf1.2 up A\nf2 down B\nf2.2 up B\nf3.2 down D\nf9.1 up C\n"), Hand);
  WaitRetrace(1);  // the one wait before the first frame
  Frames(2);
  // A slow frame finds its tick come already and does not wait for it: the tick is still its step.
  HarnessFrameStart();
  WaitRetrace(3);
  const int64_t before = MachineNow();
  while (FrameReady() == 0) {
  }
  EXPECT_EQ(MachineNow(), before) << "the frame waited for its tick after all";
  const std::vector<Handed> expected = {{{0, 1}, 46, true},  {{1, 1}, 30, true},  {{1, 2}, 30, false},
                                        {{2, 0}, 48, true},  {{2, 2}, 48, false}, {{3, 2}, 32, true}};
  EXPECT_EQ(handed, expected);
}

TEST_F(KitRecordRun, ARecordingKeepsTheStepsClockAndSeedAndItsReplayGivesThemBack) {
  const std::string recording = Path("r.rec");
  setenv("BRASK_RECORD", recording.c_str(), 1);
  setenv("BRASK_SEED", "5", 1);
  setenv("BRASK_CHECK_SCREEN", "2", 1);
  // Frame 1: 0-14.3 ms its retrace, then its tick wait to 33.3 ms. A goes down in the one and up in the other.
  Start(Write("s.txt", "10ms down A\n20ms up A\n"), HandToKit);
  EXPECT_EQ(ClockSeed(), 5u);
  Frames(3, 2);
  const float read = ClockSeconds();  // frame 3, after its tick
  HarnessFinish();
  CloseKit();
  RecorderReset();

  const std::string text = Read("r.rec");
  const std::vector<std::string> wanted = {
      "\nf0.0 seed 5\n", "\nf1 check randomGenerator~", "\nf1.1 down A\n", "\nf1.2 up A\n", "\nf2 check\n",
      "\nf2 screen ",     "\nf2 clock 36000.0", "\nf3 check\n", "\nf3.2 clock 36000.", "\nf3.2 check\n",
      "\nf3.2 screen ",   "\nf3.2 end\n"};
  size_t at = 0;
  for (const std::string& w : wanted) {
    const size_t next = text.find(w, at);
    ASSERT_NE(next, std::string::npos) << "no " << w << " after offset " << at << " in\n" << text;
    at = next;
  }

  // The replay: the same keys in the same steps, the recorded seed and times whatever the clock says now.
  unsetenv("BRASK_RECORD");
  unsetenv("BRASK_SEED");
  setenv("BRASK_CLOCK", "5000", 1);
  const std::vector<Handed> live = handed;
  handed.clear();
  Start(recording, HandToKit);
  EXPECT_EQ(ClockSeed(), 5u);
  Frames(3, 2);
  EXPECT_EQ(ClockSeconds(), read);
  HarnessFinish();  // the end and the last checkpoint agree: nothing happens
  EXPECT_EQ(handed, live);
}

int64_t valueX = 0;
int64_t valueGrid = 0;
void TestValues(std::vector<StateValue>& out) {
  out.push_back({"x", false, valueX});
  out.push_back({"grid", true, valueGrid});
}

using KitRecordRunDeathTest = KitRecordRun;

TEST_F(KitRecordRunDeathTest, AReplayThatDiffersStopsNamingTheFrameAndTheValues) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string script =
      Write("r.rec", "f1 check x=1 grid~0000abcd\nf2 check x=2\nf3 check\nf4 check\nf4.2 end\n");
  EXPECT_EXIT(
      {
        Start(script, Hand);
        SetHarnessStateValues(TestValues);
        valueX = 1;
        valueGrid = 0xabcd;
        Frames(1);
        valueX = 2;
        Frames(1);
        valueX = 5;
        valueGrid = 0x1234;
        Frames(2);
      },
      testing::ExitedWithCode(kReplayDiffers),
      "^replay: frame 3 differs from the recording: x 5 \\(recorded 2\\), grid ~00001234 \\(recorded ~0000abcd\\); "
      "the last check that agreed was at frame 2\n$");
}

TEST_F(KitRecordRunDeathTest, AReplayThatReadsTheClockElsewhereOrEndsElsewhereStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string clock = Write("c.rec", "f1 clock 100\nf1.2 end\n");
  EXPECT_EXIT(
      {
        Start(clock, Hand);
        HarnessFrameStart();
        WaitRetrace(1);
        ClockSeconds();
      },
      testing::ExitedWithCode(kReplayDiffers),
      "^replay: frame 1 wait 1 read the clock where the recording read it at frame 1; no check agreed before\n$");
  const std::string more = Write("m.rec", "f1 clock 100\nf1.2 end\n");
  EXPECT_EXIT(
      {
        Start(more, Hand);
        HarnessFrameStart();
        ClockSeconds();
        ClockSeconds();
      },
      testing::ExitedWithCode(kReplayDiffers), "^replay: frame 1 read the clock, and the recording has no more times of day\n$");
  const std::string end = Write("e.rec", "f5.2 end\n");
  EXPECT_EXIT(
      {
        Start(end, Hand);
        Frames(3);
        HarnessFinish();
      },
      testing::ExitedWithCode(kReplayDiffers),
      "^replay: the run ended at frame 3 wait 2, the recording at frame 5 wait 2; no check agreed before\n$");
}

TEST_F(KitRecordRun, ARecordingsEndEndsItsReplayInTheSameFrame) {
  Start(Write("r.rec", "f4.2 end\n"), Hand);
  int frames = 0;
  for (; frames < 10; ) {
    ++frames;
    Frames(1);
    if (HarnessShouldQuit()) break;
  }
  EXPECT_EQ(frames, 4);
}

// A game that ended by itself inside its last frame (the ending screen waits retrace by retrace for a key)
// is not cut short by its replay: the run goes on to the wait the recording ended in, and ends there.
TEST_F(KitRecordRun, ARecordingThatEndedInsideAFrameIsReplayedToThatWait) {
  Start(Write("r.rec", "f4.9 end\n"), Hand);
  Frames(3);
  EXPECT_FALSE(HarnessShouldQuit());
  HarnessFrameStart();
  int waits = 0;
  for (; waits < 20 && !HarnessShouldQuit(); ++waits) WaitRetrace(1);
  EXPECT_EQ(waits, 9);
  HarnessFinish();  // where the recording ended: no difference reported
}

}  // namespace
