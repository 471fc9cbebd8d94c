// The sound log of the harness (BRASK_SOUNDLOG=FILE): every PlaySound and StopVoice as one line, with the
// frame of the frame loop and the clock's milliseconds, so a test can tell which sound a trigger started.
#pragma once

#include <cstdint>

// `frame ms PLAY slot voice`; does nothing while BRASK_SOUNDLOG is not set.
void SoundLogPlay(int16_t slot, int16_t voice);
// `frame ms STOP voice`.
void SoundLogStop(int16_t voice);
// Tests: forget the open log; the environment is read again.
void SoundLogReset();
