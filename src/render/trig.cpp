// The 360-entry sine table the renderer and the movement read: the shared rule of rules/sine_table.h.
#include "render/trig.h"

#include "rules/sine_table.h"

const std::array<int16_t, 360> sineTable = kSineTable;
