// brask from start to end: the frame count of a run, its dumps, the command line, the expanded-memory
// failures, Esc, the level warp, and brask-rtc running the same game.
#include <gtest/gtest.h>

#include <cctype>

#include "e2e/e2e_support.h"

namespace {

using nlohmann::json;

// Tests here fill a Run with arguments, a frame limit, a key script and environment values, launch
// it through e2e::RunProgram inside a Sandbox, and judge the Result by exit code, printed text and
// dump files. Tests that play a level skip until the game directory is ready; those expecting an
// early stop need only the executable. In runs meant to succeed the exit code is asserted before
// the dumps are opened, since a failed start may leave none. A state is then checked before its
// keys are read, because at() throws on a null value.
const char* const kBlaster = "A220 I5 D1";

// GTEST_SKIP returns from the function it expands in, so this belongs directly in a test body.
// Placed ahead of the Sandbox, it also avoids copying a DATA tree for a test that will not run.
#define REQUIRE_GAME_DIR()                                                                  \
  do {                                                                                      \
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir(); \
  } while (0)

// A lighter gate for tests whose run stops before level data is read: the program must exist, but
// the game's DATA tree need not.
#define REQUIRE_PROGRAM()                                                                        \
  do {                                                                                           \
    if (e2e::ProgramPath("brask").empty()) GTEST_SKIP() << "brask is not built yet";             \
  } while (0)

TEST(E2eShell, NinetyFramesEndWithTheDumpsAndExitZero) {
  REQUIRE_GAME_DIR();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = 90;
  // The two actions bracket the limit of 90: stopping a frame early would lose frame90.json, and
  // running a frame too long would create frame91.json.
  run.script = "f90 state frame90\nf91 state frame91\n";
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(e2e::FileExists(r.Dump("state.json")));
  EXPECT_TRUE(e2e::FileExists(r.Dump("frame90.json"))) << "frame 90 was not reached";
  EXPECT_FALSE(e2e::FileExists(r.Dump("frame91.json"))) << "a 91st frame was started";

  const std::vector<unsigned char> bmp = e2e::ReadBytes(r.Dump("final.bmp"));
  // 54 bytes of headers, 256 palette entries of 4 bytes (1024) and 320 x 200 one-byte pixels
  // (64000) make 65078 bytes. The ASSERT also protects the indexing below, because ReadBytes gives
  // an empty vector for a missing file.
  ASSERT_GE(bmp.size(), 54u + 1024u + 64000u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // BMP fields are little-endian: a width of 320 is stored as the bytes 64 and 1, and 64 | 1 << 8
  // is 320 again.
  EXPECT_EQ(bmp[18] | bmp[19] << 8, 320);
  EXPECT_EQ(bmp[22] | bmp[23] << 8, 200);
  ASSERT_FALSE(e2e::ReadStateJson(r.Dump("state.json")).is_null());
}

TEST(E2eShell, StartUpSetsTheInitialValuesAndLoadsLevelOnePartOne) {
  REQUIRE_GAME_DIR();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = 1;
  run.script = "f1 state first\n";
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json s = e2e::ReadStateJson(r.Dump("first.json"));
  ASSERT_TRUE(s.is_object());

  EXPECT_EQ(s.at("health"), 100);
  // A braced list of pairs that each start with a string becomes a JSON object, so the whole map
  // is compared and an extra or missing key fails too.
  EXPECT_EQ(s.at("ammo"), (json{{"1", 70}, {"2", 0}, {"3", 0}}));
  EXPECT_EQ(s.at("currentWeapon"), 1);
  EXPECT_EQ(s.at("weaponOwned"), (json{{"1", 1}, {"2", 0}, {"3", 0}}));
  EXPECT_EQ(s.at("restoreSlot"), 1);
  EXPECT_EQ(s.at("keyHeld"), (json{{"1", 0}, {"2", 0}, {"3", 0}}));
  EXPECT_EQ(s.at("doorCounter"), (json{{"20", 0}, {"21", 0}, {"22", 0}, {"23", 0}}));
  EXPECT_EQ(s.at("currentLevel"), 1);
  EXPECT_EQ(s.at("currentPart"), 1);
  EXPECT_EQ(s.at("partVisited").at("1"), 1);
  EXPECT_EQ(s.at("cameraY"), 50);
  EXPECT_EQ(s.at("horizonRow"), 100);
  EXPECT_EQ(s.at("cameraPitch"), 0);
  EXPECT_EQ(s.at("commandLine"), "NOSFX");
  EXPECT_EQ(s.at("soundOn"), 0);

  // The fifteen blocks, allocated in their fixed order: each handle a new one, in that order.
  const char* const order[] = {"xmsWorldVertices",  "xmsWorldView",   "xmsWorldTriangles", "xmsDrawList",
                               "xmsDoorView",       "xmsSpriteView",  "xmsSpriteVertices", "xmsSprites",
                               "xmsDoorVertices",   "xmsDoorTriangles"};
  std::vector<int> handles;
  for (const char* name : order) handles.push_back(s.at(name).get<int>());
  // Five textures, keyed "1" to "5", follow the ten named blocks to make the fifteen. Since each
  // handle must exceed the one before it, two blocks sharing a handle would fail as well.
  for (int k = 1; k <= 5; ++k) handles.push_back(s.at("xmsTexture").at(std::to_string(k)).get<int>());
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_NE(handles[i], 0) << "block " << i + 1 << " was not allocated";
    if (i > 0) {
      EXPECT_GT(handles[i], handles[i - 1]) << "block " << i + 1 << " out of order";
    }
  }
  EXPECT_NE(s.at("textureBufferAddress"), s.at("spriteBufferAddress"));

  // The level's geometry is in its blocks by now.
  EXPECT_GT(s.at("worldVertexCount").get<int>(), 0);
  EXPECT_EQ(s.at("sprites").size(), s.at("spriteCount").get<size_t>());
  EXPECT_EQ(s.at("levelMap").size(), s.at("mapRows").get<size_t>());
}

TEST(E2eShell, TheCommandLineDecidesTheSound) {
  REQUIRE_GAME_DIR();
  // The whole line counts, not one word in it: " nosfx " is expected to become NOSFX and silence
  // the game, while NOSFX X leaves the sound on when BLASTER is set. RunProgram drops an inherited
  // BLASTER, so the row without a card behaves the same on a machine that defines one.
  const struct {
    std::vector<std::string> args;
    bool blaster;
    const char* commandLine;
    int soundOn;
  } cases[] = {
      {{" nosfx "}, true, "NOSFX", 0},
      {{"nosfx"}, true, "NOSFX", 0},
      {{"NOSFX", "X"}, true, "NOSFX X", 1},
      {{"NOSFX", "X"}, false, "NOSFX X", 0},  // no card described: the game starts silently
      {{}, true, "", 1},
  };
  // One sandbox serves all rows; RunProgram gives each run its own dump folder, so a state.json
  // read here cannot come from an earlier row.
  e2e::Sandbox sandbox;
  for (const auto& c : cases) {
    e2e::Run run;
    run.args = c.args;
    run.frames = 1;
    if (c.blaster) run.env["BLASTER"] = kBlaster;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << c.commandLine << ": " << r.output;
    const json s = e2e::ReadStateJson(r.Dump("state.json"));
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s.at("commandLine"), c.commandLine);
    EXPECT_EQ(s.at("soundOn"), c.soundOn) << c.commandLine << (c.blaster ? " with BLASTER" : " without BLASTER");
  }
}

