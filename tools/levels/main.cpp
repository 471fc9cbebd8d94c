// brask-levels: checks and compiles the text maps of the levels for people who make them.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/levels/level_compiler.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: brask-levels check CONTENT_LEVELS_DIR\n"
               "       brask-levels build CONTENT_LEVELS_DIR DATA_DIR\n");
  return 2;
}

}  // namespace

// The exit status is 0 on success, 1 when the compiler reports an error (its text goes to stderr),
// and 2 when the arguments fit neither command.
int main(int argc, char** argv) {
  // The program name is dropped, so args[0] is the command word and the sizes tested below count
  // it: two for check, three for build.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "check") {
    std::vector<CompiledPart> parts;
    std::string error;
    if (!CompileDirectory(args[1], parts, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    for (const CompiledPart& p : parts) {
      // The header holds the start in hundreds of world units, so a startX of 2 prints as 200.
      std::printf("%s: level %d part %d, %dx%d cells, %zu world triangles, %zu door triangles, %zu sprites, "
                  "start X %d Z %d%s\n",
                  p.source.file.c_str(), p.source.level, p.source.part, p.header.rows, p.header.cols,
                  p.worldTriangles.size(), p.doorTriangles.size(), p.sprites.size(), 100 * p.header.startX,
                  100 * p.header.startZ, p.startGiven ? "" : " (chosen)");
    }
    return 0;
  }
  if (args.size() == 3 && args[0] == "build") {
    std::string error;
    if (!CompileAllLevels(args[1], args[2], error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  return Usage();
}
