// Walking end to end: brask run headless on the first shipped level with key scripts, its state read back
// frame by frame. Skipped until the game directory holds the programs and their DATA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

using nlohmann::json;

// GTEST_SKIP returns from the function it stands in, so this has to be a macro used directly in a
// test body; inside a helper it would end only the helper and the test would run on. Each test
// puts it before the sandbox is made.
#define REQUIRE_GAME()                                                                          \
  do {                                                                                          \
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();    \
  } while (0)

// States at the start of frames first..last (each shows the game after the frame before).
std::string StatesEachFrame(int first, int last) {
  std::string s;
  // For 10 and 11 this gives "f10 state s10" and "f11 state s11", a line each. RunScript later
  // looks for the dumps under these same names with .json added, so the two must change together.
  for (int f = first; f <= last; ++f) s += "f" + std::to_string(f) + " state s" + std::to_string(f) + "\n";
  return s;
}

// After a failed run the states are all null and At throws on them, which is why the tests assert
// the exit code before reading any state.
struct Play {
  e2e::Result result;
  std::vector<json> states;  // states[f] for the frames asked for, null elsewhere
};

// The state lines are joined straight onto the script, so a script that is not empty must end with
// a newline or its last command would run into the first state request.
Play RunScript(const e2e::Sandbox& sandbox, const std::string& script, int frames, int firstState, int lastState) {
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = frames;
  run.script = script + StatesEachFrame(firstState, lastState);
  Play p;
  p.result = e2e::RunProgram(sandbox, run);
  // One slot more than lastState, so that a frame number is its own index; the slots below
  // firstState stay null.
  p.states.resize(static_cast<size_t>(lastState) + 1);
  if (p.result.exitCode != 0) return p;
  for (int f = firstState; f <= lastState; ++f) {
    p.states[static_cast<size_t>(f)] = e2e::ReadStateJson(p.result.Dump("s" + std::to_string(f) + ".json"));
  }
  return p;
}

// Throws when the name is absent or the state is null, so a missing value fails the test instead
// of reading as 0.
int At(const json& s, const char* name) { return s.at(name).get<int>(); }

TEST(GameplayE2e, HoldingRFreezesTheGameThenTurnsEighteenTimesTenDegrees) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  // R goes down at 3 s of virtual time and up at 5 s; two states are taken while it is held.
  const std::string script = "3000ms down R\n4000ms state held1\n4600ms state held2\n5000ms up R\n";
  const Play p = RunScript(sandbox, script, 150, 2, 140);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
  // These two are asked for by virtual time, not by frame, so they are not among p.states and are
  // read by their own names.
  const json held1 = e2e::ReadStateJson(p.result.Dump("held1.json"));
  const json held2 = e2e::ReadStateJson(p.result.Dump("held2.json"));
  ASSERT_TRUE(held1.is_object() && held2.is_object());
  EXPECT_EQ(held1, held2) << "nothing moves while R is held";
  EXPECT_EQ(At(held1, "quickTurnFrames"), 18);
  EXPECT_EQ(At(held1, "cameraYaw"), 0) << "the turn waits for the release";

  // The search starts at frame 2, so 0 can stand for "not found". The frame on which the turn
  // begins is looked for because the script gives the release in milliseconds.
  int start = 0;
  for (int f = 2; f <= 140 && start == 0; ++f) {
    if (At(p.states[static_cast<size_t>(f)], "cameraYaw") != 0) start = f;
  }
  ASSERT_GT(start, 0) << "the turn never started";
  ASSERT_LE(start + 18, 140);
  // The first turned state has yaw 10 with 17 steps left; the last, k = 17, has yaw 180 with none
  // left.
  for (int k = 0; k < 18; ++k) {
    const json& s = p.states[static_cast<size_t>(start + k)];
    EXPECT_EQ(At(s, "cameraYaw"), 10 * (k + 1)) << "frame " << start + k;
    EXPECT_EQ(At(s, "quickTurnFrames"), 17 - k) << "frame " << start + k;
  }
  EXPECT_EQ(At(p.states[static_cast<size_t>(start + 19)], "cameraYaw"), 180);
}

TEST(GameplayE2e, ToggleKeysActOncePerPress) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const std::string script =
      "f10 tap W\nf20 tap W\nf30 tap Tab\nf40 tap F\n";
  // A state shows the game before its own frame runs, so a tap in frame 10 is first seen in
  // states[11], while states[10] still holds the old value.
  const Play p = RunScript(sandbox, script, 60, 9, 50);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
  EXPECT_EQ(At(p.states[10], "wireframeOn"), 0);
  EXPECT_EQ(At(p.states[11], "wireframeOn"), 1);
  EXPECT_EQ(At(p.states[19], "wireframeOn"), 1) << "one press, one toggle";
  EXPECT_EQ(At(p.states[21], "wireframeOn"), 0);
  EXPECT_EQ(At(p.states[31], "mapOverlayOn"), 1);
  EXPECT_EQ(At(p.states[41], "fpsOverlayOn"), 1);
  // The next-second mark is the time of day plus one, rounded: the virtual day starts at 36000 s.
  const int next = At(p.states[41], "fpsNextSecond");
  EXPECT_GE(next, 36002);
  EXPECT_LE(next, 36006);
}

struct PairCase {
  const char* keys[2];
  int forwardAfter, strafeAfter;
};

