// The picture, palette, sound and animation files of the DATA tree: the kit's readers (LoadImage,
// LoadBsaveData, LoadSound, PlayFLI), SaveImage, and the encoders the data generator and the tools use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// ---- The kit's file operations (result 0 = success; the kit's error text is set on failure) ------------
// BSAVE (first byte FDh), BMP ('B') or PCX (0Ah) drawn with its top-left corner at (x, y); pixels that would
// fall outside the layer are not drawn. 1 "Unable to open file", 2 "General file reading error",
// 3 "Unknown or bad file format". The file's palette, if it has one, goes into palette (768 bytes).
int16_t LoadImage(int16_t layer, int16_t x, int16_t y, const std::string& fileName, uint8_t* palette,
                  int16_t* outWidth = nullptr, int16_t* outHeight = nullptr);
// format 0 BSAVE picture, 1 BMP. 1 "Cannot create file", 2 "General file writing error".
int16_t SaveImage(int16_t layer, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::string& fileName,
                  const uint8_t* palette, int16_t format);
// The data bytes of a BSAVE container into destination; a missing file or one shorter than its header
// says ends the program through FileFailure. Never writes past destination. Returns the bytes copied.
size_t LoadBsaveData(const std::string& fileName, std::span<uint8_t> destination);
// 6 "Unknown sound slot", 1 "Unable to open file", 2 "General file reading error", 3 "Unknown or bad file
// format", 4 "File format not supported", 5 "Sound exceed 64k size limit".
int16_t LoadSound(int16_t slot, const std::string& fileName);
// 1 "Not enough free base memory", 2 "Unable to open file", 4 "Unknown or bad file format", 3 "General file
// reading error". stopKey 0 none, -1 any key, else that scan code.
int16_t PlayFLI(const std::string& fileName, int16_t bufferLayer, int16_t stopKey, int16_t loop);
// The DOS memory PlayFLI can take its 64 KB chunk buffer from; below 65536 bytes it answers code 1.
// Plenty unless a program (or a test) says otherwise.
void SetFreeBaseMemory(int32_t bytes);
int32_t FreeBaseMemory();

// ---- Encoders (every file they make reads back identically through the readers above) --------------------
std::vector<uint8_t> EncodeBsaveData(std::span<const uint8_t> data);
// The data of a BSAVE container into destination; nullptr, with length set, or the problem:
// "Input past end of file", "Data longer than its buffer". (LoadBsaveData reads its file with this.)
const char* DecodeBsaveData(std::span<const uint8_t> file, std::span<uint8_t> destination, size_t& length);  // container, segment/offset of no meaning
// A 320x200 screen picture (segment A000h) or a block picture of any other size; palette appended when given.
std::vector<uint8_t> EncodeBsavePicture(const uint8_t* pixels, int width, int height, const uint8_t* palette);
// The screenshot layout: 54-byte header, 256 colours, rows bottom-up, width bytes each.
std::vector<uint8_t> EncodeBmp(const uint8_t* pixels, int width, int height, const uint8_t* palette);
// The screen (layer 0) with the DAC palette as a BMP file at a host path: the harness's screen dumps.
bool WriteScreenBmp(const std::string& hostPath);
// Mono, unsigned 8-bit, the 44-byte header the reader walks.
std::vector<uint8_t> EncodeWav(std::span<const uint8_t> samples, uint32_t sampleRate);

struct FliFrame {
  std::vector<uint8_t> pixels;          // 64000 bytes
  std::array<uint8_t, 768> palette{};   // 6-bit (R, G, B)
};
// 320x200 frames, delay in vertical retraces; per frame the smallest of the published chunk encodings.
std::vector<uint8_t> EncodeFli(const std::vector<FliFrame>& frames, int16_t delay);

// ---- Pictures in memory, for the tools ----------------------------------------------------------------
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;          // width*height, row by row
  bool hasPalette = false;
  std::array<uint8_t, 768> palette{};   // 6-bit
};
// Reads any picture LoadImage reads, whatever its size; false (and a reason) for a bad file.
bool DecodePicture(std::span<const uint8_t> file, Picture& out, std::string& reason);
