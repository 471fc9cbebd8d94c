// DOS files on the host: case-blind paths, whole-file reads, atomic writes, the one-line file failure and
// the field reader of the level files.
#include "platform/dos_file.h"

#include "platform/data_paths.h"
#include "platform/fatal.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The entry of directory dir whose name equals name without regard to case; name itself when none does.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  if (name == "." || name == "..") return name;
  struct stat st;
  const std::string exact = dir.empty() ? name : (dir == "/" ? "/" : dir + "/") + name;
  if (::stat(exact.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return name;
  std::string found = name;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string HostPath(const std::string& dosPath) {
  // result holds the host path so far: "" (the current directory), "/" or a path without a trailing "/".
  std::string result;
  size_t i = 0;
  if (!dosPath.empty() && (dosPath[0] == '/' || dosPath[0] == '\\')) {
    result = "/";
    i = 1;
  }
  while (i <= dosPath.size()) {
    size_t end = dosPath.find_first_of("\\/", i);
    if (end == std::string::npos) end = dosPath.size();
    const std::string part = dosPath.substr(i, end - i);
    if (!part.empty()) {
      const std::string matched = MatchEntry(result, part);
      result += (result.empty() || result == "/") ? matched : "/" + matched;
    }
    i = end + 1;
  }
  return result;
}

bool ReadWholeFile(const std::string& dosPath, std::vector<uint8_t>& out) {
  out.clear();
  std::FILE* f = std::fopen(ReadHostPath(dosPath).c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buffer[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    out.insert(out.end(), buffer, buffer + n);
    if (n < sizeof buffer) {
      ok = std::ferror(f) == 0;
      break;
    }
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

bool WriteFileAtomic(const std::string& dosPath, const void* data, size_t size) {
  const std::string path = WriteHostPath(dosPath);
  // The new contents go to a temporary file beside the old one and replace it only once safely on disk,
  // so an interrupted write leaves the old file as it was.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0644) == 0;
  ok = ok && WriteAll(fd, static_cast<const uint8_t*>(data), size);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    return true;
  }
  ::unlink(temp.c_str());
  return false;
}

bool WriteFileAtomic(const std::string& dosPath, const std::vector<uint8_t>& data) {
  return WriteFileAtomic(dosPath, data.data(), data.size());
}

void FileFailure(const std::string& dosPath, const std::string& problem) { FatalExit(dosPath + ": " + problem); }

// ---- The field reader ----

namespace {

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

}  // namespace

void OpenFieldFile(FieldFile& file, const std::string& dosPath) {
  file.name = dosPath;
  file.pos = 0;
  if (!ReadWholeFile(dosPath, file.data)) FileFailure(dosPath, "File not found");
}

int16_t ReadNumberField(FieldFile& file) {
  const std::vector<uint8_t>& d = file.data;
  size_t p = file.pos;
  while (p < d.size() && (IsBlank(d[p]) || IsLineEnd(d[p]))) ++p;
  if (p >= d.size()) FileFailure(file.name, "Input past end of file");
  bool negative = false;
  if (d[p] == '-') {
    negative = true;
    ++p;
  }
  int32_t value = 0;
  size_t digits = 0;
  while (p < d.size() && d[p] >= '0' && d[p] <= '9') {
    if (value <= 32768) value = value * 10 + (d[p] - '0');
    ++p;
    ++digits;
  }
  if (digits == 0) FileFailure(file.name, "Not a number");
  if (p < d.size() && !IsBlank(d[p]) && !IsLineEnd(d[p]) && d[p] != ',') FileFailure(file.name, "Not a number");
  if (negative) value = -value;
  if (value < -32768 || value > 32767) FileFailure(file.name, "Number outside 16 bits");
  // Blanks after a number and the comma that follows them belong to it.
  size_t q = p;
  while (q < d.size() && IsBlank(d[q])) ++q;
  if (q < d.size() && d[q] == ',') p = q + 1;
  file.pos = p;
  return static_cast<int16_t>(value);
}

std::string ReadTextField(FieldFile& file) {
  const std::vector<uint8_t>& d = file.data;
  size_t p = file.pos;
  while (p < d.size() && (IsBlank(d[p]) || IsLineEnd(d[p]))) ++p;
  if (p >= d.size()) FileFailure(file.name, "Input past end of file");
  const size_t start = p;
  while (p < d.size() && d[p] != ',' && !IsLineEnd(d[p])) ++p;
  size_t end = p;
  while (end > start && IsBlank(d[end - 1])) --end;
  if (p < d.size() && d[p] == ',') ++p;
  file.pos = p;
  return std::string(d.begin() + static_cast<std::ptrdiff_t>(start), d.begin() + static_cast<std::ptrdiff_t>(end));
}
