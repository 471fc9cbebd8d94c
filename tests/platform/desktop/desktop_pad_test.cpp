// The pad map through SDL's own game controller events: a virtual controller (SDL makes it up; this
// machine has no pad) under the sdl machine with SDL's dummy video driver, its controls arriving as the
// scan codes of the default map, as keys of the keyboard would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_pad_virtual.h"
#include "platform/settings.h"

namespace {

constexpr int16_t kUp = 72, kDown = 80, kLeft = 75, kCtrl = 29, kEnter = 28, kTab = 15, kRShift = 54;

void Settle() {
  for (int i = 0; i < 5; ++i) MachineIdleTurn();
}

bool Held(int16_t code) { return KeyDown(code) != 0; }

TEST(PadMap, AVirtualControllerWalksFiresAndUsesThroughTheDefaultMap) {
  unsetenv("BRASK_VIDEO");
  unsetenv("BRASK_SCRIPT");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  HarnessReset();
  SetSettings(DefaultSettings());
  ASSERT_EQ(InitKit(1, 0, 0), 0);
  InstallKeyboard();
  if (!VirtualPadAttach()) {
    CloseKit();
    GTEST_SKIP() << "SDL offers no virtual controller here";
  }
  Settle();
  // The left stick pushed forward past half its travel walks; back to the middle stops.
  VirtualPadAxis("lefty", -30000);
  Settle();
  EXPECT_TRUE(Held(kUp));
  VirtualPadAxis("lefty", -10000);  // inside the dead half: let go
  Settle();
  EXPECT_FALSE(Held(kUp));
  VirtualPadAxis("lefty", 32767);
  VirtualPadAxis("leftx", -32768);
  Settle();
  EXPECT_TRUE(Held(kDown));
  EXPECT_TRUE(Held(kLeft));
  VirtualPadAxis("lefty", 0);
  VirtualPadAxis("leftx", 0);
  // A trigger fires; the pad's up and the stick together hold Up once and let go with the last of them.
  VirtualPadAxis("righttrigger", 32767);
  VirtualPadButton("dpup", true);
  VirtualPadAxis("lefty", -32768);
  Settle();
  EXPECT_TRUE(Held(kCtrl));
  EXPECT_TRUE(Held(kUp));
  VirtualPadButton("dpup", false);
  Settle();
  EXPECT_TRUE(Held(kUp));
  VirtualPadAxis("lefty", 0);
  Settle();
  EXPECT_FALSE(Held(kUp));
  // Buttons: A uses, B runs, Back is the map.
  for (const auto& [button, code] : {std::pair{"a", kEnter}, std::pair{"b", kRShift}, std::pair{"back", kTab}}) {
    VirtualPadButton(button, true);
    Settle();
    EXPECT_TRUE(Held(code)) << button;
    VirtualPadButton(button, false);
    Settle();
    EXPECT_FALSE(Held(code)) << button;
  }
  // The settings' pad map decides: A remapped to Ctrl fires instead.
  HostSettings s = DefaultSettings();
  s.pad[0] = kCtrl;
  SetSettings(s);
  VirtualPadAxis("righttrigger", 0);
  VirtualPadButton("a", true);
  Settle();
  EXPECT_TRUE(Held(kCtrl));
  EXPECT_FALSE(Held(kEnter));
  VirtualPadButton("a", false);
  VirtualPadDetach();
  CloseKit();
  SetSettings(DefaultSettings());
  unsetenv("SDL_VIDEODRIVER");
  HarnessReset();
}

}  // namespace
