// The headless harness seen from the programs: frame counting, scripted quits and the dumps at exit.
// With none of the BRASK_ variables set every call here does nothing and the programs run as designed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool Headless();
// Called by a program at the start of each pass of its frame loop (frames count from 1): runs the script
// events of that frame.
void HarnessFrameStart();
// Called at the end of each pass: true when the program must leave its loop through its normal shutdown
// (BRASK_FRAMES passes done, or a scripted quit).
bool HarnessShouldQuit();
// Passes of the frame loop begun so far (0 before the loop starts).
int64_t HarnessFrame();
// The program's state as JSON, for `state` actions and state.json at exit.
using StateWriter = std::string (*)();
void SetHarnessStateWriter(StateWriter writer);
// The program's state as named values for the checkpoints of recordings (BRASK_RECORD): a number as itself,
// anything larger (an array, a block, a text) as a hash of its numbers (StateHash). Names live as long as
// the program.
struct StateValue {
  const char* name;
  bool hashed;
  int64_t value;
};
using StateValuesWriter = void (*)(std::vector<StateValue>& out);
void SetHarnessStateValues(StateValuesWriter writer);
// The hash of a list of numbers that a checkpoint keeps (32 bits of a 64-bit mix).
class StateHash {
 public:
  void Add(int64_t v) { h_ = (h_ ^ static_cast<uint64_t>(v)) * 0x9e3779b97f4a7c15ULL; }
  int64_t Value() const {
    uint64_t z = h_ ^ (h_ >> 31);
    z *= 0xbf58476d1ce4e5b9ULL;
    return static_cast<int64_t>((z ^ (z >> 32)) & 0xffffffffULL);
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ULL;
};
// Screens as BMP files with the DAC palette (the program supplies its BMP writer: the formats live above
// the platform).
using ScreenWriter = bool (*)(const std::string& hostPath);
void SetHarnessScreenWriter(ScreenWriter writer);
// Called by the normal shutdown, before the kit closes: writes final.bmp and state.json into BRASK_DUMP, ends
// a recording (BRASK_RECORD) with its last checkpoint, and checks a replay's end against its recording.
void HarnessFinish();
