// Writes the whole DATA tree: palette, pictures, sprite sheets, weapons, sounds, animations and levels.
#pragma once

#include <string>

namespace art {

struct DataTreeOptions {
  std::string outDir;      // host directory that becomes DATA
  std::string sheetDir;    // contact sheets go here when not empty
  std::string contentDir;  // the sources (level maps)
};

// false with a one-line reason when a file cannot be written or the content does not build.
bool WriteDataTree(const DataTreeOptions& options, std::string& error);

}  // namespace art
