// A fingerprint of the frames on the shipped levels, to show that a faster renderer draws the same: for every
// part in the game directory, views on a grid of standing places and eight headings (every fifth one also in
// wireframe) are drawn in turn, and after each a line of hashes of every layer, the staging buffers, the
// face order and the blocks the frame writes is printed. Two builds agree when their outputs are identical.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "render_bench_frame.h"
#include "world/level_loader.h"

namespace {

// FNV-1a over 64-bit words, then the remaining bytes.
uint64_t Hash(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = 1469598103934665603ULL;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ULL;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

uint64_t BlockHash(int16_t handle) {
  uint32_t size = 0;
  const uint8_t* data = XmsBlockData(handle, &size);
  return data == nullptr ? 0 : Hash(data, size);
}

void PrintState(int level, int part, int x, int z, int yaw, bool wire) {
  std::printf("%d %d %d %d %d %d faces %d err %d |", level, part, x, z, yaw, wire ? 1 : 0, game.faceCount,
              static_cast<int>(KitLastError()));
  for (int16_t l = 0; l <= KitLayerCount(); ++l) {
    std::printf(" %016llx", static_cast<unsigned long long>(Hash(LayerPixels(l), kLayerBytes)));
  }
  std::printf(" | %016llx %016llx %016llx",
              static_cast<unsigned long long>(Hash(game.spriteBuffer.data(), game.spriteBuffer.size())),
              static_cast<unsigned long long>(Hash(game.textureBuffer.data(), game.textureBuffer.size())),
              static_cast<unsigned long long>(
                  Hash(game.faceOrder.data(), sizeof(FaceOrderEntry) * static_cast<size_t>(game.faceCount))));
  for (int16_t h : {game.xmsWorldView, game.xmsDoorView, game.xmsSpriteView, game.xmsDrawList, game.xmsSprites,
                    game.xmsSpriteVertices}) {
    std::printf(" %016llx", static_cast<unsigned long long>(BlockHash(h)));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  if (!render_bench::EnterGameDirectory("render_frames_dump", &exitCode)) return exitCode;
  const int step = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  int views = 0;
  for (int level = 1; level <= 20; ++level) {
    for (int part = 1; part <= 20; ++part) {
      const std::string l = std::to_string(level), p = std::to_string(part);
      if (!std::filesystem::exists("DATA/LEVELS/LEVEL" + l + "/ver" + l + "_" + p + ".dat")) continue;
      LoadLevelPart(static_cast<int16_t>(level), static_cast<int16_t>(part));
      game.fpsOverlayOn = 0;
      for (int z = -100; z <= 100 * game.mapRows + 100; z += step) {
        for (int x = -100; x <= 100 * game.mapCols + 100; x += step) {
          for (int16_t yaw = 0; yaw < 360; yaw = static_cast<int16_t>(yaw + 45)) {
            const bool wire = views % 5 == 4;
            game.cameraX = static_cast<int16_t>(x);
            game.cameraZ = static_cast<int16_t>(z);
            game.cameraYaw = yaw;
            game.cameraPitch = static_cast<int16_t>(views % 7 == 3 ? 10 : 0);
            game.wireframeOn = wire ? 1 : 0;
            render_bench::RenderFrame();
            PrintState(level, part, x, z, yaw, wire);
            ++views;
          }
        }
      }
      game.wireframeOn = 0;
    }
  }
  std::fprintf(stderr, "%d views\n", views);
  return 0;
}
