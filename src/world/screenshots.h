// F9 and F10: the screen as a BMP with a random eight-letter name under DATA\SCREENS.
#pragma once

#include <string>

// Eight letters a-x drawn from the one random generator, then ".bmp".
std::string ScreenshotName();
void TakeScreenshot();
