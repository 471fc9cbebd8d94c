// brask-media's commands and the few host-file helpers they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/media.h"

// Each command returns the program's exit code; failures print one line "NAME: reason" on stderr.
int InfoCommand(const std::string& file);
int ConvertCommand(const std::string& in, const std::string& out, bool noPalette, const std::string& paletteFile);
int FliFramesCommand(const std::string& file, const std::string& dir);
int FliMakeCommand(const std::string& dir, const std::string& out, int delay);

// Host files as given on the command line (not DOS paths).
bool ReadHostFile(const std::string& path, std::vector<uint8_t>& out);
bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& data);
int Fail(const std::string& name, const std::string& reason);  // prints the line, returns 1
// The kit's text for an error index, without its padding.
std::string KitMessage(int16_t errorIndex);
// The name's extension in lower case, with its dot ("" when none).
std::string LowerExtension(const std::string& path);
