// Recordings end to end: a run of brask recorded under a script replays to the same state and screen byte for
// byte and records again to the same file; a replay whose run differs (another seed, another map cell, a key
// let go earlier) stops naming the first frame that differs and its values; and a recording that begins in
// the launcher goes on in the game it starts and replays through both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

#define REQUIRE_GAME_DIR()                                                                  \
  do {                                                                                      \
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir(); \
  } while (0)

// A walk with everything that reads the machine: keys held over frames, quick taps, the frame-rate overlay
// (the clock, every frame), the wireframe toggle (its key let go at the 250th turn of the wait for it).
constexpr const char* kSession =
    "f3 down Up\n"
    "f18 up Up\n"
    "f20 tap F\n"
    "f24 down Left\n"
    "f40 up Left\n"
    "f41 tap Tab\n"
    "f45 down Up\n"
    "f52 up Up\n"
    "f55 down W\n"
    "f55.250 up W\n"
    "f70 down Right\n"
    "f75 down RShift\n"
    "f82 up Right\n"
    "f83 up RShift\n"
    "f90 tap Esc\n";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Records the session in a sandbox; the recording's text.
struct Recorded {
  e2e::Result run;
  std::string text;
};

Recorded Record(const e2e::Sandbox& sandbox, const std::string& script, const std::string& name,
                const std::string& program = "brask") {
  e2e::Run run;
  run.program = program;
  run.args = {"NOSFX"};
  run.script = script;
  run.env["BRASK_RECORD"] = sandbox.Path(name);
  run.env["BRASK_SEED"] = "4711";
  Recorded r{e2e::RunProgram(sandbox, run), ""};
  r.text = ReadText(sandbox.Path(name));
  return r;
}

// Replays a recording as it is (its own seed: BRASK_SEED is not set unless `env` sets it).
e2e::Result Replay(const e2e::Sandbox& sandbox, const std::string& recording,
                   const std::map<std::string, std::string>& env = {}, const std::string& program = "brask") {
  e2e::Run run;
  run.program = program;
  run.args = {"NOSFX"};
  run.env["BRASK_SCRIPT"] = recording;
  if (!env.count("BRASK_SEED")) run.unset = {"BRASK_SEED"};
  for (const auto& [k, v] : env) run.env[k] = v;
  return e2e::RunProgram(sandbox, run);
}

TEST(E2eRecord, ARecordedRunReplaysToTheSameStateAndScreenAndRecordsTheSame) {
  REQUIRE_GAME_DIR();
  e2e::Sandbox sandbox;
  const Recorded rec = Record(sandbox, kSession, "session.rec");
  ASSERT_EQ(rec.run.exitCode, 0) << rec.run.output;
  // What the run read from the machine is in the recording: the seed, the times of day, the key let go
  // inside the wireframe key's wait; and checkpoints of every frame with the screen every 30.
  EXPECT_NE(rec.text.find("f0.0 seed 4711\n"), std::string::npos);
  EXPECT_NE(rec.text.find(" clock 3600"), std::string::npos);
  EXPECT_TRUE(std::regex_search(rec.text, std::regex("\nf55\\.250 up W\n"))) << rec.text;
  EXPECT_NE(rec.text.find("\nf90 check"), std::string::npos);
  EXPECT_NE(rec.text.find("\nf60 screen "), std::string::npos);
  EXPECT_TRUE(std::regex_search(rec.text, std::regex("\nf90\\.1 end\n$"))) << rec.text;

  const e2e::Result again = Replay(sandbox, sandbox.Path("session.rec"), {{"BRASK_RECORD", sandbox.Path("again.rec")}});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(e2e::ReadBytes(again.Dump("state.json")), e2e::ReadBytes(rec.run.Dump("state.json")));
  EXPECT_EQ(e2e::ReadBytes(again.Dump("final.bmp")), e2e::ReadBytes(rec.run.Dump("final.bmp")));
  EXPECT_EQ(ReadText(sandbox.Path("again.rec")), rec.text) << "the replay recorded another run";
  const nlohmann::json s = e2e::ReadStateJson(again.Dump("state.json"));
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s.at("fpsOverlayOn"), 1);
  EXPECT_EQ(s.at("wireframeOn"), 1);
  EXPECT_EQ(s.at("mapOverlayOn"), 1);
}

