// The entry of brask and brask-rtc: the same game, paced by the interval timer or by the real-time clock.
#include "platform/program.h"
#include "shell/shell.h"

#ifndef BRASK_RTC_TIMER
#define BRASK_RTC_TIMER 0
#endif

int main(int argc, char** argv) {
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
