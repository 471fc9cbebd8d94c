// What brask-media's commands share: host files as named on the command line, the one-line failure, the
// kit's texts of the readers' verdicts, file extensions.
#include "media_tool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/kit.h"

// Moves whole files between disk and memory in binary, and words the failures. The file functions
// report trouble by returning false; the commands then pass the name and a reason to Fail, whose 1
// becomes the exit code.
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // Closing writes out what is still buffered, so a full disk may show only now; fail() must be
  // asked afterwards.
  out.close();
  return !out.fail();
}

int Fail(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
  return 1;
}

std::string KitMessage(int16_t errorIndex) {
  // The kit gives the text of its current error only, so the index is set for a moment and the
  // former error put back.
  const KitError before = KitLastError();
  SetKitError(static_cast<KitError>(errorIndex));
  std::string text = KitErrorText();
  SetKitError(before);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

