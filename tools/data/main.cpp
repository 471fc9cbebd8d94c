// brask-data OUTDIR [--sheet DIR] [--content DIR]: writes the game's DATA tree into OUTDIR;
// brask-data --icon FILE.png [SIZE]: draws the desktop icon.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/data/data_tree.h"
#include "tools/data/icon.h"

#ifndef BRASK_CONTENT_DIR
// A build that sets no path looks for the content relative to the current directory.
#define BRASK_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  // The icon mode is recognised by the first argument alone, and the parsing below is then not
  // reached.
  if (argc >= 3 && std::string(argv[1]) == "--icon") {
    const int size = argc >= 4 ? std::atoi(argv[3]) : 64;
    // atoi gives 0 for text that is no number, which this range turns away. DrawIcon divides by
    // size / 8, so sizes under 8 must not get through.
    if (size < 16 || size > 512) {
      std::fprintf(stderr, "brask-data: the icon is 16 to 512 pixels\n");
      return 2;
    }
    if (!art::WriteIconPng(argv[2], size)) {
      std::fprintf(stderr, "brask-data: %s: cannot write the icon\n", argv[2]);
      return 1;
    }
    return 0;
  }
  art::DataTreeOptions options;
  options.contentDir = BRASK_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option at the end without a value, an unknown option and a second OUTDIR all fall through
    // to the usage text.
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
