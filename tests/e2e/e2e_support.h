// Running the game's programs end to end through the headless harness: a private copy of a game
// directory per test, a program run with its environment, command line and key script, and its dumps read back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// The game directory the build prepares (programs and the DATA tree brask-data writes).
std::string GameDir();
// True when the game directory holds a DATA tree and the programs are built; tests GTEST_SKIP otherwise.
bool GameDirReady();
// A folder of tests/fixtures, e.g. FixtureDir("shell").
std::string FixtureDir(const std::string& name);
// Where a program of the game is: the build's own output, else the game directory's copy; empty if none.
std::string ProgramPath(const std::string& program);

// A private game directory: the DATA tree copied from a source directory, the programs linked beside it.
// Runs write their saves, sprite state and screenshots here and never into the shared game directory.
// Removed at the end of the test unless BRASK_KEEP_RUNS is set (its path is printed then).
class Sandbox {
 public:
  explicit Sandbox(const std::string& sourceDir = GameDir());
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }

 private:
  std::string dir_;
};

struct Run {
  std::string program = "brask";           // brask, brask-rtc or launcher, run in the sandbox
  std::vector<std::string> args;           // the command line, one argument each
  std::map<std::string, std::string> env;  // added to BRASK_VIDEO=headless and BRASK_DUMP
  std::vector<std::string> unset;          // names removed from the environment (e.g. "BLASTER")
  std::string script;                      // the key script, written to a file for BRASK_SCRIPT; none if empty
  int frames = 0;                          // BRASK_FRAMES when positive
  int realSecondsLimit = 300;              // a program still running after this is killed (a hang, not a result)
};

struct Result {
  int exitCode = -1;      // the program's exit code; -1 when it was killed by a signal
  bool killed = false;    // it ran past realSecondsLimit
  std::string output;     // what it printed, standard output and error together
  std::string dumpDir;    // BRASK_DUMP of the run
  std::string Dump(const std::string& name) const { return dumpDir + "/" + name; }
};

// Runs a program in the sandbox. The environment is the test's own without any BRASK_ variable and
// without BLASTER, then BRASK_VIDEO=headless, BRASK_DUMP (a fresh folder per run in the sandbox),
// BRASK_SEED=1, BRASK_FRAMES, BRASK_SCRIPT and run.env on top (run.env wins; run.unset removes).
Result RunProgram(const Sandbox& sandbox, const Run& run);

// A state JSON written by the game (state.json at exit or a `state NAME` action). Fails the test (and
// returns null) when the file is missing or not JSON.
nlohmann::json ReadStateJson(const std::string& path);
bool FileExists(const std::string& path);
// True when base/relative names a file, each component matched without regard to case (as the game does).
bool FileExistsAnyCase(const std::string& base, const std::string& relative);
std::vector<unsigned char> ReadBytes(const std::string& path);
// The last non-empty line of a program's output, without its line end.
std::string LastLine(const std::string& output);

}  // namespace e2e
