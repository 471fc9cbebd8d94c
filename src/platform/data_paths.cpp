// DATA\SAVES, DATA\TEMP and DATA\SCREENS under the XDG data directory when the game directory is read-only.
#include "platform/data_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "platform/dos_file.h"
#include "platform/host_dirs.h"

namespace {

constexpr const char* kWrittenFolders[] = {"DATA\\SAVES\\", "DATA\\TEMP\\", "DATA\\SCREENS\\"};

int readOnly = -1;   // -1 until looked at

bool Written(const std::string& dosPath) {
  std::string p;
  for (char c : dosPath) p += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (p.rfind(".\\", 0) == 0) p.erase(0, 2);
  for (const char* folder : kWrittenFolders) {
    if (p.rfind(folder, 0) == 0) return true;
  }
  return false;
}

std::string Redirected(const std::string& dosPath) { return HostPath(DataHomeDir() + "/" + dosPath); }

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Writable for this process, and meant to be written: a folder without any write permission (a tree
// installed read-only, chmod a-w) counts as read-only even for root, whom access() lets through.
bool Writable(const std::string& path) {
  struct stat st;
  return ::access(path.c_str(), W_OK) == 0 && ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
}

}  // namespace

bool GameDirectoryReadOnly() {
  if (readOnly < 0) {
    // The folders are those of the tree as brask-data writes it; a tree without them counts as writable
    // where DATA itself is.
    bool writable = true;
    for (const char* folder : {"DATA\\SAVES", "DATA\\TEMP", "DATA\\SCREENS"}) {
      const std::string path = HostPath(folder);
      const std::string probe = Exists(path) ? path : HostPath("DATA");
      if (Exists(probe) && !Writable(probe)) writable = false;
    }
    readOnly = writable ? 0 : 1;
  }
  return readOnly == 1;
}

std::string WrittenFilesRoot() { return GameDirectoryReadOnly() ? DataHomeDir() : std::string("."); }

std::string ReadHostPath(const std::string& dosPath) {
  if (!Written(dosPath) || !GameDirectoryReadOnly()) return HostPath(dosPath);
  const std::string redirected = Redirected(dosPath);
  return Exists(redirected) ? redirected : HostPath(dosPath);
}

std::string WriteHostPath(const std::string& dosPath) {
  if (!Written(dosPath) || !GameDirectoryReadOnly()) return HostPath(dosPath);
  const std::string path = Redirected(dosPath);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) MakeFolders(path.substr(0, slash));
  return path;
}

void ResetDataPaths() { readOnly = -1; }
