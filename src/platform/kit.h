// The game kit: off-screen layers, drawing, palette, text, keyboard, frame timer and sound.
// Both programs draw, listen and play only through these operations; the machine beneath is sdl or headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// ---- Layers ---------------------------------------------------------------------------------------------
constexpr int kLayerWidth = 320;
constexpr int kLayerHeight = 200;
constexpr int kLayerBytes = kLayerWidth * kLayerHeight;
constexpr int16_t kCentreText = -32768;  // PrintText x that centres the text

// The error indexes behind KitErrorText. Each failing kit operation (and the media readers) sets one.
enum KitError : int16_t {
  kErrNone = 0,
  kErrNo386,
  kErrNoEmm,
  kErrEmsFull,
  kErrKitStarted,
  kErrKitNotStarted,
  kErrVideoMode,
  kErrLayer,
  kErrNoKeyboard,
  kErrFrameRate,
  kErrBlasterNotSet,
  kErrDmaChannel,
  kErrDspReset,
  kErrOldSoundCard,
  kErrSoundNotStarted,
  kErrSoundSlot,
  kErrVoice,
  kErrOpenFile,
  kErrReadFile,
  kErrBadFormat,
  kErrFormatNotSupported,
  kErrSoundTooLarge,
  kErrBaseMemory,
  kErrCreateFile,
  kErrWriteFile,
  kErrPictureFit,
  kErrBlockBuffer,
  kErrSoundStarted,
  kErrMixRate,
  kErrTooManyVoices,
  kKitErrorCount  // 30 messages
};

// ---- Start and stop ---------------------------------------------------------------------------------------
// 0 ok, 1 no 386, 2 no EMS driver, 3 too few free EMS pages (4 per layer, 4 per slot), 4 started twice.
int16_t InitKit(int16_t layers, int16_t soundSlots, int16_t extraKB);
void CloseKit();
std::string KitErrorText();          // 32 characters, space padded
void SetKitError(KitError index);    // for the operations of the kit that live in src/media
// The kit's file operations (LoadImage, SaveImage, LoadSound, PlayFLI) name their file before they start,
// so that a failure's console line can say which file it was about.
void KitNoteFile(const std::string& dosPath);
std::string KitErrorFile();          // that file while the last error is a file error, else ""
// The console line of a kit failure: the file (when the error is about one), then the kit's own text
// without its trailing blanks: "DATA\TEXTURES\wall.bsv: Unable to open file".
std::string KitFailureLine();
KitError KitLastError();
bool KitStarted();
int16_t KitLayerCount();             // off-screen layers given to InitKit (layer 0 comes on top)
int16_t InitVideo();                 // 320x200, 256 colours

// Direct access for the fills, the media readers and the machine: nullptr for a layer that does not exist.
uint8_t* LayerPixels(int16_t layer);
// How often the layer's pixels have been handed out for writing, by LayerPixels or any operation of the kit
// that writes them: while it stays the same, the layer holds what it held. Never the same across two starts
// of the kit; 0 for a layer that does not exist.
uint64_t LayerWrites(int16_t layer);
// Marks layer 0 or the DAC as changed, so the machine presents the screen again (the kit's own
// operations do it themselves; code that writes LayerPixels(0) directly calls it).
void MarkScreenChanged();

// ---- Frame timer and retrace -------------------------------------------------------------------------------
// brask paces frames with the interval timer; brask-rtc calls this before SetFrameRate to pace them with the
// real-time clock (1024 ticks a second, one frame tick every 1024 div fps of them).
void UseRealTimeClock();
void SetFrameRate(int16_t fps);
int16_t FrameReady();                // -1 at most once per tick since its previous -1, else 0
void WaitRetrace(int16_t n);         // n starts of the vertical retrace, 70 a second

// ---- Drawing ---------------------------------------------------------------------------------------------
void ClearLayer(int16_t l);
void CopyLayer(int16_t src, int16_t dst);
void CopyLayerTransparent(int16_t src, int16_t dst);
void CopyRegion(int16_t srcLayer, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dstLayer, int16_t x,
                int16_t y);
void SetPixel(int16_t l, int16_t x, int16_t y, int16_t c);
int16_t GetPixel(int16_t l, int16_t x, int16_t y);  // outside the layer: 0
void DrawLine(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c);
void FillBox(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c);  // clipped to the layer

