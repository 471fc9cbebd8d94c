// The entry of the launcher program.
#include "launcher/launcher.h"
#include "platform/host_options.h"
#include "platform/program.h"

// Runs the launcher after host options, program arguments and hooks are set up, in that order; if
// LauncherMain returns, the exit status is 0.
int main(int argc, char** argv) {
  TakeHostOptions(argc, argv, "launcher: the intro, title menu and credits of brask; starts the game");
  SetProgramArguments(argc, argv);
  InstallLauncherHooks();
  LauncherMain();
}
