// Fuzz target: the level compiler's reading of a part's text map, and building and checking what it read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/levels/level_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = "content/levels/level1_1.txt";
  PartSource source;
  std::string error;
  bool ok = ParsePart(file, text, 1, 1, source, error);
  if (ok) {
    CompiledPart part;
    ok = BuildPart(source, part, error);
  }
  // A refusal names the file, line and column.
  if (!ok && error.rfind(file + ":", 0) != 0) std::abort();
  return 0;
}
