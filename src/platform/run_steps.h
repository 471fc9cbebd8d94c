// Where a run is, in the terms a recording keeps: the frame (0 before the first pass of the loop) and the
// step within it (0 at its start, then one for each wait: a retrace, a turn of a key wait, the frame's tick).
// A key that changes inside a wait belongs to that wait's step, so a replay hands it over in the same wait.
#pragma once

#include <cstdint>

#include "platform/harness_internal.h"

struct RunPoint {
  int64_t frame = 0;
  int64_t step = 0;
  auto operator<=>(const RunPoint&) const = default;
};

// The step now; inside FrameReady's own wait, the step of the tick it waits for (what arrives there is
// first read after the tick).
RunPoint CurrentRunPoint();
// The harness began a pass of the loop.
void StepsFrameBegins(int64_t frame);
// A wait begins (MachineWaitUntil, MachineIdleTurn): a new step. At its end the script's events of the step
// are run (a key wait has looked at what is left in the script by then, as it does for timed events).
void StepsWaitBegins();
void StepsWaitEnds();
// FrameReady waits for its tick (its waits are no steps of their own) / gives its tick (a step).
void StepsTickWait(bool waiting);
void StepsTickTaken();
// An f<N>.<W> event of the script, run when the run reaches its step (or passes it).
void StepsAddEvent(const ScriptEvent& event);
// True when a stepped event is still to come in the frame under way (a key wait can still end).
bool StepsEventsLeftInFrame();
void StepsReset();
