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
#include <cstring>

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

// What a test leaves of the disk (-1: as much as the host has), and why the last write failed.
int64_t diskSpace = -1;
int lastWriteError = 0;

bool Fail(int error) {
  lastWriteError = error;
  return false;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  size_t allowed = size;
  if (diskSpace >= 0 && static_cast<uint64_t>(diskSpace) < size) allowed = static_cast<size_t>(diskSpace);
  size_t left = allowed;
  while (left > 0) {
    const ssize_t n = ::write(fd, bytes, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  if (diskSpace >= 0) diskSpace -= static_cast<int64_t>(allowed);
  return allowed == size || Fail(ENOSPC);
}

std::string FolderOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : hostPath.substr(0, slash));
}

void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// The new contents in a temporary file beside hostPath ("name.XXXXXX"), safely on disk; its name in temp.
bool WriteBeside(const std::string& hostPath, const void* data, size_t size, std::string& temp) {
  temp = hostPath + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(errno);
  bool ok = ::fchmod(fd, 0644) == 0 || Fail(errno);
  ok = ok && WriteAll(fd, static_cast<const uint8_t*>(data), size);
  ok = ok && (::fsync(fd) == 0 || Fail(errno));
  ok = (::close(fd) == 0 || Fail(errno)) && ok;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool RenameInto(const std::string& temp, const std::string& hostPath) {
  if (::rename(temp.c_str(), hostPath.c_str()) != 0) return Fail(errno);
  return true;
}

// The note of a commit in progress, in the folder of its first file.
constexpr const char* kCommitNote = "files.pending";

// A temporary name of ours for final: final, a dot and the six characters mkstemp put there.
bool TemporaryOf(const std::string& temp, const std::string& final) {
  if (temp.size() != final.size() + 7 || temp.compare(0, final.size(), final) != 0 || temp[final.size()] != '.') {
    return false;
  }
  for (size_t i = final.size() + 1; i < temp.size(); ++i) {
    const char c = temp[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// What a killed write leaves: "name.dat.XXXXXX", "name.bmp.XXXXXX", "files.pending.XXXXXX".
bool Leftover(const std::string& name) {
  if (name.size() < 8) return false;
  const std::string final = name.substr(0, name.size() - 7);
  const size_t dot = final.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = final.substr(dot);
  if (strcasecmp(ext.c_str(), ".dat") != 0 && strcasecmp(ext.c_str(), ".bmp") != 0 && ext != ".pending") {
    return false;
  }
  return TemporaryOf(name, final);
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

const char* ReadResultText(ReadResult result) {
  switch (result) {
    case ReadResult::kOk: return "";
    case ReadResult::kNotFound: return "File not found";
    case ReadResult::kNotAFile: return "Not a regular file";
    case ReadResult::kTooLarge: return "File too large";
    case ReadResult::kReadFailed: return "Cannot read file";
  }
  return "Cannot read file";
}

ReadResult ReadFileLimited(const std::string& dosPath, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  // Opened without blocking, so a pipe with no writer or a device answers at once; only then asked what
  // it is, so what is checked is what is read.
  const int fd = ::open(ReadHostPath(dosPath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::kNotFound : ReadResult::kReadFailed;
  struct stat st;
  ReadResult result = ReadResult::kOk;
  if (::fstat(fd, &st) != 0) {
    result = ReadResult::kReadFailed;
  } else if (!S_ISREG(st.st_mode)) {
    result = ReadResult::kNotAFile;
  } else if (static_cast<uint64_t>(st.st_size) > limit) {
    result = ReadResult::kTooLarge;
  } else {
    // Read to the end, however the file changes meanwhile, but never past its limit.
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = ReadResult::kReadFailed;
        break;
      }
      if (n == 0) break;
      if (out.size() + static_cast<size_t>(n) > limit) {
        result = ReadResult::kTooLarge;
        break;
      }
      out.insert(out.end(), buffer, buffer + n);
    }
  }
  ::close(fd);
  if (result != ReadResult::kOk) out.clear();
  return result;
}

bool WriteFileAtomic(const std::string& dosPath, const void* data, size_t size) {
  const std::string path = WriteHostPath(dosPath);
  // The new contents go to a temporary file beside the old one and replace it only once safely on disk,
  // so an interrupted write leaves the old file as it was.
  std::string temp;
  if (!WriteBeside(path, data, size, temp)) return false;
  if (!RenameInto(temp, path)) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  lastWriteError = 0;
  return true;
}

bool WriteFileAtomic(const std::string& dosPath, const std::vector<uint8_t>& data) {
  return WriteFileAtomic(dosPath, data.data(), data.size());
}

int LastWriteError() { return lastWriteError; }

std::string WriteErrorText(int error) {
  switch (error) {
    case 0: return "no error";
    case ENOSPC: return "no space left on the device";
    case EDQUOT: return "disk quota exceeded";
    case ENOENT:
    case ENOTDIR: return "no such folder";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "read-only file system";
    case EFBIG: return "file too large";
    case EISDIR: return "a folder has that name";
    case EIO: return "input/output error";
    default: break;
  }
  std::string text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

std::string WriteErrorShortText(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "disk full";
    case ENOENT:
    case ENOTDIR: return "folder missing";
    case EACCES:
    case EPERM:
    case EROFS: return "folder read-only";
    case EFBIG: return "file too large";
    default: return "write error";
  }
}

bool WriteFilesTogether(const std::vector<FileContents>& files) {
  if (files.empty()) return true;
  std::vector<std::string> finals, temps;
  auto dropTemps = [&temps] {
    for (const std::string& t : temps) ::unlink(t.c_str());
  };
  // 1. Every new file beside its old one; a failure here has changed nothing.
  for (const FileContents& f : files) {
    finals.push_back(WriteHostPath(f.dosPath));
    std::string temp;
    if (!WriteBeside(finals.back(), f.bytes.data(), f.bytes.size(), temp)) {
      dropTemps();
      return false;
    }
    temps.push_back(temp);
  }
  // 2. The note: once it is on disk the new set is decided, and a start-up after a kill finishes it.
  std::string note;
  for (size_t i = 0; i < files.size(); ++i) note += temps[i] + "\t" + finals[i] + "\n";
  const std::string folder = FolderOf(finals[0]);
  const std::string notePath = folder + "/" + kCommitNote;
  std::string noteTemp;
  if (!WriteBeside(notePath, note.data(), note.size(), noteTemp)) {
    dropTemps();
    return false;
  }
  if (!RenameInto(noteTemp, notePath)) {
    ::unlink(noteTemp.c_str());
    dropTemps();
    return false;
  }
  SyncFolder(folder);
  // 3. Each file into place, then the note goes. A rename that fails here is retried at the next start-up.
  bool ok = true;
  for (size_t i = 0; i < files.size(); ++i) ok = RenameInto(temps[i], finals[i]) && ok;
  for (size_t i = 0; i < files.size(); ++i) {
    if (FolderOf(finals[i]) != folder) SyncFolder(FolderOf(finals[i]));
  }
  SyncFolder(folder);
  if (!ok) return false;
  ::unlink(notePath.c_str());
  SyncFolder(folder);
  lastWriteError = 0;
  return true;
}

void RecoverFileWrites(const std::string& dosFolder) {
  const std::string folder = WriteHostPath(dosFolder);
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  ::closedir(d);
  // A note means every new file was on disk: those not yet renamed are renamed now.
  const std::string notePath = folder + "/" + kCommitNote;
  std::vector<uint8_t> note;
  if (ReadFileLimited(notePath, 1u << 16, note) == ReadResult::kOk) {
    size_t start = 0;
    while (start < note.size()) {
      size_t end = start;
      while (end < note.size() && note[end] != '\n') ++end;
      const std::string line(note.begin() + static_cast<std::ptrdiff_t>(start),
                             note.begin() + static_cast<std::ptrdiff_t>(end));
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) {
        const std::string temp = line.substr(0, tab), final = line.substr(tab + 1);
        struct stat st;
        if (TemporaryOf(temp, final) && ::stat(temp.c_str(), &st) == 0) ::rename(temp.c_str(), final.c_str());
      }
      start = end + 1;
    }
    SyncFolder(folder);
    ::unlink(notePath.c_str());
  }
  // Whatever killed writes left beside their files.
  d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* e = ::readdir(d)) {
    if (Leftover(e->d_name)) leftovers.push_back(folder + "/" + e->d_name);
  }
  ::closedir(d);
  for (const std::string& name : leftovers) ::unlink(name.c_str());
  SyncFolder(folder);
}

void SetDiskSpaceForTests(int64_t bytes) { diskSpace = bytes; }

void FileFailure(const std::string& dosPath, const std::string& problem) { FatalExit(dosPath + ": " + problem); }

// ---- The field reader ----

namespace {

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

}  // namespace

void OpenFieldFile(FieldFile& file, const std::string& dosPath) {
  file.name = dosPath;
  file.pos = 0;
  const ReadResult read = ReadFileLimited(dosPath, kLevelFileLimit, file.data);
  if (read != ReadResult::kOk) FileFailure(dosPath, ReadResultText(read));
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
