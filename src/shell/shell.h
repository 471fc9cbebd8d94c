// The game shell: start-up, the frame loop, the death sequence and the normal shutdown of brask,
// with the few pieces of text handling and harness support they need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StateField;
struct StateValue;

// Start-up steps 1-14: palette, initial values, command line, kit, video, keyboard, timer, extended
// memory, the first weapon picture, the first level and the sound table. brask-rtc passes true and
// gets its frame tick from the real-time clock; nothing else differs.
void StartUp(bool realTimeClock);
// The frame loop, until Esc is held at the end of a frame (or the harness ends the run).
void RunFrameLoop();
// One pass of the frame loop, steps 1-15: true when Esc is held at its end.
bool RunFrame();
// The death sequence: scream, fade to dark red, palette reloaded, motion and doors reset, last save restored.
void PlayerDied();
// After the loop: the harness dumps, the kit closed, the fifteen blocks freed in the shutdown order.
void ShutDown();

// The command-line tail as the game keeps it: leading blanks skipped, a-z upper-cased, then blanks
// removed at both ends.
std::string NormaliseCommandLine(const std::string& tail);

// The level and part a start-up loads: 1, 1, or those of BRASK_WARP ("L,P").
struct WarpTarget {
  int16_t level = 1;
  int16_t part = 1;
};
// Reads "L,P" (level 1..32767, part 1..20, plain digits); nothing for anything else, with the reason.
std::optional<WarpTarget> ParseWarp(const std::string& text, std::string& reason);

// Every variable of the game state as JSON (see state_json.cpp for the layout).
std::string GameStateJson();
// The same variables as named values for the checkpoints of recordings (numbers as they are, the rest hashed).
void GameStateValues(std::vector<StateValue>& out);

// The game's operations handed down to the level loader (the collision map, the sky, the status bar).
// Called once before the first part is loaded; test fixtures that load parts call it too.
void InstallGameHooks();
// The harness hooks of the game: file failures through the fatal path, the state writer, the screen writer.
void InstallShellHooks();

// One number of a starting state: the variable, its index and item, the value (BRASK_SET).
struct StateAssignment {
  const StateField* field = nullptr;
  int index = 0;
  int item = 0;
  int64_t value = 0;
};
// "name=value name.index=value name.index.item=value", blanks or commas between; false with the word and
// the reason for the first that is not a settable number of the game state.
bool ParseStartingState(const std::string& text, std::vector<StateAssignment>& out, std::string& error);
// BRASK_SET read and checked (a bad one ends the run with code 2), before anything has started.
std::vector<StateAssignment> ReadStartingState();
// Sets the numbers, nothing else.
void ApplyStartingStateNumbers(const std::vector<StateAssignment>& assignments);
// Sets the numbers once start-up is done and redraws the status bar; nothing when there are none.
void ApplyStartingState(const std::vector<StateAssignment>& assignments);
