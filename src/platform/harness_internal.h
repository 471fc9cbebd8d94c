// What the harness shares with the machine backends: the parsed key script, the events due at a moment of
// the clock, the never-hang checks, and the BRASK_ numbers read from the environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of a key script: `TIME ACTION [ARG]`.
// The lines a recording adds (record_script.cpp): what the run read from the machine (seed, clock, audio),
// its checkpoints (check, screen), where it ended (end) and where it started another program (exec).
enum class ScriptAction { kDown, kUp, kTap, kShot, kState, kQuit, kSeed, kClock, kAudio, kCheck, kScreen, kEnd,
                          kExec };

struct ScriptEvent {
  bool atFrame = false;   // f<N>: at the start of frame `when`; <N>ms: at virtual nanosecond `when`
  int64_t when = 0;
  int64_t step = 0;       // f<N>.<W>: at the W-th wait of frame `when` (0: at its start)
  ScriptAction action = ScriptAction::kQuit;
  int key = 0;            // down, up, tap: PC set-1 scan code
  std::string name;       // shot, state: file name without its extension; check, exec: the words after
  int64_t number = 0;     // seed, audio: the value; screen: the hash
  float seconds = 0.0f;   // clock: the time of day read
  int part = 1;           // the program of a chain the line belongs to: exec lines end a part
  int line = 0;
};
// True for the lines of a recording that are no key or dump action.
bool RecordLine(ScriptAction action);
// Reads the words after the time of a recording's line (seed, clock, audio, check, screen, end, exec) into
// `event`: false when the action is none of them; with `problem` set when it is one of them but badly formed.
bool ParseRecordAction(const std::vector<std::string>& words, ScriptEvent& event, std::string& problem);

constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;

// Reads a whole script. On a bad line returns false with `error` as "FILE:LINE: problem".
bool ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& events,
                 std::string& error);
// A key as the script names it: a name of the table, a single digit (that digit's key) or a scan code of
// two or more digits ("05" is scan code 5). -1 when it is neither.
int ScriptKeyCode(const std::string& word);

// Reads the BRASK_ variables and the script, once; a bad script or value ends the program with code 2.
void HarnessStart();
// The moment of the earliest timed event still pending (INT64_MAX when none).
int64_t HarnessNextTimedEvent();
// Runs the timed events due at or before `now`, in time order (file order among equals).
void HarnessRunDueEvents(int64_t now);
// A headless wait for a key has nothing left that could end it: stops the program (code 2).
void HarnessCheckWaitCanEnd();
// Ends the program with one line on stderr and exit code 2 (the harness's refusals).
[[noreturn]] void HarnessStop(const std::string& message);
// A BRASK_ number: decimal digits with blanks allowed around them, no sign. fallback when unset or
// empty; anything else, or a number outside [low, high], ends the program (code 2) with one line naming
// the variable.
int64_t HarnessEnvNumber(const char* name, int64_t fallback, int64_t low, int64_t high);
// The same form with a decimal fraction allowed (the clock's seconds), from 0 to below `below`.
double HarnessEnvSeconds(const char* name, double fallback, int64_t below);
// The BRASK_ numbers of the machine and the clock, read afresh at each call:
int64_t HarnessLimitSeconds();  // BRASK_LIMIT_S: the bound on a headless run's virtual time (600)
int HarnessEmsPages();          // BRASK_EMS_PAGES (2048), or -1 when BRASK_EMS=0 (no EMM driver)
double HarnessClockStart();     // BRASK_CLOCK: the virtual time of day at start, seconds (36000)
int64_t HarnessSeed();          // BRASK_SEED, from 0 to 4294967295; -1 when not set

// Runs one event of the script now (the steps of a run deliver the f<N>.<W> events through it).
void HarnessApply(const ScriptEvent& event);
// The script's part this program plays (BRASK_SCRIPT_PART, 1 unless the launcher handed on a later one).
int HarnessScriptPart();
// final.bmp and state.json into BRASK_DUMP, once (at the normal end, or when a replay stops at a difference).
void HarnessWriteDumps();
// The program's state JSON from its state writer (empty when it has none).
std::string HarnessStateJson();
// A key's name in scripts ("Up", "F5"), or its scan code with two digits or more ("05", "86").
std::string ScriptKeyName(int scancode);

// Where the script's key events go (the kit's key table; tests listen in).
using HarnessKeySink = void (*)(int scancode, bool down);
void SetHarnessKeySink(HarnessKeySink sink);
// Tests: forget the script, frames, writers and the virtual clock; the environment is read again.
void HarnessReset();