TEST(E2eRecord, AReplayThatDiffersNamesTheFirstFrameAndTheValues) {
  REQUIRE_GAME_DIR();
  e2e::Sandbox sandbox;
  const Recorded rec = Record(sandbox, kSession, "session.rec");
  ASSERT_EQ(rec.run.exitCode, 0) << rec.run.output;

  // Another seed: the generator is elsewhere from the first frame (the loading picture drew from it).
  const e2e::Result seed = Replay(sandbox, sandbox.Path("session.rec"), {{"BRASK_SEED", "4712"}});
  EXPECT_EQ(seed.exitCode, 3);
  EXPECT_TRUE(std::regex_search(e2e::LastLine(seed.output),
                                std::regex("^replay: frame 1 differs from the recording: randomGenerator ~[0-9a-f]{8} "
                                           "\\(recorded ~[0-9a-f]{8}\\); no check agreed before$")))
      << seed.output;

  // The Up key let go ten frames early: the walk slows down from frame 8 on, first seen at the start of 9.
  std::string early = rec.text;
  early.replace(early.find("\nf18 up Up\n"), 11, "\nf8 up Up\n");
  WriteText(sandbox.Path("early.rec"), early);
  const e2e::Result key = Replay(sandbox, sandbox.Path("early.rec"));
  EXPECT_EQ(key.exitCode, 3);
  std::smatch m;
  const std::string line = e2e::LastLine(key.output);
  ASSERT_TRUE(std::regex_search(line, m,
                                std::regex("^replay: frame 9 differs from the recording: cameraZ ([0-9]+) \\(recorded "
                                           "[0-9]+\\), forwardSpeed [0-9]+ \\(recorded [0-9]+\\); the last check "
                                           "that agreed was at frame 8$")))
      << key.output;
  // The dumps show where the replay had got to.
  const nlohmann::json at = e2e::ReadStateJson(key.Dump("state.json"));
  ASSERT_TRUE(at.is_object());
  EXPECT_EQ(at.at("cameraZ"), std::stoi(m[1]));

  // Another map cell, far from the walk: the level map differs from the first frame on, and nothing else.
  const std::string mapFile = sandbox.Path("DATA/LEVELS/LEVEL1/map1_1.dat");
  std::string map = ReadText(mapFile);
  const size_t row2 = map.find('\n', map.find('\n') + 1) + 1;  // the header, then row 1
  ASSERT_EQ(map.substr(row2, 4), "1,0,");
  map[row2 + 2] = '1';
  WriteText(mapFile, map);
  const e2e::Result cell = Replay(sandbox, sandbox.Path("session.rec"));
  EXPECT_EQ(cell.exitCode, 3);
  EXPECT_TRUE(std::regex_search(e2e::LastLine(cell.output),
                                std::regex("^replay: frame 1 differs from the recording: levelMap ~[0-9a-f]{8} "
                                           "\\(recorded ~[0-9a-f]{8}\\); no check agreed before$")))
      << cell.output;
}

