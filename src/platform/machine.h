// The machine under the kit, chosen at run time: sdl (a window, real time, an audio device) or headless
// (no window, no audio device, a virtual clock driven by the script of the harness). Only src/platform
// includes this header, and only the sdl backend includes SDL.
#pragma once

#include <cstdint>
#include <string>

// Opens the backend named by BRASK_VIDEO (sdl unless it says headless). Called by InitKit.
bool MachineOpen();
void MachineClose();
bool MachineHeadless();

// EMS as the machine offers it: free 16 KB pages, or -1 when there is no EMM driver (headless:
// BRASK_EMS_PAGES and BRASK_EMS=0; sdl: plenty).
int MachineEmsPages();

// InitVideo sets graphics mode (sdl: shows the window); CloseKit goes back to text mode (hides it).
void MachineSetGraphics(bool on);

// The window as it was last shown, "x,y,width,height,fullscreen" (empty when there was none): a program
// started in our place opens its window there (the sdl backend reads BRASK_WINDOW when it makes one).
std::string MachineWindowPlacement();

// Monotonic time in nanoseconds since MachineOpen: real time for sdl, virtual time for headless; it stands
// still while the machine is paused and leaves the paused time out afterwards.
int64_t MachineNow();
// The window lost its focus or was minimised: the game's clocks stop (MachineNow, the frame timer, the time of
// day the game reads) and every wait waits for the pause to end. Never happens under the harness.
void MachineSetPaused(bool paused);
bool MachinePaused();
// Nanoseconds spent paused so far, the pause under way included.
int64_t MachinePausedTime();
// Every wait of the kit comes here: presents the screen if layer 0 or the DAC changed, pumps events into
// the kit's key table, then sleeps (sdl) or advances virtual time (headless) until the moment given.
void MachineWaitUntil(int64_t moment);
// One turn of a key-release or InKey wait (headless: one virtual millisecond).
void MachineIdleTurn();

// The audio device, fed by MixSound at the rate given. false when no device can be opened.
bool MachineOpenAudio(int rate);
void MachineCloseAudio();

// The audio callback runs on its own thread: the kit takes this lock around changes to the voices.
void MachineLockAudio();
void MachineUnlockAudio();

// ---- Implemented by the kit, called by the backends ----
// True once after layer 0 or the DAC changed (then cleared): the screen needs presenting again.
bool KitTakeScreenChanged();
// Called by the backend when a key goes down or up (PC set-1 scan code, extended keys as their base code).
void KitKeyEvent(int scancode, bool down);
// Called by the backend when the window is closed: the program ends through its normal shutdown.
void KitQuitRequested();
bool KitQuitPending();   // HarnessShouldQuit() is also true once a quit was requested