// The kit's own failures come before any level is read: the fixture tree (only the palette) is enough.
TEST(E2eShell, ExpandedMemoryFailuresEndWithTheKitsMessage) {
  REQUIRE_PROGRAM();
  // The limits work out at four pages per layer or slot: 13 x 4 = 52, and (13 + 31) x 4 = 176. So
  // 51 and 175 are each one page short, the first even with sound disabled.
  const struct {
    const char* ems;        // BRASK_EMS
    const char* pages;      // BRASK_EMS_PAGES
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {"0", nullptr, {}, "No EMM driver detected"},
      {"0", nullptr, {"NOSFX"}, "No EMM driver detected"},
      {nullptr, "175", {}, "Not enough free EMS memory"},        // 13 layers and 31 slots need 176
      {nullptr, "0", {}, "Not enough free EMS memory"},
      {nullptr, "51", {"NOSFX"}, "Not enough free EMS memory"},  // 13 layers alone need 52
  };
  e2e::Sandbox sandbox(e2e::FixtureDir("shell"));
  for (const auto& c : cases) {
    e2e::Run run;
    run.args = c.args;
    run.env["BLASTER"] = kBlaster;
    if (c.ems != nullptr) run.env["BRASK_EMS"] = c.ems;
    if (c.pages != nullptr) run.env["BRASK_EMS_PAGES"] = c.pages;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    // Each row sets exactly one of ems and pages, so the label can take whichever is not null.
    const std::string what = std::string(c.ems ? "BRASK_EMS=" : "BRASK_EMS_PAGES=") + (c.ems ? c.ems : c.pages);
    EXPECT_EQ(r.exitCode, 1) << what << ": " << r.output;
    EXPECT_EQ(e2e::LastLine(r.output), c.line) << what;
    // The screen mode never changed and the normal shutdown did not run.
    EXPECT_FALSE(e2e::FileExists(r.Dump("final.bmp"))) << what;
  }
}

TEST(E2eShell, TooLittleMemoryForSoundStillRunsWithNosfx) {
  REQUIRE_GAME_DIR();
  // These are the passing sides of the same limits: 52 pages just hold the layers, 175 would fail
  // with sound but is enough under NOSFX, and 176 is the smallest count that starts with sound on.
  const struct {
    const char* pages;
    std::vector<std::string> args;
    int soundOn;
  } cases[] = {
      {"52", {" nosfx "}, 0},   // no sound slots asked for
      {"175", {"NOSFX"}, 0},
      {"176", {}, 1},
  };
  e2e::Sandbox sandbox;
  for (const auto& c : cases) {
    e2e::Run run;
    run.args = c.args;
    run.frames = 1;
    run.env["BLASTER"] = kBlaster;
    run.env["BRASK_EMS_PAGES"] = c.pages;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << c.pages << " pages: " << r.output;
    const json s = e2e::ReadStateJson(r.Dump("state.json"));
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s.at("soundOn"), c.soundOn) << c.pages << " pages";
  }
}

