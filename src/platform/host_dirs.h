// The folders of the host the programs use besides the game directory: where the program itself is, the
// XDG config and data directories, and finding the game directory for a program started from elsewhere.
#pragma once

#include <string>

// The folder of the running program (from /proc/self/exe), "." when unknown.
std::string ProgramDir();
// $XDG_CONFIG_HOME/brask and $XDG_DATA_HOME/brask ($HOME/.config, $HOME/.local/share when unset).
std::string ConfigDir();
std::string DataHomeDir();
// Creates a folder and its parents (mkdir -p); true when it exists afterwards.
bool MakeFolders(const std::string& path);
// Makes the game directory current: the current one when it holds DATA (playing from the build tree),
// else the program's folder when it does, else the installed tree (share/games/brask beside the
// program's lib/games/brask). False (nothing changed) when none holds DATA.
bool EnterGameDirectory();
