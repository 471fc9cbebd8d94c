// Recordings (BRASK_RECORD) and their replays: a run written as a key script with what it read from the
// machine (seed, clock, audio) and checkpoints of its state, and the same script played back and checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "platform/harness_internal.h"

// ---- Recording (recorder.cpp) ----
// Opens BRASK_RECORD when it is set (scriptFile: the script being played, which cannot be the same file).
void RecorderStart(const std::string& scriptFile);
bool Recording();
void RecordKeyChange(int scancode, bool down);  // as the kit's key table receives it
void RecordQuit();
void RecordClock(float seconds);
void RecordSeed(uint32_t seed);
void RecordAudio(bool opened);
void RecordFrameBegins(int64_t frame);    // the checkpoints due at the start of a frame
void RecordFinish();                      // the last checkpoint and the end
void RecordExec(const std::string& command);  // another program takes this one's place
void RecorderReset();

// ---- Replay (replay.cpp) ----
void ReplayTake(const ScriptEvent& event);
// What the recording says the machine gave; false when the script is no recording (the live value then).
bool ReplayClock(float& seconds);
bool ReplaySeed(uint32_t& seed);
bool ReplayAudio(bool& opened);
void ReplayFrameBegins(int64_t frame);
void ReplayFinish();
void ReplayExec(const std::string& command);
// The script's part ends with an exec line: the program started plays the next part (BRASK_SCRIPT_PART).
bool ReplayExpectsExec();
// True once the run is where the recording ended, at its frame and wait (the run ends there too): a game
// that ended by itself inside a wait of its last frame (the ending's key) is replayed to that wait.
bool ReplayEndReached();
void ReplayReset();

// ---- Checkpoints (state_check.cpp) ----
// The program's values and the random generator's state, in the order the program gives them.
void CollectCheckValues(std::vector<StateValue>& out);
// Layer 0 and the DAC.
uint64_t ScreenHash();
// "name=123" or "name~1a2b3c4d".
std::string CheckText(const StateValue& v);
// The exit code of a replay that differs from its recording.
constexpr int kReplayDiffers = 3;
