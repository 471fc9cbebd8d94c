// The harness under the real game: taps and quick presses read by exactly one frame, and the refusals of
// bad harness variables. Skipped until the game directory holds the programs and their DATA.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "e2e/e2e_support.h"

namespace {

using nlohmann::json;

#define REQUIRE_GAME()                                                                       \
  do {                                                                                       \
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir(); \
  } while (0)

// States at the start of frames 1..frames (each shows the game after the frame before).
std::string StatesEachFrame(int frames) {
  std::string s;
  for (int f = 1; f <= frames; ++f) s += "f" + std::to_string(f) + " state s" + std::to_string(f) + "\n";
  return s;
}

// PgUp tilts the view 10 rows each frame that reads it held; the horizon starts at row 100. The first
// frame begins about 1.65 s in (after the level's pause), so 1800 ms falls between two frames.
TEST(HarnessInTheGame, ATapOrAQuickPressIsReadByExactlyOneFrame) {
  REQUIRE_GAME();
  struct Case {
    const char* script;
    int horizonRow;       // after eight frames
    int firstTiltedState; // the first state showing the tilt (0: none to check)
  };
  const Case cases[] = {
      {"f2 tap PgUp\n", 110, 3},
      {"f2 tap PgUp\nf3 tap PgUp\n", 120, 3},
      {"1800ms tap PgUp\n", 110, 0},
      {"1800ms down PgUp\n1801ms up PgUp\n", 110, 0},  // let go before any frame read it: still seen once
      {"f2 down PgUp\nf4 up PgUp\n", 120, 3},         // held keys as before: frames 2 and 3
  };
  e2e::Sandbox sandbox;
  for (const Case& c : cases) {
    e2e::Run run;
    run.args = {"NOSFX"};
    run.frames = 8;
    run.script = std::string(c.script) + StatesEachFrame(8);
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << c.script << r.output;
    EXPECT_EQ(e2e::ReadStateJson(r.Dump("state.json")).at("horizonRow"), c.horizonRow) << c.script;
    if (c.firstTiltedState > 0) {
      const std::string before = "s" + std::to_string(c.firstTiltedState - 1) + ".json";
      const std::string after = "s" + std::to_string(c.firstTiltedState) + ".json";
      EXPECT_EQ(e2e::ReadStateJson(r.Dump(before)).at("horizonRow"), 100) << c.script;
      EXPECT_EQ(e2e::ReadStateJson(r.Dump(after)).at("horizonRow"), 110) << c.script;
    }
  }
}

// Keys whose action waits for their release, and Esc, which the frame looks at after its wait.
TEST(HarnessInTheGame, TappedTogglesActOnceAndATappedEscEndsItsFrame) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = 12;
  run.script = "f2 tap W\nf3 tap Tab\nf4 tap R\nf6 tap Esc\nf6 state at6\nf7 state at7\n";
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(e2e::FileExists(r.Dump("at6.json")));
  EXPECT_FALSE(e2e::FileExists(r.Dump("at7.json"))) << "the frame after the tapped Esc was started";
  const json s = e2e::ReadStateJson(r.Dump("state.json"));
  EXPECT_EQ(s.at("wireframeOn"), 1);
  EXPECT_EQ(s.at("mapOverlayOn"), 1);
  EXPECT_EQ(s.at("quickTurnFrames"), 15);  // 18 set in frame 4, one turned in each of frames 4 to 6
}

// Bad harness variables stop the game at start with one line naming the variable, exit code 2.
TEST(HarnessInTheGame, BadVariablesStopTheGameAtStart) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const std::string plain = sandbox.Path("plain.txt");
  std::ofstream(plain) << "not a folder\n";
  const std::map<std::string, std::string> cases[] = {
      {{"BRASK_SEED", "abc"}},        {{"BRASK_SEED", "-1"}},      {{"BRASK_CLOCK", "nan"}},
      {{"BRASK_CLOCK", "inf"}},       {{"BRASK_FRAMES", "+30"}},   {{"BRASK_SCRIPT", sandbox.Dir()}},
      {{"BRASK_DUMP", plain + "/out"}}, {{"BRASK_AUDIO", sandbox.Path("no/such/folder/sound.wav")}},
  };
  for (const auto& env : cases) {
    const std::string& variable = env.begin()->first;
    e2e::Run run;
    run.args = {"NOSFX"};
    run.frames = 5;
    run.env = env;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    EXPECT_EQ(r.exitCode, 2) << variable << ": " << r.output;
    EXPECT_EQ(e2e::LastLine(r.output).rfind(variable + "=", 0), 0u) << variable << ": " << r.output;
    EXPECT_FALSE(e2e::FileExists(r.Dump("final.bmp"))) << variable;
  }
  // Blanks around a number are no fault: ten frames, then the normal shutdown.
  e2e::Run run;
  run.args = {"NOSFX"};
  run.env = {{"BRASK_FRAMES", "10 "}, {"BRASK_SEED", " 7"}};
  run.script = "f10 state at10\nf11 state at11\n";
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(e2e::FileExists(r.Dump("at10.json")));
  EXPECT_FALSE(e2e::FileExists(r.Dump("at11.json")));
}

}  // namespace
