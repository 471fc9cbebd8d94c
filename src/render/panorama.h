// The sky panorama in layer 3, scrolled as the view turns and tilts.
#pragma once

#include <cstdint>

// count steps of one column in direction (-1, 0 or +1; doubled while Right Shift is held), then layer 3
// recomposed for the new column and the current horizon row. count 1 and direction 0 only recomposes.
void ScrollPanorama(int16_t count, int16_t direction);
