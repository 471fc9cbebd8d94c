// The program as DOS sees it: its command-line tail, its environment, and starting another in its place.
#pragma once

#include <string>

void SetProgramArguments(int argc, char** argv);
std::string CommandLineTail();   // the arguments joined by single blanks, as DOS passes the tail
// The tail as both programs first read it: leading blanks skipped, a-z turned into A-Z, the rest as it is.
std::string UpperCaseTail(const std::string& tail);
std::string Environment(const std::string& name);  // empty when not set
// Replaces this program by another one from the directory this one was started from (".exe" names map to
// the host program without it), which opens its window where this program's window was (BRASK_WINDOW).
// Returns only when it could not be started (errno says why). Under the harness's BRASK_EXEC=FILE the
// start is written to FILE as one line ("brask.exe NOSFX") instead, and the program ends with code 0.
void StartProgram(const std::string& program, const std::string& tail);
