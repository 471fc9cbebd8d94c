// The entry of brask and brask-rtc: the same game, paced by the interval timer or by the real-time clock.
#include "platform/host_options.h"
#include "platform/program.h"
#include "shell/shell.h"

#ifndef BRASK_RTC_TIMER
#define BRASK_RTC_TIMER 0
#endif

int main(int argc, char** argv) {
  TakeHostOptions(argc, argv, BRASK_RTC_TIMER != 0 ? "brask-rtc: the game, paced by the real-time clock"
                                                   : "brask: a first-person 3D action game");
  SetProgramArguments(argc, argv);
  InstallShellHooks();
  InstallGameHooks();
  const std::vector<StateAssignment> startingState = ReadStartingState();
  StartUp(BRASK_RTC_TIMER != 0);
  ApplyStartingState(startingState);
  RunFrameLoop();
  ShutDown();
  return 0;
}
