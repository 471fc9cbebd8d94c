// Tests only: a game controller that SDL makes up (no hardware), attached while the sdl machine is open,
// its buttons and axes set by SDL's names; the events go through the same path as a real pad's.
#pragma once

bool VirtualPadAttach();
void VirtualPadButton(const char* name, bool down);
void VirtualPadAxis(const char* name, int value);
void VirtualPadDetach();
