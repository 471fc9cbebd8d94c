// F9 and F10: the screen as a BMP with a random eight-letter name under DATA\SCREENS.
#pragma once

void TakeScreenshot();
