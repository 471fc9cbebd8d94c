// Screenshots: the screen with the game palette as a BMP under DATA\SCREENS\, named by eight random
// letters a-x, and the line that tells the player the name (or why nothing was written).
#include "world/screenshots.h"

#include <cmath>

#include "media/media.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/kit.h"
#include "state/game_state.h"

std::string ScreenshotName() {
  std::string name;
  for (int i = 0; i < 8; ++i) name += static_cast<char>(97 + static_cast<int>(std::floor(RandomUniform() * 24.0)));
  return name + ".bmp";
}

void TakeScreenshot() {
  const std::string name = ScreenshotName();
  // The file holds the frame shown last; the message comes after it and is never part of it.
  const bool saved = SaveImage(0, 0, 0, 319, 199, "DATA\\SCREENS\\" + name, game.palette.data(), 1) == 0;
  const std::string text = saved ? "Screen taken as " + name : "Screen not saved: " + WriteErrorShortText(LastWriteError());
  PrintText(0, text, kCentreText, 100, NearestColour(40, 0, 0));
  WaitRetrace(50);
}
