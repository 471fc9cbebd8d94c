// Host folders: the program's own, the XDG ones, and the game directory for programs started elsewhere.
#include "platform/host_dirs.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>


namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string XdgDir(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  // The XDG rules: a relative value is to be ignored.
  if (v != nullptr && v[0] == '/') return std::string(v) + "/brask";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home != '\0' ? home : ".") + "/" + fallback + "/brask";
}

bool HoldsData(const std::string& dir) {
  for (const char* name : {"/DATA", "/data", "/Data"}) {
    if (IsFolder(dir + name)) return true;
  }
  return false;
}

}  // namespace

std::string ProgramDir() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string ConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }
std::string DataHomeDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return IsFolder(path);
}

bool EnterGameDirectory() {
  if (HoldsData(".")) return true;
  const std::string program = ProgramDir();
  // The installed layout of cmake/install.cmake: programs in lib/games/brask, DATA in share/games/brask.
  for (const std::string& dir : {program, program + "/../../../share/games/brask"}) {
    if (HoldsData(dir) && ::chdir(dir.c_str()) == 0) return true;
  }
  return false;
}
