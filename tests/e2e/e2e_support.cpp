// Running the game's programs end to end: sandboxes, environments, a guarded child process, dumps.
#include "e2e/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

// Prepares a throwaway game folder, runs a program in it as a child process and turns what it
// leaves behind into values a test can check. Sandbox builds the folder and removes it, so it must
// outlive any reading of a Result's dump files. RunProgram assembles environment and arguments,
// forks, waits under a deadline and collects exit code and output. Problems of the harness itself
// are reported with ADD_FAILURE, which marks the test failed but lets it continue, so callers
// still receive a value they must check.
extern char** environ;

namespace fs = std::filesystem;

namespace e2e {
namespace {

const char* const kPrograms[] = {"brask", "brask-rtc", "launcher"};

// Shared by all sandboxes in the process and never reset, so run1, run2 and so on stay distinct
// even when several runs use one folder.
std::atomic<int> runNumber{0};

bool IsExecutable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string GameDir() { return std::string(BRASK_BINARY_DIR) + "/game"; }

std::string FixtureDir(const std::string& name) { return std::string(BRASK_SOURCE_DIR) + "/tests/fixtures/" + name; }

std::string ProgramPath(const std::string& program) {
  const std::string built = std::string(BRASK_BINARY_DIR) + "/" + program;
  if (IsExecutable(built)) return built;
  const std::string copied = GameDir() + "/" + program;
  if (IsExecutable(copied)) return copied;
  return "";
}

// Walks down one component at a time, replacing the requested name with the spelling found on
// disk: DATA/mainpal.dat can resolve to data/MAINPAL.DAT. An unreadable or missing folder yields
// no entries through the error_code overload, so the answer is false, not an exception.
bool FileExistsAnyCase(const std::string& base, const std::string& relative) {
  fs::path at = base;
  std::error_code ec;
  std::stringstream parts(relative);
  std::string part;
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  while (std::getline(parts, part, '/')) {
    bool found = false;
    for (const auto& entry : fs::directory_iterator(at, ec)) {
      if (lower(entry.path().filename().string()) == lower(part)) {
        at = entry.path();
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return fs::is_regular_file(at, ec);
}

bool GameDirReady() {
  // The palette and the first level: what every run of the game reads before its first frame.
  return !ProgramPath("brask").empty() && FileExistsAnyCase(GameDir(), "DATA/mainpal.dat") &&
         FileExistsAnyCase(GameDir(), "DATA/LEVELS/LEVEL1/ver1_1.dat");
}

Sandbox::Sandbox(const std::string& sourceDir) {
  std::string pattern = (fs::temp_directory_path() / "brask-e2e-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern holds the real path afterwards.
  // On failure dir_ stays empty, which the destructor takes as nothing to remove.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a sandbox folder: " << std::strerror(errno);
    return;
  }
  dir_ = pattern;
  std::error_code ec;
  if (fs::exists(sourceDir + "/DATA", ec)) {
    fs::copy(sourceDir + "/DATA", dir_ + "/DATA", fs::copy_options::recursive, ec);
    if (ec) ADD_FAILURE() << "cannot copy " << sourceDir << "/DATA: " << ec.message();
    // A fresh game directory: whatever a game played in the build's folder left of its own (sprite state,
    // saves, screenshots) is not carried into the sandbox.
    for (const char* written : {"TEMP", "SAVES", "SCREENS"}) {
      const fs::path folder = fs::path(dir_) / "DATA" / written;
      for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    }
  }
  for (const char* program : kPrograms) {
    const std::string path = ProgramPath(program);
    // RunProgram starts programs by their sandbox path, so one that is not built gets no link and
    // its run ends with exit code 127.
    if (!path.empty()) fs::create_symlink(path, dir_ + "/" + program, ec);
  }
}

Sandbox::~Sandbox() {
  if (dir_.empty()) return;
  if (std::getenv("BRASK_KEEP_RUNS") != nullptr) {
    std::printf("sandbox kept: %s\n", dir_.c_str());
    return;
  }
  std::error_code ec;
  // remove_all deletes the program links themselves and does not follow them, so the built
  // executables survive.
  fs::remove_all(dir_, ec);
}

Result RunProgram(const Sandbox& sandbox, const Run& run) {
  Result result;
  const int n = ++runNumber;
  const std::string stem = sandbox.Dir() + "/run" + std::to_string(n);
  result.dumpDir = stem + ".dump";
  std::error_code ec;
  fs::create_directories(result.dumpDir, ec);
  const std::string outputPath = stem + ".out";

  // The environment: the test's own, less anything that would steer the program, then the run's.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Splitting at the first equals sign keeps later ones in the value: A=b=c becomes name A with
    // value b=c.
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = entry.substr(0, eq);
    if (name.rfind("BRASK_", 0) == 0 || name == "BLASTER") continue;
    env[name] = entry.substr(eq + 1);
  }
  env["BRASK_VIDEO"] = "headless";
  env["BRASK_DUMP"] = result.dumpDir;
  env["BRASK_SEED"] = "1";
  if (run.frames > 0) env["BRASK_FRAMES"] = std::to_string(run.frames);
  if (!run.script.empty()) {
    const std::string scriptPath = stem + ".script";
    WriteText(scriptPath, run.script);
    env["BRASK_SCRIPT"] = scriptPath;
  }
  // Order decides precedence: run.env may replace the defaults set above, and run.unset comes
  // last, so it can remove even those.
  for (const auto& [name, value] : run.env) env[name] = value;
  for (const std::string& name : run.unset) env.erase(name);

  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  // The pointers refer into envText, so they are taken only once it is complete; growing the
  // vector later could move the strings. The same holds for argText and argv, and execve needs
  // both arrays to end in a null pointer.
  std::vector<char*> envp;
  for (std::string& s : envText) envp.push_back(s.data());
  envp.push_back(nullptr);

  const std::string programPath = sandbox.Path(run.program);
  std::vector<std::string> argText{programPath};
  argText.insert(argText.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  for (std::string& s : argText) argv.push_back(s.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed: " << std::strerror(errno);
    return result;
  }
  // The child leaves through _exit, which skips the test process's exit handlers and stream
  // flushing. Code 126 means the sandbox could not be entered, 127 that the program could not be
  // started.
  if (child == 0) {
    const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::close(fd);
    }
    if (::chdir(sandbox.Dir().c_str()) != 0) ::_exit(126);
    ::execve(programPath.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }

  // A guard against a program that never ends: checked every few milliseconds, it only stops a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.realSecondsLimit);
  int status = 0;
  for (;;) {
    // With WNOHANG the call returns 0 while the child is running, which leads to the deadline
    // check and a 5 ms sleep. After a kill, the blocking waitpid collects the child so that no
    // zombie remains.
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0) {
      ADD_FAILURE() << "waitpid failed: " << std::strerror(errno);
      return result;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      result.killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal, including the SIGKILL above, has no exit code, so exitCode keeps
  // its initial -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.output = ReadText(outputPath);
  if (result.killed) ADD_FAILURE() << run.program << " still ran after " << run.realSecondsLimit << " s";
  return result;
}

nlohmann::json ReadStateJson(const std::string& path) {
  if (!FileExists(path)) {
    ADD_FAILURE() << "no state file " << path;
    return nullptr;
  }
  // The final false turns parse exceptions off; bad text gives a discarded value instead, reported
  // here and returned as null.
  nlohmann::json state = nlohmann::json::parse(ReadText(path), nullptr, false);
  if (state.is_discarded()) {
    ADD_FAILURE() << path << " is not JSON";
    return nullptr;
  }
  return state;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  const std::string text = ReadText(path);
  // Converting to unsigned char gives values from 0 to 255, so a byte such as 200 compares as 200
  // even where char is signed.
  return std::vector<unsigned char>(text.begin(), text.end());
}

std::string LastLine(const std::string& output) {
  std::string text = output;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // For "a\nb\r\n" the trimmed text is "a\nb", the newline is at index 1 and the result is "b".
  // With no newline left, the whole text is the line, and empty output gives an empty string.
  const size_t start = text.find_last_of('\n');
  std::string line = start == std::string::npos ? text : text.substr(start + 1);
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace e2e
