// What recording costs a frame: frames of level 1, part 1 drawn while the camera turns, without a recording
// and with one (BRASK_RECORD, a checkpoint every frame, the screen every 30, the clock read every frame as the
// frame-rate overlay does); and the pieces: the checkpoint's values, the screen's hash, the bytes a frame adds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "../render/render_bench_frame.h"
#include "platform/clock.h"
#include "platform/harness.h"
#include "platform/harness_internal.h"
#include "platform/recorder.h"
#include "world/level_loader.h"

namespace {

constexpr int kFrames = 600;
constexpr int kRounds = 5;

void TurnAndDraw(int f) {
  game.cameraYaw = static_cast<int16_t>((f * 3) % 360);
  render_bench::RenderFrame();
}

// Microseconds a frame as the game's loop spends them (the harness's frame start, the overlay's clock read,
// the frame), the best of the rounds; with or without a recording as the environment says.
double FrameMicroseconds() {
  double best = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      HarnessFrameStart();
      ClockSeconds();
      TurnAndDraw(f);
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kFrames);
  }
  return best;
}

template <typename F>
double Microseconds(F&& work) {
  double best = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) work(f);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kFrames);
  }
  return best;
}

}  // namespace

int main() {
  int exitCode = 0;
  const std::string recording = (std::filesystem::temp_directory_path() / "brask-record-bench.rec").string();
  setenv("BRASK_RECORD", recording.c_str(), 1);
  unsetenv("BRASK_SCRIPT");
  if (!render_bench::EnterGameDirectory("machine_record_bench", &exitCode)) return exitCode;
  InstallShellHooks();
  LoadLevelPart(1, 1);
  game.fpsOverlayOn = 1;

  unsetenv("BRASK_RECORD");
  HarnessReset();
  const double plain = FrameMicroseconds();
  // Keys and clock only (no checkpoints until the end), then with a checkpoint every frame.
  setenv("BRASK_RECORD", recording.c_str(), 1);
  setenv("BRASK_CHECK", "0", 1);
  HarnessReset();
  const double inputOnly = FrameMicroseconds();
  RecorderReset();
  setenv("BRASK_CHECK", "1", 1);
  HarnessReset();
  HarnessStart();
  const auto before = std::filesystem::file_size(recording);
  const double recorded = FrameMicroseconds();
  RecorderReset();
  const auto bytes = std::filesystem::file_size(recording) - before;
  std::vector<StateValue> values;
  const double check = Microseconds([&](int f) {
    game.cameraYaw = static_cast<int16_t>(f % 360);
    CollectCheckValues(values);
  });
  uint64_t sink = 0;
  const double screen = Microseconds([&](int) { sink += ScreenHash(); });
  std::printf("frame without a recording     %8.1f us\n", plain);
  std::printf("frame recording keys, clock   %8.1f us  (%+.1f us: BRASK_CHECK=0)\n", inputOnly, inputOnly - plain);
  std::printf("frame recording, checkpoints  %8.1f us  (%+.1f us, %.2f%% of a 33.3 ms frame: BRASK_CHECK=1)\n",
              recorded, recorded - plain, (recorded - plain) / 333.33);
  std::printf("  the checkpoint's %zu values  %8.1f us\n", values.size(), check);
  std::printf("  the screen's hash           %8.1f us  (every 30th frame)\n", screen + static_cast<double>(sink & 0));
  std::printf("recording                     %8.1f bytes a frame (%d frames, the camera turning every frame)\n",
              static_cast<double>(bytes) / (kFrames * kRounds), kFrames * kRounds);
  std::filesystem::remove(recording);
  return 0;
}