TEST(E2eShell, EscEndsTheGameAtTheEndOfItsFrame) {
  REQUIRE_GAME_DIR();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  // No frame limit is set, so Esc has to end this run; otherwise RunProgram kills it after
  // realSecondsLimit. The state action shares frame 5 with the key press and shows that this frame
  // is still completed.
  run.script = "f5 down Esc\nf5 state at5\nf6 state at6\n";
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(e2e::FileExists(r.Dump("at5.json")));
  EXPECT_FALSE(e2e::FileExists(r.Dump("at6.json"))) << "the frame after Esc was started";
  EXPECT_TRUE(e2e::FileExists(r.Dump("state.json")));
  EXPECT_TRUE(e2e::FileExists(r.Dump("final.bmp")));
}

TEST(E2eShell, RealTimeClockBuildRunsTheSameGame) {
  REQUIRE_GAME_DIR();
  if (e2e::ProgramPath("brask-rtc").empty()) GTEST_SKIP() << "brask-rtc is not built yet";
  // Separate sandboxes keep files written by the first run from influencing the second. Both runs
  // use the same Run with only the program changed, and RunProgram gives both the same seed, so
  // any difference comes from the executable.
  e2e::Sandbox interval;
  e2e::Sandbox realTime;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = 90;
  const e2e::Result a = e2e::RunProgram(interval, run);
  run.program = "brask-rtc";
  const e2e::Result b = e2e::RunProgram(realTime, run);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  const json sa = e2e::ReadStateJson(a.Dump("state.json"));
  const json sb = e2e::ReadStateJson(b.Dump("state.json"));
  ASSERT_TRUE(sa.is_object());
  ASSERT_TRUE(sb.is_object());
  // Left alone, the game does the same thing whichever timer paces it.
  EXPECT_EQ(sa, sb);
  EXPECT_EQ(e2e::ReadBytes(a.Dump("final.bmp")), e2e::ReadBytes(b.Dump("final.bmp")));
}

TEST(E2eShell, AMalformedWarpIsRefusedBeforeAnythingStarts) {
  REQUIRE_PROGRAM();
  // In order: one number only, a level that is not a number, part 0, part 21, level 0, three
  // numbers, and a negative level.
  const char* cases[] = {"1", "x,1", "1,0", "1,21", "0,1", "1,1,1", "-2,1"};
  e2e::Sandbox sandbox(e2e::FixtureDir("shell"));
  for (const char* warp : cases) {
    e2e::Run run;
    run.args = {"NOSFX"};
    run.env["BRASK_WARP"] = warp;
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    EXPECT_EQ(r.exitCode, 2) << warp << ": " << r.output;
    const std::string line = e2e::LastLine(r.output);
    EXPECT_NE(line.find("BRASK_WARP"), std::string::npos) << warp << ": " << line;
    // The first newline being the last character means exactly one line was printed. Empty output
    // would give npos on both sides, so it is the search for BRASK_WARP above that rules it out.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << warp << ": one line expected: " << r.output;
  }
}

TEST(E2eShell, AWarpStartsInTheNamedPart) {
  REQUIRE_GAME_DIR();
  if (!e2e::FileExistsAnyCase(e2e::GameDir(), "DATA/LEVELS/LEVEL1/ver1_2.dat")) GTEST_SKIP() << "the game has no level 1 part 2";
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = 1;
  run.env["BRASK_WARP"] = "1,2";
  const e2e::Result r = e2e::RunProgram(sandbox, run);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json s = e2e::ReadStateJson(r.Dump("state.json"));
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s.at("currentLevel"), 1);
  EXPECT_EQ(s.at("currentPart"), 2);
  // Part 1 must stay unvisited: the warp has to load part 2 directly, not start in part 1 and move
  // on.
  EXPECT_EQ(s.at("partVisited").at("1"), 0);
  EXPECT_EQ(s.at("partVisited").at("2"), 1);
}

TEST(E2eShell, AMissingPaletteEndsWithOneLineNamingTheFile) {
  REQUIRE_PROGRAM();
  // With no DATA folder at the source the constructor skips the copy but still links the programs,
  // so brask starts and fails on its first data file.
  e2e::Sandbox empty("/nonexistent");  // programs only, no DATA
  e2e::Run run;
  run.args = {"NOSFX"};
  const e2e::Result r = e2e::RunProgram(empty, run);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  std::string line = e2e::LastLine(r.output);
  // The message may spell the file name in either case, so it is lowered before the search. The
  // cast to unsigned char is needed because tolower is undefined for negative values.
  for (char& ch : line) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_NE(line.find("mainpal.dat"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line expected: " << r.output;
}

}  // namespace
