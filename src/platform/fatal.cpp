// The fatal path: the registered cleanups, the one console line, the exit; and the trap tests set.
#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One static record carries the state between calls: registration fills its two lists, and
// FatalExit walks one on each side of its printf, with the flags choosing between throwing, a full
// exit and a nested one.
struct Fatal {
  std::vector<FatalCleanup> beforeLine;
  std::vector<FatalCleanup> afterLine;
  bool exiting = false;
  bool trapped = false;
};
Fatal fatal;

void RunAll(const std::vector<FatalCleanup>& cleanups) {
  // A cleanup must not register another for its own stage, since growing the list would invalidate
  // this loop.
  for (FatalCleanup c : cleanups) c();
}

}  // namespace

void AddFatalCleanup(FatalCleanup cleanup, FatalStage stage) {
  std::vector<FatalCleanup>& list = stage == FatalStage::kBeforeLine ? fatal.beforeLine : fatal.afterLine;
  // Duplicates are sought within one stage only; a cleanup registered for both runs twice.
  for (FatalCleanup c : list) {
    if (c == cleanup) return;
  }
  list.push_back(cleanup);
}

void FatalExit(const std::string& line, int code) {
  // Thrown before exiting is set, so a later call still counts as the first.
  if (fatal.trapped) throw FatalTrap{line, code};
  // Read before it is set: a cleanup that fails re-enters with true here, and its line and code
  // replace the outer ones.
  const bool again = fatal.exiting;
  fatal.exiting = true;
  if (!again) RunAll(fatal.beforeLine);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (!again) RunAll(fatal.afterLine);
  std::exit(code);
}

void SetFatalTrap(bool on) { fatal.trapped = on; }