TEST(GameplayE2e, LaterKeysOverrideEarlierOnes) {
  REQUIRE_GAME();
  const PairCase cases[] = {{{"Up", "Down"}, -11, 0}, {{"Comma", "Period"}, 0, 11}};
  for (const PairCase& c : cases) {
    e2e::Sandbox sandbox;
    // Both keys go down in frame 10 and up in frame 11, so they are held together for one frame,
    // and state 11 shows what that frame made of them. Down gives the -11 and Period the +11,
    // whatever the first key asked for.
    const std::string script = std::string("f10 down ") + c.keys[0] + "\nf10 down " + c.keys[1] + "\nf11 up " +
                               c.keys[0] + "\nf11 up " + c.keys[1] + "\n";
    const Play p = RunScript(sandbox, script, 12, 10, 11);
    ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
    EXPECT_EQ(At(p.states[11], "forwardSpeed"), c.forwardAfter) << c.keys[0] << "+" << c.keys[1];
    EXPECT_EQ(At(p.states[11], "strafeSpeed"), c.strafeAfter) << c.keys[0] << "+" << c.keys[1];
  }
}

TEST(GameplayE2e, LettingGoOfUpGlidesTenNineDownToZero) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  const Play p = RunScript(sandbox, "f10 down Up\nf11 up Up\n", 25, 10, 23);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
  EXPECT_EQ(At(p.states[11], "cameraZ") - At(p.states[10], "cameraZ"), 11) << "(12 * 255) \\ 256";
  // State 11 follows the one frame with Up held. From there the steps are 10 at f = 11, 9 at f =
  // 12, and so on to 0 at f = 21.
  for (int f = 11; f <= 21; ++f) {
    EXPECT_EQ(At(p.states[static_cast<size_t>(f + 1)], "cameraZ") - At(p.states[static_cast<size_t>(f)], "cameraZ"),
              21 - f)
        << "frame " << f;
  }
  EXPECT_EQ(At(p.states[22], "forwardSpeed"), 0);
}

TEST(GameplayE2e, PageUpAtTheTopOnlyRedrawsTheSky) {
  REQUIRE_GAME();
  e2e::Sandbox sandbox;
  std::string script;
  // Nine taps, in frames 10 to 18. State 18 is taken before the ninth acts, so eight presses
  // already reach the limit; state 20 comes after it.
  for (int f = 10; f < 19; ++f) script += "f" + std::to_string(f) + " tap PgUp\n";
  const Play p = RunScript(sandbox, script, 22, 18, 20);
  ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
  EXPECT_EQ(At(p.states[18], "horizonRow"), 180);
  EXPECT_EQ(At(p.states[18], "cameraPitch"), 40);
  EXPECT_EQ(At(p.states[20], "horizonRow"), 180) << "the ninth press changes nothing";
  EXPECT_EQ(At(p.states[20], "cameraPitch"), 40);
}

// Random key play in the real program, wait-until-released keys included: every run ends at its frame count
// through the normal shutdown (a freeze would end it with code 2 instead).
TEST(GameplayE2e, RandomPlayNeverFreezesTheGame) {
  REQUIRE_GAME();
  const char* keys[] = {"Up", "Down", "Left", "Right", "Comma", "Period", "RShift", "PgUp", "PgDn", "Home",
                        "Space", "R", "W", "Tab", "F"};
  const char* framesText = std::getenv("BRASK_SOAK_FRAMES");
  // The variable sets the length of each run; atoi turns text that is no number into 0 frames.
  const int frames = framesText != nullptr ? std::atoi(framesText) : 3000;
  for (uint32_t seed : {1u, 2u}) {
    // The standard fixes the output of mt19937, and plain remainders are used instead of a library
    // distribution, so a seed gives the same script everywhere and a failure can be repeated from
    // its number.
    std::mt19937 random(seed);
    std::string script;
    std::vector<bool> held(std::size(keys), false);
    for (int f = 2; f < frames; ++f) {
      if (random() % 4 != 0) continue;
      const size_t k = random() % std::size(keys);
      // The order of the key list matters: entries 0 to 10 are held and let go at random, entries
      // from 11 on are only tapped. A held R would stop the game for as long as it stayed down.
      if (k >= 11) {
        script += "f" + std::to_string(f) + " tap " + keys[k] + "\n";  // R, W, Tab, F: pressed and let go
        continue;
      }
      // Remembering each key's state makes its down and up commands alternate, so several keys can
      // be held at once over many frames.
      held[k] = !held[k];
      script += "f" + std::to_string(f) + (held[k] ? " down " : " up ") + keys[k] + "\n";
    }
    script += "f" + std::to_string(frames) + " state last\n";
    e2e::Sandbox sandbox;
    e2e::Run run;
    run.args = {"NOSFX"};
    run.frames = frames;
    run.script = script;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << "seed " << seed << ": " << r.output;
    const json last = e2e::ReadStateJson(r.Dump("last.json"));
    ASSERT_TRUE(last.is_object()) << "seed " << seed << ": the last frame was not reached";
    // World units to map pixels, six to every 100 units with an offset of 8: cameraX 0 gives 8 and
    // cameraX 900 gives 62. With 10 columns the accepted range is 4 to 67, so a player who has
    // left the map fails here.
    const int mapX = (At(last, "cameraX") * 6 + 800) / 100;
    EXPECT_GE(mapX, 4);
    EXPECT_LE(mapX, 6 * At(last, "mapCols") + 7);
  }
}

}  // namespace
