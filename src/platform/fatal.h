// The one way out after a failure a program cannot go on from. The parts that own something the machine
// must get back (the kit, the game's extended-memory blocks) register their cleanups once; FatalExit runs
// them, prints one line on the console and ends the program.
#pragma once

#include <string>

// Cleanups run before the line is printed (the kit: timer, keyboard, sound and screen given back) or after
// it (extended memory freed), each stage in the order of registration.
enum class FatalStage { kBeforeLine, kAfterLine };
using FatalCleanup = void (*)();
// Registering the same cleanup twice keeps one.
void AddFatalCleanup(FatalCleanup cleanup, FatalStage stage);

// Runs the cleanups, prints line on stdout and exits with code. A failure met while the cleanups run (a
// second FatalExit) prints its own line and ends at once, without running them again.
[[noreturn]] void FatalExit(const std::string& line, int code = 1);

// Tests: while a trap is set FatalExit runs no cleanup and ends nothing; it throws the trap instead, with
// the line and the code, so a test can see a fatal exit without a child process.
struct FatalTrap {
  std::string line;
  int code = 0;
};
void SetFatalTrap(bool on);
