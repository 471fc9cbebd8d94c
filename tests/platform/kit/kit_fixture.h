// A started kit on the headless machine for each test, with its clock at zero, and small block helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"

// Starts the headless machine afresh: no script unless one is given, the environment read again.
inline void FreshHeadless(const std::string& script = "") {
  CloseKit();
  setenv("BRASK_VIDEO", "headless", 1);
  unsetenv("BRASK_EMS");
  unsetenv("BRASK_EMS_PAGES");
  if (script.empty()) {
    unsetenv("BRASK_SCRIPT");
  } else {
    setenv("BRASK_SCRIPT", script.c_str(), 1);
  }
  HarnessReset();
}

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshHeadless();
    ASSERT_EQ(InitKit(6, 2, 0), 0);
  }
  void TearDown() override { CloseKit(); }
};

// A block buffer of the given size with its pixels in reading order.
inline std::vector<uint8_t> MakeBlock(int width, int height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> b(4 + static_cast<size_t>(width * height), 0);
  b[0] = static_cast<uint8_t>(width * 8);
  b[1] = static_cast<uint8_t>((width * 8) >> 8);
  b[2] = static_cast<uint8_t>(height);
  b[3] = static_cast<uint8_t>(height >> 8);
  for (size_t i = 0; i < pixels.size() && i + 4 < b.size(); ++i) b[i + 4] = pixels[i];
  return b;
}

inline uint8_t Px(int16_t layer, int x, int y) { return LayerPixels(layer)[y * kLayerWidth + x]; }
