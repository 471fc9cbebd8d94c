// brask-data writes the same tree, byte for byte, on every run, with the folders the programs write into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "data_tree_fixture.h"

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to root, so trees in different folders compare equal. A folder is
// entered with a trailing slash and no bytes, as in "TEMP/", so that an empty folder counts too
// and never matches a file of the same name.
std::map<std::string, std::vector<char>> Snapshot(const fs::path& root) {
  std::map<std::string, std::vector<char>> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_directory()) {
      files[rel + "/"] = {};
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    files[rel] = std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

TEST(DataTree, TwoRunsWriteIdenticalTrees) {
  const fs::path first = data_test::GeneratedRoot() / "DATA";
  ASSERT_TRUE(fs::exists(first));
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char name[] = "/tmp/brask-data-again-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  art::DataTreeOptions options;
  options.outDir = std::string(name) + "/DATA";
  options.contentDir = std::string(BRASK_SOURCE_DIR) + "/content";
  std::string error;
  ASSERT_TRUE(art::WriteDataTree(options, error)) << error;
  const auto a = Snapshot(first);
  const auto b = Snapshot(options.outDir);
  // The loop below walks only the first tree; equal counts are what rule out an extra entry in the
  // second.
  EXPECT_EQ(a.size(), b.size());
  for (const auto& [path, bytes] : a) {
    const auto it = b.find(path);
    ASSERT_NE(it, b.end()) << path << " missing from the second run";
    EXPECT_TRUE(it->second == bytes) << path << " differs between runs";
  }
  fs::remove_all(name);
}

TEST(DataTree, HoldsTheFoldersTheProgramsWriteInto) {
  const fs::path data = data_test::GeneratedRoot() / "DATA";
  for (const char* d : {"TEMP", "SAVES", "SCREENS", "LEVELS"}) EXPECT_TRUE(fs::is_directory(data / d)) << d;
}

TEST(DataTree, RefusesAnOutputItCannotWrite) {
  art::DataTreeOptions options;
  // /proc takes no new folders, even from root, so the write fails whichever user runs the test.
  options.outDir = "/proc/brask-data-cannot-be-here/DATA";
  options.contentDir = std::string(BRASK_SOURCE_DIR) + "/content";
  std::string error;
  EXPECT_FALSE(art::WriteDataTree(options, error));
  // Failing is not enough: the message has to name the output path.
  EXPECT_NE(error.find("brask-data-cannot-be-here"), std::string::npos) << error;
}

}  // namespace
