// The program as DOS sees it: the command-line tail, the environment and starting another program.
#include "platform/program.h"

#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/dos_file.h"
#include "platform/host_dirs.h"
#include "platform/host_options.h"
#include "platform/machine.h"
#include "platform/recorder.h"

namespace {

std::vector<std::string> arguments;
// The folder of argv[0], beside which the programs lie as the player laid them out; empty when the program
// was found on the PATH (an installed game), where the folder of the program file itself is used.
std::string startedFrom;

}  // namespace

void SetProgramArguments(int argc, char** argv) {
  // A file-size limit of the host makes a write fail with its reason, as a full disk does, instead of
  // ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  arguments.clear();
  startedFrom.clear();
  if (argc > 0 && argv[0] != nullptr) {
    const std::string self = argv[0];
    const size_t slash = self.rfind('/');
    if (slash != std::string::npos) startedFrom = slash == 0 ? "/" : self.substr(0, slash);
  }
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
}

std::string CommandLineTail() {
  std::string tail;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  return tail;
}

std::string Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

void StartProgram(const std::string& program, const std::string& tail) {
  std::string name = program;
  if (name.size() > 4) {
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".exe" || ext == ".com") name.resize(name.size() - 4);
  }
  // A recording goes on in the program started; a replay checks that its recording started the same, and the
  // program started plays the script's next part.
  const std::string command = program + (tail.empty() ? "" : " ") + tail;
  ReplayExec(command);
  RecordExec(command);
  if (ReplayExpectsExec()) {
    ::setenv("BRASK_SCRIPT_PART", std::to_string(HarnessScriptPart() + 1).c_str(), 1);
  }
  // The harness's BRASK_EXEC: the start is written down instead of performed, and the program ends.
  if (const char* record = std::getenv("BRASK_EXEC"); record != nullptr && *record != '\0') {
    std::ofstream out(record, std::ios::binary | std::ios::trunc);
    out << program << (tail.empty() ? "" : " ") << tail << "\n";
    out.close();
    std::exit(out ? 0 : 1);
  }
  // The programs sit side by side: in the game directory, beside this program as it was started (a link
  // to it included), or, found on the PATH, in the folder of the program file itself.
  std::string path = "./" + HostPath(name);
  if (::access(path.c_str(), X_OK) != 0) {
    const std::string folder = startedFrom.empty() ? ProgramDir() : startedFrom;
    path = (folder == "/" ? "" : folder) + "/" + name;
  }
  std::vector<std::string> words{path};
  const std::vector<std::string>& host = HostOptionWords();
  words.insert(words.end(), host.begin(), host.end());
  size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && tail[i] == ' ') ++i;
    const size_t start = i;
    while (i < tail.size() && tail[i] != ' ') ++i;
    if (i > start) words.push_back(tail.substr(start, i - start));
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The next program opens its window where ours was, at its size and full-screen state.
  const std::string placement = MachineWindowPlacement();
  if (!placement.empty()) ::setenv("BRASK_WINDOW", placement.c_str(), 1);
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
}

std::string UpperCaseTail(const std::string& tail) {
  size_t start = 0;
  while (start < tail.size() && tail[start] == ' ') ++start;
  std::string text;
  for (size_t i = start; i < tail.size(); ++i) {
    const char c = tail[i];
    text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return text;
}
