// A started kit on the headless machine, run from a fresh scratch directory holding a DATA folder, for
// the tests of the kit's file operations.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/kit/kit_fixture.h"
#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"

class MediaKitTest : public ::testing::Test {
 protected:
  // layers, sound slots, and an optional key script
  void StartKit(int16_t layers = 4, int16_t slots = 3, const std::string& script = "") {
    std::string path;
    if (!script.empty()) {
      path = (dir / "keys.txt").string();
      std::ofstream(path) << script;
    }
    FreshHeadless(path);
    ASSERT_EQ(InitKit(layers, slots, 0), 0);
  }
  void SetUp() override {
    char name[] = "/tmp/brask-media-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    std::filesystem::create_directory(dir / "DATA");
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    StartKit();
  }
  void TearDown() override {
    CloseKit();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  // Writes a file under the scratch directory (a host path relative to it, "/" separated).
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir / relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> Read(const std::string& relative) {
    std::ifstream in(dir / relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string ErrorText() {
    std::string t = KitErrorText();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  std::filesystem::path dir;
  std::filesystem::path old;
};
