// The program as DOS sees it: its command-line tail, its environment, and starting another in its place.
#pragma once

#include <string>

void SetProgramArguments(int argc, char** argv);
std::string CommandLineTail();   // the arguments joined by single blanks, as DOS passes the tail
std::string Environment(const std::string& name);  // empty when not set
// Replaces this program by another one from the current directory (".exe" names map to the host program
// without it). Returns only when it could not be started.
void StartProgram(const std::string& program, const std::string& tail);
