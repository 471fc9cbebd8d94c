// What brask hands to the platform before it starts: the writers of the state and screen dumps of the
// harness.
#include "media/media.h"
#include "platform/harness.h"
#include "shell/shell.h"

namespace {

std::string WriteState() { return GameStateJson(); }

}  // namespace

void InstallShellHooks() {
  SetHarnessStateWriter(WriteState);
  SetHarnessStateValues(GameStateValues);
  SetHarnessScreenWriter(WriteScreenBmp);
}
