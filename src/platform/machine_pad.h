// Game controllers in the sdl machine: SDL's own mapping database names their buttons and sticks, and the
// pad map of the settings turns them into the PC scan codes the game reads, as keys of the keyboard.
#pragma once

union SDL_Event;

// Controllers as they come and go, their buttons and sticks. True when the event was the pad's.
bool PadHandleEvent(const SDL_Event& event);
void PadCloseAll();
// A stick's half counts as pressed beyond half its travel; a trigger beyond a quarter.
constexpr int kStickThreshold = 16384;
constexpr int kTriggerThreshold = 8192;

// Called by the pad for its controls (the sdl machine keeps a count per scan code, shared with the keys).
void SdlScanCodeEvent(int scanCode, bool down);
