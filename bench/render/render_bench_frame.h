// What the benchmarks time: one frame from the camera transform to the status-bar copy, on a machine set up
// as start-up sets it (headless kit, the game's layers and extended-memory blocks).
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/kit.h"
#include "platform/xms.h"
#include "render/scene.h"
#include "render/status_bar.h"
#include "state/game_state.h"
#include "shell/shell.h"

namespace render_bench {

// The kit headless with 13 layers and no sound, the start-up game values, the fifteen blocks in their order.
inline bool StartMachine() {
  setenv("BRASK_VIDEO", "headless", 1);
  if (InitKit(13, 0, 0) != 0) return false;
  XmsInit();
  ResetGameState();
  AllocateGameMemory(game);
  InstallGameHooks();
  return true;
}

// Moves into the game directory (BRASK_GAME_DIR, or the build's) and starts the machine there. False, having
// said why, when there is nothing to draw yet or the kit did not start; *exitCode is then main's result
// (0 without shipped levels, 1 when the kit failed).
inline bool EnterGameDirectory(const char* program, int* exitCode) {
  const char* named = std::getenv("BRASK_GAME_DIR");
  const std::string gameDir = named != nullptr ? named : BRASK_BINARY_DIR "/game";
  if (!std::filesystem::exists(gameDir + "/DATA/LEVELS") || chdir(gameDir.c_str()) != 0) {
    std::printf("no shipped levels in %s (make the game directory first)\n", gameDir.c_str());
    *exitCode = 0;
    return false;
  }
  if (!StartMachine()) {
    std::fprintf(stderr, "%s: the kit did not start: %s\n", program, KitErrorText().c_str());
    *exitCode = 1;
    return false;
  }
  return true;
}

// Frame steps 1 to 11 without the player's input and the gameplay step.
inline void RenderFrame() {
  RenderScene();
  if (game.fpsOverlayOn != 0) DrawFpsOverlay();
  CopyRegion(6, 0, 169, 319, 199, 1, 0, 169);
}

// Microseconds per frame: the best of several rounds of frames each (the least disturbed by the machine).
inline double MicrosecondsPerFrame(int frames, int rounds = 5) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) RenderFrame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / frames);
  }
  return best;
}

}  // namespace render_bench
