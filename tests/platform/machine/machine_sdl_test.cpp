// The sdl machine under a real display (skipped where there is none): the window comes with InitVideo,
// shows layer 0, and goes with CloseKit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

namespace {

TEST(MachineSdl, OpensTheWindowUnderADisplay) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
  unsetenv("BRASK_VIDEO");
  unsetenv("BRASK_SCRIPT");
  HarnessReset();
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  EXPECT_FALSE(MachineHeadless());
  EXPECT_FALSE(SdlScreenShown());  // no window before the screen mode is set
  ASSERT_EQ(InitVideo(), 0);
  EXPECT_TRUE(SdlScreenShown());
  EXPECT_FALSE(MachinePresentPath().empty());
  std::printf("presentation: %s\n", MachinePresentPath().c_str());
  uint8_t palette[768] = {};
  for (int i = 0; i < 256; ++i) palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i / 4);
  SetPalette(palette);
  FillBox(0, 10, 10, 100, 100, 200);
  const int64_t start = MachineNow();
  MachineWaitUntil(start + 50 * kNsPerMs);  // presents, then sleeps in real time
  EXPECT_GE(MachineNow(), start + 50 * kNsPerMs);
  MachineIdleTurn();
  // The mixer's device (SDL's silent driver here, so that the test needs no sound card).
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(MachineOpenAudio(22050));
  MachineLockAudio();
  MachineUnlockAudio();
  MachineCloseAudio();
  unsetenv("SDL_AUDIODRIVER");
  CloseKit();
  EXPECT_FALSE(SdlScreenShown());
  HarnessReset();
}

TEST(MachineSdl, TheWindowOpensWhereTheProgramBeforeLeftIt) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
  unsetenv("BRASK_VIDEO");
  unsetenv("BRASK_SCRIPT");
  HarnessReset();
  // What the launcher hands the game: place, size, not full screen; read back as the window is put away.
  setenv("BRASK_WINDOW", "40,60,800,600,0", 1);
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  ASSERT_EQ(InitVideo(), 0);
  MachineWaitUntil(MachineNow() + 20 * kNsPerMs);
  CloseKit();
  unsetenv("BRASK_WINDOW");
  // A window manager may move a window by its frame; the size and the state are ours.
  const std::string placement = MachineWindowPlacement();
  EXPECT_EQ(placement.substr(placement.find(',', placement.find(',') + 1)), ",800,600,0") << placement;
  HarnessReset();
}

}  // namespace