TEST(E2eRecord, ARecordingFromTheLauncherGoesOnInTheGameAndReplaysThroughBoth) {
  REQUIRE_GAME_DIR();
  if (e2e::ProgramPath("launcher").empty()) GTEST_SKIP() << "the launcher is not built yet";
  e2e::Sandbox sandbox;
  // Enter held from the start skips the intro and picks NEW GAME; the game's part follows the exec line.
  const std::string script = std::string("0ms down Enter\nf1.1 exec brask.exe NOSFX\n") + kSession;
  const Recorded rec = Record(sandbox, script, "chain.rec", "launcher");
  ASSERT_EQ(rec.run.exitCode, 0) << rec.run.output;
  const size_t exec = rec.text.find(" exec brask.exe NOSFX\n");
  ASSERT_NE(exec, std::string::npos) << rec.text;
  EXPECT_NE(rec.text.find("menuPictureLoads=", 0), std::string::npos) << "no checkpoint of the launcher";
  EXPECT_NE(rec.text.find("# the program started in the launcher's place", exec), std::string::npos);
  EXPECT_NE(rec.text.find("seed 4711", exec), std::string::npos);

  const e2e::Result replay = Replay(sandbox, sandbox.Path("chain.rec"), {}, "launcher");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(e2e::ReadBytes(replay.Dump("state.json")), e2e::ReadBytes(rec.run.Dump("state.json")));
  EXPECT_EQ(e2e::ReadBytes(replay.Dump("final.bmp")), e2e::ReadBytes(rec.run.Dump("final.bmp")));
  const nlohmann::json s = e2e::ReadStateJson(replay.Dump("state.json"));
  ASSERT_TRUE(s.is_object());
  EXPECT_TRUE(s.contains("cameraZ")) << "the game's state is the last one written";

  // A replay whose launcher starts another game than its recording stops there.
  std::string other = rec.text;
  other.replace(exec, 22, " exec brask.exe SOUND\n");
  WriteText(sandbox.Path("other.rec"), other);
  const e2e::Result wrong = Replay(sandbox, sandbox.Path("other.rec"), {}, "launcher");
  EXPECT_EQ(wrong.exitCode, 3);
  EXPECT_TRUE(std::regex_search(e2e::LastLine(wrong.output),
                                std::regex("^replay: frame 1 wait [0-9]+ started brask.exe NOSFX, the recording "
                                           "brask.exe SOUND$")))
      << wrong.output;
}

TEST(E2eRecord, ARecordingThatCannotBeWrittenOrOverwritesItsScriptAndAMissingPartAreRefused) {
  REQUIRE_GAME_DIR();
  e2e::Sandbox sandbox;
  e2e::Run run;
  run.args = {"NOSFX"};
  run.frames = 5;
  run.env["BRASK_RECORD"] = sandbox.Path("no/such/folder/r.rec");
  const e2e::Result missing = e2e::RunProgram(sandbox, run);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(e2e::LastLine(missing.output),
            "BRASK_RECORD=" + sandbox.Path("no/such/folder/r.rec") + ": cannot write the recording (No such file or directory)");

  WriteText(sandbox.Path("s.rec"), "f2 tap Up\n");
  run.env["BRASK_RECORD"] = sandbox.Path("s.rec");
  run.env["BRASK_SCRIPT"] = sandbox.Path("s.rec");
  const e2e::Result same = e2e::RunProgram(sandbox, run);
  EXPECT_EQ(same.exitCode, 2);
  EXPECT_EQ(e2e::LastLine(same.output),
            "BRASK_RECORD=" + sandbox.Path("s.rec") + ": the recording would overwrite the script it plays (BRASK_SCRIPT)");
  EXPECT_EQ(ReadText(sandbox.Path("s.rec")), "f2 tap Up\n");

  // A game started for a part the script does not have would wait for keys that never come.
  WriteText(sandbox.Path("one.rec"), "f1 down Enter\nf1.3 exec brask.exe NOSFX\n");
  run.env.erase("BRASK_RECORD");
  run.env["BRASK_SCRIPT"] = sandbox.Path("one.rec");
  run.env["BRASK_SCRIPT_PART"] = "2";
  const e2e::Result part = e2e::RunProgram(sandbox, run);
  EXPECT_EQ(part.exitCode, 2);
  EXPECT_EQ(e2e::LastLine(part.output), "BRASK_SCRIPT=" + sandbox.Path("one.rec") +
                                            ": the script has no part 2 for the program started (BRASK_SCRIPT_PART)");
}

}  // namespace
