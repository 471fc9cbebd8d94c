// One generated DATA tree for the whole test program, and a headless kit started in the folder above it,
// so that the programs' own DOS paths ("DATA\...") open the generated files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "tools/data/data_tree.h"

namespace data_test {

// Removes the generated tree when the test program ends.
struct RemoveAtExit {
  std::filesystem::path path;
  ~RemoveAtExit() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Generates the tree once; returns the folder that holds DATA.
inline const std::filesystem::path& GeneratedRoot() {
  static RemoveAtExit cleanup;
  static const std::filesystem::path root = [] {
    char name[] = "/tmp/brask-data-XXXXXX";
    if (!mkdtemp(name)) return std::filesystem::path();
    cleanup.path = name;
    art::DataTreeOptions options;
    options.outDir = std::string(name) + "/DATA";
    options.contentDir = std::string(BRASK_SOURCE_DIR) + "/content";
    std::string error;
    if (!art::WriteDataTree(options, error)) {
      ADD_FAILURE() << error;
      return std::filesystem::path();
    }
    return std::filesystem::path(name);
  }();
  return root;
}

class GeneratedTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(GeneratedRoot().empty());
    old = std::filesystem::current_path();
    std::filesystem::current_path(GeneratedRoot());
    CloseKit();
    setenv("BRASK_VIDEO", "headless", 1);
    unsetenv("BRASK_SCRIPT");
    unsetenv("BRASK_EMS");
    unsetenv("BRASK_EMS_PAGES");
    HarnessReset();
    ASSERT_EQ(InitKit(13, 31, 0), 0);
  }
  void TearDown() override {
    CloseKit();
    std::filesystem::current_path(old);
  }
  std::filesystem::path old;
};

}  // namespace data_test
