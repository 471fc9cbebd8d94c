// A headless run for the machine's tests: the BRASK_ variables set per test, the script in a temporary
// file, and every key event the script sends recorded with the virtual moment it came at.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/harness_internal.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

struct KeyRecord {
  int64_t at;
  int code;
  bool down;
  bool operator==(const KeyRecord&) const = default;
};

inline std::vector<KeyRecord> recordedKeys;

inline void RecordKey(int code, bool down) { recordedKeys.push_back({MachineNow(), code, down}); }

class HeadlessRun : public testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"BRASK_VIDEO", "BRASK_SCRIPT",    "BRASK_FRAMES",
                                               "BRASK_DUMP",  "BRASK_AUDIO",     "BRASK_EMS",
                                               "BRASK_EMS_PAGES", "BRASK_LIMIT_S", "BRASK_CLOCK",
                                               "BRASK_SEED"};

  void SetUp() override {
    for (const char* v : kVariables) unsetenv(v);
    setenv("BRASK_VIDEO", "headless", 1);
    dir_ = std::filesystem::temp_directory_path() /
           ("brask-machine-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Restart();
  }

  void TearDown() override {
    MachineClose();
    for (const char* v : kVariables) unsetenv(v);
    SetHarnessKeySink(nullptr);
    HarnessReset();
    std::filesystem::remove_all(dir_);
  }

  // Forgets the harness and the clock; the variables are read again.
  void Restart() {
    HarnessReset();
    recordedKeys.clear();
    SetHarnessKeySink(RecordKey);
  }

  void Script(const std::string& text) {
    const std::string path = (dir_ / "s.txt").string();
    std::ofstream(path) << text;
    setenv("BRASK_SCRIPT", path.c_str(), 1);
    Restart();
  }

  std::filesystem::path dir_;
};

constexpr int64_t Ms(int64_t ms) { return ms * kNsPerMs; }
// The moment of frame tick n at 30 frames a second.
constexpr int64_t Tick(int64_t n) { return n * kNsPerSecond / 30; }
