// The launcher in this process: a headless kit with its five layers and three slots, started in the game
// directory so that PrepareCredits finds the DATA tree, with an optional key script.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"
#include "launcher/launcher.h"
#include "platform/harness_internal.h"
#include "platform/kit.h"

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
    ASSERT_EQ(::chdir(e2e::GameDir().c_str()), 0);
    Start("");
  }
  void TearDown() override { CloseKit(); }

  // The kit afresh (clock at zero) with a key script, the credits prepared as the launcher does.
  void Start(const std::string& script) {
    CloseKit();
    setenv("BRASK_VIDEO", "headless", 1);
    unsetenv("BRASK_FRAMES");
    unsetenv("BRASK_DUMP");
    if (script.empty()) {
      unsetenv("BRASK_SCRIPT");
    } else {
      // One script a process: ctest runs the tests of one program side by side.
      const std::string path = ::testing::TempDir() + "launcher_script_" + std::to_string(::getpid()) + ".txt";
      std::ofstream(path) << script;
      setenv("BRASK_SCRIPT", path.c_str(), 1);
    }
    HarnessReset();
    launcher = LauncherState{};
    CreateLauncherArrays();
    ASSERT_EQ(InitKit(5, 3, 0), 0);
    InstallKeyboard();
    ASSERT_EQ(InitVideo(), 0);
    PrepareCredits();
  }
};

inline uint8_t Pixel(int16_t layer, int x, int y) { return LayerPixels(layer)[y * kLayerWidth + x]; }
