// What the window costs: a 30-frames-a-second loop through the kit on the sdl machine, drawing a new
// picture every frame, and the processor time the whole process used meanwhile.
// Usage: machine_present_bench [seconds]   (default 20; run with a display, e.g. under Xvfb)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);  // every thread of the process, the audio and display ones included
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  if (InitKit(1, 0, 0) != 0 || InitVideo() != 0) {
    std::fprintf(stderr, "machine_present_bench: %s\n", KitErrorText().c_str());
    return 1;
  }
  uint8_t palette[768];
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(i & 63);
    palette[i * 3 + 1] = static_cast<uint8_t>((i * 3) & 63);
    palette[i * 3 + 2] = static_cast<uint8_t>(63 - (i & 63));
  }
  SetPalette(palette);
  InstallKeyboard();
  SetFrameRate(30);
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  int frames = 0;
  double wall = 0;
  while (wall < seconds && !KitQuitPending() && KeyDown(1) == 0) {
    // Moving bands on layer 1, a box across them, then the whole layer to the screen, as a game frame does.
    uint8_t* layer = LayerPixels(1);
    for (int y = 0; y < kLayerHeight; ++y) {
      for (int x = 0; x < kLayerWidth; ++x) {
        layer[y * kLayerWidth + x] = static_cast<uint8_t>((x + y + frames * 2) & 255);
      }
    }
    const int16_t bx = static_cast<int16_t>((frames * 3) % 280);
    FillBox(1, bx, 80, static_cast<int16_t>(bx + 39), 119, 0);
    PrintText(1, "brask", kCentreText, 96, 255);
    CopyLayer(1, 0);
    while (FrameReady() == 0) {
    }
    ++frames;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("presentation: %s\n", MachinePresentPath().c_str());
  std::printf("frames %d in %.1f s (%.1f a second)\n", frames, wall, frames / wall);
  std::printf("processor %.2f s: %.1f%% of one core, %.2f ms a frame\n", cpu, 100.0 * cpu / wall,
              1000.0 * cpu / frames);
  CloseKit();
  return 0;
}