// Triangle fills (the shared rasterisation of the renderer's faces).
void FillTriangle(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t c);
void FillTriangleShaded(int16_t l, int16_t x1, int16_t y1, int16_t c1, int16_t x2, int16_t y2, int16_t c2,
                        int16_t x3, int16_t y3, int16_t c3);
void FillTriangleTextured(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
                          int16_t u1, int16_t v1, int16_t u2, int16_t v2, int16_t u3, int16_t v3,
                          std::span<const uint8_t> texture);

// ---- Block buffers: word width*8, word height, then width*height pixels row by row -------------------------
int16_t BlockSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // (x2-x1+1)*(y2-y1+1)+4
int BlockWidth(std::span<const uint8_t> block);                     // first word div 8
int BlockHeight(std::span<const uint8_t> block);
// Rectangle into the block; pixels outside the layer read 0; a rectangle larger than the buffer is not taken.
void GetBlock(int16_t l, int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<uint8_t> block);
void PutBlock(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block);                  // 0 skipped
void PutBlockSolid(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t c);  // shape in c
void PutBlockScaled(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t newWidth,
                    int16_t newHeight);
void PutBlockFast(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block);  // every pixel, clipped
void PutBlockRotoZoom(int16_t l, int16_t x, int16_t y, std::span<const uint8_t> block, int16_t angle,
                      int16_t zoom);

// In-place sort of count records of recordSize bytes on the signed 16-bit key at keyOffset: the order of
// the exchange sort (ascending; among equal keys the reverse of their order in the array).
void SortRecords(void* array, int16_t count, int16_t recordSize, int16_t keyOffset);

// ---- Palette ----------------------------------------------------------------------------------------------
void SetPalette(const uint8_t* palette);   // 768 bytes of 6-bit (R, G, B) to the DAC
const uint8_t* KitDac();                   // the 768 DAC bytes as they are now
void SetDacEntry(int index, uint8_t r, uint8_t g, uint8_t b);  // one entry (the FLI colour chunks)
int16_t NearestColour(int16_t r, int16_t g, int16_t b);
void FadeToColour(int16_t r, int16_t g, int16_t b);      // one step per retrace until nothing changes
void FadeStepToColour(int16_t r, int16_t g, int16_t b);  // one step, no wait

// ---- Text, in the kit's own 8x8 font ------------------------------------------------------------------------
enum TextStyle : int16_t { kStyleBold = 2, kStyleItalic = 4, kStyleUnderline = 8, kStyleTextured = 32 };
void PrintText(int16_t l, const std::string& text, int16_t x, int16_t y, int16_t c);
void PrintTextStyled(int16_t l, const std::string& text, int16_t x, int16_t y, int16_t c, int16_t style);
int16_t TextWidth(const std::string& text);
void SetTextTexture(std::span<const uint8_t> block);
const uint8_t* KitFont();                  // 256 glyphs of 8 rows, highest bit leftmost

// ---- Keyboard (PC set-1 scan codes; extended keys report their base code) ---------------------------------
void InstallKeyboard();
bool KeyboardInstalled();
int16_t KeyDown(int16_t scancode);         // -1 while held, else 0
void WaitKeyReleased(int16_t scancode);    // loops on KeyDown through the machine until the key is up
std::string InKey();
bool AnyKeyDown();

// ---- Sound ------------------------------------------------------------------------------------------------
constexpr int kSoundSlotBytes = 65536;
int16_t InitSound(int16_t volumeTables, int16_t voices, int16_t mixRate, int16_t port, int16_t irq, int16_t dma);
void PlaySound(int16_t slot, int16_t voice, int16_t frequency, int16_t loop);
void StopVoice(int16_t voice);
bool SoundStarted();
int16_t SoundSlotCount();
// The storage LoadSound fills: the whole 64 KB of a slot (1-based) and the length in use; nullptr if none.
uint8_t* SoundSlotData(int16_t slot);
void SetSoundSlotLength(int16_t slot, int32_t length);
int32_t SoundSlotLength(int16_t slot);
// The mixer: count unsigned 8-bit samples at the mixing rate, the playing voices added and clamped.
void MixSound(uint8_t* out, int count);
