// Fuzz target: the text-field reader and the level-file readers on it, as the loader reads a part's files.
// The first byte picks the file; a refusal (FileFailure) comes back here instead of ending the process.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos_file.h"
#include "platform/fatal.h"
#include "world/level_files.h"

namespace {

// Every read moves on, and never past the end.
void Moved(const FieldFile& f, size_t before) {
  if (f.pos <= before || f.pos > f.data.size()) std::abort();
}

void ReadFile(FieldFile& f, uint8_t kind) {
  switch (kind % 6) {
    case 0: {  // vertices: a count, then the records
      const int16_t count = ReadNumberField(f);
      for (int i = 0; i < count; ++i) ReadVertexRecord(f);
      break;
    }
    case 1: {  // triangles or sprites, corners checked against a vertex count
      const int16_t count = ReadNumberField(f);
      for (int i = 0; i < count; ++i) ReadTriangleRecord(f, static_cast<int16_t>(kind));
      break;
    }
    case 2: {  // the map: header, then rows of cells
      const MapHeader h = ReadMapHeader(f);
      for (int i = 0; i < h.rows * h.cols; ++i) ReadNumberField(f);
      break;
    }
    case 3:
      ReadIni(f);
      break;
    default:  // fields of both kinds, as the input's bits say, to the end
      for (unsigned bits = kind; f.pos < f.data.size(); bits = bits * 5 + 1) {
        const size_t before = f.pos;
        if ((bits & 4) != 0) {
          const std::string text = ReadTextField(f);
          if (text.find_first_of(",\r\n") != std::string::npos) std::abort();
          if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) std::abort();
        } else {
          ReadNumberField(f);
        }
        Moved(f, before);
      }
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // FileFailure never returns to its caller; in the game it ends the program, here the fatal path's trap
  // unwinds to the target so the next input can run.
  SetFatalTrap(true);
  FieldFile f;
  f.name = "DATA\\LEVELS\\LEVEL1\\fuzz.dat";
  f.data.assign(data + 1, data + size);
  try {
    ReadFile(f, data[0]);
  } catch (const FatalTrap&) {
  }
  if (f.pos > f.data.size()) std::abort();
  return 0;
}
