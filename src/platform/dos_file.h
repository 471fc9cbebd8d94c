// DOS files on the host: "\" paths matched without regard to case, the text-field reader of the level
// files, whole-file reads and atomic writes (a temporary file renamed over the old one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host path of a DOS path relative to the current directory; each component is matched without
// regard to case against what exists, and kept as written where nothing matches (for files to create).
std::string HostPath(const std::string& dosPath);

// Why a read failed. A file is read only when it is a regular file (a folder, a device or a pipe is
// refused at once, never waited on) and no larger than its format can hold.
enum class ReadResult { kOk, kNotFound, kNotAFile, kTooLarge, kReadFailed };
// "File not found", "Not a regular file", "File too large", "Cannot read file".
const char* ReadResultText(ReadResult result);
ReadResult ReadFileLimited(const std::string& dosPath, size_t limit, std::vector<uint8_t>& out);

// The largest file each format can hold, with room to spare.
constexpr size_t kLevelFileLimit = 4u << 20;     // a level or sprite-state text file
constexpr size_t kBsaveFileLimit = 65535 + 7;    // palette, saved game, a BSAVE picture: a 16-bit length
constexpr size_t kPictureFileLimit = 16u << 20;  // BMP, PCX
constexpr size_t kSoundFileLimit = 16u << 20;    // a WAV that converts into a 64 KB slot
constexpr size_t kAnimationFileLimit = 256u << 20;  // an FLI: up to 4000 frames of 64000 pixels and more
// Writes the whole file at once: a temporary file beside it, then renamed over the old one.
bool WriteFileAtomic(const std::string& dosPath, const void* data, size_t size);
bool WriteFileAtomic(const std::string& dosPath, const std::vector<uint8_t>& data);

// Why the last write of this program failed: the host's error number (ENOSPC, ENOENT, ...), 0 after a write
// that succeeded.
int LastWriteError();
// The reason as a lower-case phrase for messages: "no space left on the device", "no such folder", ...
std::string WriteErrorText(int error);
// The same in a few words for a line on the screen: "disk full", "folder missing", "folder read-only",
// "file too large", "write error".
std::string WriteErrorShortText(int error);

// Several files replaced as one: every new file is written beside its old one, then a note in the folder of
// the first file names them all, then each is renamed into place and the note goes. A write that fails
// leaves every old file as it was; a kill at any moment leaves the old set or, once RecoverFileWrites has
// run, the new set.
struct FileContents {
  std::string dosPath;
  std::string bytes;
};
bool WriteFilesTogether(const std::vector<FileContents>& files);
// Start-up, for a folder the programs write into: finishes a WriteFilesTogether a kill interrupted after its
// note was written (or drops one interrupted before), then removes what killed writes left there (files
// named like "name.dat.XXXXXX"). A folder that does not exist is left alone.
void RecoverFileWrites(const std::string& dosFolder);

// Tests: the disk takes this many more bytes, then every write fails as on a full disk (-1: no limit).
void SetDiskSpaceForTests(int64_t bytes);

// File failures that no kit code reports end the program through the fatal path with one line naming the
// file and the problem ("DATA\mainpal.dat: File not found").
[[noreturn]] void FileFailure(const std::string& dosPath, const std::string& problem);

// A text file read field by field (the level files and the temporary sprite files).
struct FieldFile {
  std::string name;            // the DOS path, for messages
  std::vector<uint8_t> data;
  size_t pos = 0;
};
// "File not found" through FileFailure when the file does not exist.
void OpenFieldFile(FieldFile& file, const std::string& dosPath);
// A decimal integer with an optional leading "-" in -32768..32767; blanks, CR, LF before it are skipped and
// a blank, comma or line end ends it (a comma that ends it is taken). Failures: "Input past end of file",
// "Not a number", "Number outside 16 bits".
int16_t ReadNumberField(FieldFile& file);
// From the first non-blank character to a comma or line end, trimmed at both ends.
std::string ReadTextField(FieldFile& file);
