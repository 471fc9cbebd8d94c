// The entry of the launcher program.
#include "launcher/launcher.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  SetProgramArguments(argc, argv);
  InstallLauncherHooks();
  LauncherMain();
}
