// The two machine backends as tables of operations, and the pieces of the sdl backend that need no SDL:
// the scan-code table and the sharp scaler of the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MachineBackend {
  bool (*open)();
  void (*close)();
  int (*emsPages)();
  void (*setGraphics)(bool on);
  int64_t (*now)();
  void (*waitUntil)(int64_t moment);
  void (*idleTurn)();
  bool (*openAudio)(int rate);
  void (*closeAudio)();
  void (*lockAudio)();
  void (*unlockAudio)();
};

extern const MachineBackend kSdlMachine;
extern const MachineBackend kHeadlessMachine;

// Tests: the virtual clock back to 0 (and the backend chosen again from BRASK_VIDEO).
void MachineResetClock();
void HeadlessResetClock();
// Which way the sdl backend shows the screen ("window surface" or "renderer NAME (GPU)"), empty before
// the window first appeared.
std::string MachinePresentPath();

// The window of the sdl backend (machine_sdl_screen.cpp): shown by InitVideo, gone at text mode.
bool SdlScreenShow();
void SdlScreenHide();
bool SdlScreenShown();
void SdlScreenPresent();            // layer 0 through the DAC, scaled into the window
void SdlScreenToggleFullscreen();
void SdlScreenSizeChanged();        // the window's size changed: the picture is laid out again
// Where no window manager carried out SDL's full screen, the X window made the size SDL believes it is.
struct SDL_Window;
void SdlMatchWindowSize(SDL_Window* window);
bool SdlScreenHasFocus();
void SdlScreenSetTitle(const char* title);

// The master volume (percent) over the mixer's unsigned 8-bit samples: 100 leaves them as they are, 0 is silence.
void ApplyVolume(uint8_t* samples, int length, int volume);

// The PC set-1 scan code of a key by its USB HID usage number (the numbering of SDL's scancodes);
// extended keys give their base code. 0 for keys the PC keyboard does not have.
int PcScanCode(int usbUsage);

// ---- The screen, 320x200 shown at 4:3 ----
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;
};
// The largest 4:3 rectangle centred in a window of that size (the rest is black).
Viewport FitScreen(int windowWidth, int windowHeight);
// The picture's rectangle as the settings lay it out: 4:3 (aspect on) or 16:10 (square pixels); the
// integer mode takes the largest whole multiple that fits, the others fill the window's height or width.
Viewport FitPicture(int windowWidth, int windowHeight, bool integer, bool aspect);

// One axis of the sharp scale: the source is first repeated the largest whole number of times that fits,
// then stretched linearly to the destination, so only the seams between source pixels are blended.
// Destination pixel i shows source pixel first[i], blended with first[i] + 1 by weight[i] / 256.
struct SharpAxis {
  std::vector<uint16_t> first;
  std::vector<uint16_t> weight;
};
SharpAxis BuildSharpAxis(int sourceSize, int destinationSize);
// One axis of a plain scale: nearest (every destination pixel one source pixel) or linear throughout.
SharpAxis BuildNearestAxis(int sourceSize, int destinationSize);
SharpAxis BuildLinearAxis(int sourceSize, int destinationSize);

// The frame (320x200 pixels of 32 bits, four 8-bit channels) scaled into dst (pitch in pixels) by the two
// axes; rowCache is scratch space kept between frames.
void ScaleSharp(const uint32_t* frame, const SharpAxis& columns, const SharpAxis& rows, uint32_t* dst,
                int dstPitch, std::vector<uint32_t>& rowCache);
