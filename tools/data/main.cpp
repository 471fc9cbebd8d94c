// brask-data OUTDIR [--sheet DIR] [--content DIR]: writes the game's DATA tree into OUTDIR.
#include <cstdio>
#include <string>

#include "tools/data/data_tree.h"

#ifndef BRASK_CONTENT_DIR
#define BRASK_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  art::DataTreeOptions options;
  options.contentDir = BRASK_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--sheet" || arg == "--content") && i + 1 < argc) {
      (arg == "--sheet" ? options.sheetDir : options.contentDir) = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.outDir.empty()) {
      options.outDir = arg;
    } else {
      std::fprintf(stderr, "usage: brask-data OUTDIR [--sheet DIR] [--content DIR]\n");
      return 2;
    }
  }
  if (options.outDir.empty()) {
    std::fprintf(stderr, "usage: brask-data OUTDIR [--sheet DIR] [--content DIR]\n");
    return 2;
  }
  std::string error;
  if (!art::WriteDataTree(options, error)) {
    std::fprintf(stderr, "brask-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
