// Where the files the game writes live. A writable game directory keeps them all (saves, sprite state,
// screenshots in DATA\SAVES, DATA\TEMP, DATA\SCREENS); an installed, read-only one has them under the
// XDG data directory in the same layout, reading falling back to the installed tree. DOS paths throughout.
#pragma once

#include <string>

// The host path to read a DOS path from, and the one to write it to (its folders made when redirected).
std::string ReadHostPath(const std::string& dosPath);
std::string WriteHostPath(const std::string& dosPath);
// True when the game directory cannot be written and the written folders live under the XDG directory.
bool GameDirectoryReadOnly();
// The host folder that holds the written DATA folders ("." or $XDG_DATA_HOME/brask).
std::string WrittenFilesRoot();
// Tests: look at the game directory again on the next call.
void ResetDataPaths();
