// Fuzz target: the PCX picture reader, drawn into a layer and decoded whole.
#include "fuzz_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPicture(data, size, 0x0A);
  return 0;
}
