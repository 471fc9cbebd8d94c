// The program as DOS sees it: the command-line tail, the environment and starting another program.
#include "platform/program.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dos_file.h"
#include "platform/host_dirs.h"
#include "platform/host_options.h"

namespace {

std::vector<std::string> arguments;

}  // namespace

void SetProgramArguments(int argc, char** argv) {
  arguments.clear();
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
  // The programs sit side by side: in the game directory, or (installed) in their own folder.
  std::string path = "./" + HostPath(name);
  if (::access(path.c_str(), X_OK) != 0) path = ProgramDir() + "/" + name;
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
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
}
