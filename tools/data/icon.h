// The game's icon for the desktop's menus: a small picture drawn with the game's own palette and letters,
// written as a PNG (the format desktops read).
#pragma once

#include <string>

namespace art {

// Writes the icon, size x size pixels, to path; false when the file cannot be written.
bool WriteIconPng(const std::string& path, int size);

}  // namespace art
