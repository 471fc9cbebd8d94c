// The machine under the kit: BRASK_VIDEO picks the backend (sdl unless it says headless), once per run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/harness_internal.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/recorder.h"
#include "platform/run_steps.h"

namespace {

const MachineBackend* backend = nullptr;
bool opened = false;

struct Pause {
  bool on = false;
  int64_t since = 0;   // the backend's time when the pause began
  int64_t total = 0;   // nanoseconds of the pauses that are over
};
Pause pause;

const MachineBackend& Backend() {
  if (backend == nullptr) {
    const char* v = std::getenv("BRASK_VIDEO");
    const std::string name = v == nullptr ? "" : v;
    backend = name == "headless" ? &kHeadlessMachine : &kSdlMachine;
  }
  return *backend;
}

}  // namespace

bool MachineOpen() {
  const char* v = std::getenv("BRASK_VIDEO");
  const std::string name = v == nullptr ? "" : v;
  if (!name.empty() && name != "sdl" && name != "headless") {
    std::fprintf(stderr, "BRASK_VIDEO=%s: the machine is sdl or headless\n", name.c_str());
    return false;
  }
  HarnessStart();
  if (opened) return true;
  opened = Backend().open();
  return opened;
}

void MachineClose() {
  if (!opened) return;
  Backend().close();
  opened = false;
}

bool MachineHeadless() { return &Backend() == &kHeadlessMachine; }
int MachineEmsPages() { return Backend().emsPages(); }
void MachineSetGraphics(bool on) {
  if (opened) Backend().setGraphics(on);
}
int64_t MachineNow() { return Backend().now() - MachinePausedTime(); }

void MachineWaitUntil(int64_t moment) {
  StepsWaitBegins();
  // The backend waits on its own clock, which goes on through a pause: a pause that begins inside the
  // wait is waited out, then the rest of the wait.
  for (;;) {
    while (pause.on && !KitQuitPending()) Backend().idleTurn();
    Backend().waitUntil(moment + MachinePausedTime());
    if (!pause.on || KitQuitPending()) break;
  }
  StepsWaitEnds();
}

void MachineSetPaused(bool paused) {
  if (paused == pause.on) return;
  const int64_t now = Backend().now();
  if (paused) {
    pause.since = now;
  } else {
    pause.total += now - pause.since;
  }
  pause.on = paused;
}

bool MachinePaused() { return pause.on; }

int64_t MachinePausedTime() { return pause.total + (pause.on ? Backend().now() - pause.since : 0); }
void MachineIdleTurn() {
  StepsWaitBegins();
  Backend().idleTurn();
  StepsWaitEnds();
}
bool MachineOpenAudio(int rate) {
  bool open = opened && Backend().openAudio(rate);
  // A replay's sound device answers as the recorded one did (a device missing then is missing now).
  if (bool recorded = open; ReplayAudio(recorded) && recorded != open) {
    if (open) Backend().closeAudio();
    open = recorded;
  }
  RecordAudio(open);
  return open;
}
void MachineCloseAudio() {
  if (opened) Backend().closeAudio();
}
void MachineLockAudio() { Backend().lockAudio(); }
void MachineUnlockAudio() { Backend().unlockAudio(); }

void MachineResetClock() {
  backend = nullptr;
  pause = Pause{};
  HeadlessResetClock();
}
