// The steps of a run and the script's events placed on them (f<N>.<W>): counted the same way in the window
// and headless, so that a wait of the one is the same wait of the other whatever the clocks did.
#include "platform/run_steps.h"

#include <map>

namespace {

struct Steps {
  RunPoint now;
  bool tickWait = false;
  std::multimap<RunPoint, ScriptEvent> pending;  // file order among equals
};

Steps steps;

// Every event at or before the point: one that the run passed without stopping there (a replay gone its
// own way) still happens, late, rather than never.
void RunDue() {
  while (!steps.pending.empty() && steps.pending.begin()->first <= steps.now) {
    const ScriptEvent e = steps.pending.begin()->second;
    steps.pending.erase(steps.pending.begin());
    HarnessApply(e);
  }
}

}  // namespace

RunPoint CurrentRunPoint() {
  if (steps.tickWait) return {steps.now.frame, steps.now.step + 1};
  return steps.now;
}

void StepsFrameBegins(int64_t frame) {
  steps.now = {frame, 0};
  steps.tickWait = false;
}

void StepsWaitBegins() {
  if (!steps.tickWait) ++steps.now.step;
}

void StepsWaitEnds() {
  if (!steps.tickWait) RunDue();
}

void StepsTickWait(bool waiting) { steps.tickWait = waiting; }

void StepsTickTaken() {
  steps.tickWait = false;
  ++steps.now.step;
  RunDue();
}

void StepsAddEvent(const ScriptEvent& event) {
  steps.pending.emplace(RunPoint{event.when, event.step}, event);
}

bool StepsEventsLeftInFrame() {
  return !steps.pending.empty() && steps.pending.begin()->first.frame <= steps.now.frame;
}

void StepsReset() { steps = Steps{}; }
