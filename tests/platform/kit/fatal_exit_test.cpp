// The fatal path: cleanups by stage around the one line, each once, a failure inside a cleanup ending at
// once, and the trap the tests use instead of a child process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/fatal.h"
#include "platform/kit.h"

namespace {

void KitGone() { std::fprintf(stderr, "[kit closed]"); }
void MemoryFreed() { std::fprintf(stderr, "[memory freed]"); }
void FailsAgain() { FatalExit("second failure", 3); }

TEST(FatalExitTest, CleanupsRunOnceAroundTheLine) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        AddFatalCleanup(MemoryFreed, FatalStage::kAfterLine);
        AddFatalCleanup(KitGone, FatalStage::kBeforeLine);
        AddFatalCleanup(KitGone, FatalStage::kBeforeLine);  // registered twice, run once
        FatalExit("Unable to open file");
      },
      testing::ExitedWithCode(1), "^\\[kit closed\\]Unable to open file\n\\[memory freed\\]$");
}

TEST(FatalExitTest, AFailureDuringTheCleanupsEndsAtOnce) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        AddFatalCleanup(FailsAgain, FatalStage::kBeforeLine);
        AddFatalCleanup(MemoryFreed, FatalStage::kAfterLine);
        FatalExit("first failure");
      },
      testing::ExitedWithCode(3), "^second failure\n$");
}

TEST(FatalExitTest, TheKitIsClosedBeforeTheLine) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        setenv("BRASK_VIDEO", "headless", 1);
        if (InitKit(2, 0, 0) != 0) std::exit(9);
        FatalExit(KitStarted() ? "open" : "closed");
      },
      testing::ExitedWithCode(1), "open");
  // With the kit's own cleanup the line is printed after CloseKit has run.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        setenv("BRASK_VIDEO", "headless", 1);
        if (InitKit(2, 0, 0) != 0) std::exit(9);
        AddFatalCleanup([] { std::fprintf(stderr, KitStarted() ? "[still open]" : "[closed]"); },
                        FatalStage::kBeforeLine);
        FatalExit("bye");
      },
      testing::ExitedWithCode(1), "^\\[closed\\]bye\n$");
}

TEST(FatalExitTest, ATrapComesBackWithTheLineAndTheCode) {
  SetFatalTrap(true);
  try {
    FatalExit("DATA\\mainpal.dat: File not found", 1);
    ADD_FAILURE() << "FatalExit returned";
  } catch (const FatalTrap& trap) {
    EXPECT_EQ(trap.line, "DATA\\mainpal.dat: File not found");
    EXPECT_EQ(trap.code, 1);
  }
  SetFatalTrap(false);
}

}  // namespace
