// The normal end of brask: the harness takes its last screen and state, then the kit closes and the
// fifteen extended-memory blocks are given back in the shutdown order.
#include "platform/harness.h"
#include "platform/kit.h"
#include "state/game_state.h"
#include "shell/shell.h"

void ShutDown() {
  HarnessFinish();
  CloseKit();
  FreeGameMemory();
}
