// The host's own command-line options, read before and apart from the program's DOS command line:
// --help, --version, --fullscreen, --window, --scale MODE, --config FILE.
#pragma once

#include <string>
#include <vector>

// Takes the host options out of argv (argc shrinks; what is left is the program's own command line, every
// word that is not a "--" option, in order), finds the game directory and loads the settings with the
// options over them. --help and --version print and exit 0; a bad option prints one line and the usage
// and exits 2. `about` is the program's one-line description for --help.
void TakeHostOptions(int& argc, char** argv, const char* about);
// The host options this program was given, as words, for a program started in its place (the launcher
// starting the game passes them on).
const std::vector<std::string>& HostOptionWords();
