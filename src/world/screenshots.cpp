// Screenshots. Until they are built F9 and F10 do nothing.
#include "world/screenshots.h"

void TakeScreenshot() {}
