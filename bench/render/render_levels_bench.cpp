// The frame on the shipped levels: for every part found in the game directory, the view that takes longest
// to draw among standing places on a 25-unit grid and eight headings: every view timed briefly, the sixteen
// longest timed again over twenty rounds of a hundred frames (each round from the part as loaded, the sixteen
// views taking turns), and the longest of those printed. With arguments "L P X Z YAW FRAMES" it only draws
// that view FRAMES times (for a profiler), in ten timed rounds; with a seventh, "BMP", the frame is written there
// too, to look at what was timed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/collision_map.h"
#include "media/media.h"
#include "platform/dos_file.h"
#include "render_bench_frame.h"
#include "world/level_loader.h"

namespace {

struct View {
  int16_t x = 0, z = 0, yaw = 0;
  double us = 0;
  int faces = 0;
};

struct Saved {
  std::vector<uint8_t> sprites, vertices;
};

std::vector<uint8_t> BlockBytes(int16_t handle) {
  uint32_t size = 0;
  const uint8_t* data = XmsBlockData(handle, &size);
  return std::vector<uint8_t>(data, data + size);
}

void Restore(int16_t handle, const std::vector<uint8_t>& bytes) {
  uint32_t size = 0;
  uint8_t* data = XmsBlockData(handle, &size);
  std::copy(bytes.begin(), bytes.end(), data);
}

void Place(const View& v) {
  game.cameraX = v.x;
  game.cameraZ = v.z;
  game.cameraYaw = v.yaw;
  game.cameraPitch = 0;
}

// Microseconds per frame of the view placed now, the best of several rounds, each drawn from the part as
// loaded (enemies move and explode as they are drawn): every round draws the same frames, so the best is
// the round the machine disturbed least.
double Timed(const Saved& saved, int frames, int rounds) {
  const int16_t x = game.cameraX, z = game.cameraZ, yaw = game.cameraYaw;
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    Restore(game.xmsSprites, saved.sprites);
    Restore(game.xmsSpriteVertices, saved.vertices);
    game.cameraX = x, game.cameraZ = z, game.cameraYaw = yaw, game.cameraPitch = 0;
    best = std::min(best, render_bench::MicrosecondsPerFrame(frames, 1));
  }
  return best;
}

// The few views that took longest in a quick look at every standing place on the grid and eight headings,
// longest first.
std::vector<View> Busiest(const Saved& saved, size_t keep) {
  int minX = 32767, maxX = -32768, minZ = 32767, maxZ = -32768;
  for (int i = 1; i <= game.worldVertexCount; ++i) {
    int16_t w[3];
    XmsToHost(w, game.xmsWorldVertices, 8u * static_cast<uint32_t>(i), 6);
    minX = std::min<int>(minX, w[0]);
    maxX = std::max<int>(maxX, w[0]);
    minZ = std::min<int>(minZ, w[2]);
    maxZ = std::max<int>(maxZ, w[2]);
  }
  std::vector<View> views;
  for (int z = minZ; z <= maxZ; z += 25) {
    for (int x = minX; x <= maxX; x += 25) {
      if (GetPixel(2, MapX(static_cast<int16_t>(x)), MapY(static_cast<int16_t>(z))) != 0) continue;  // not floor
      for (int16_t yaw = 0; yaw < 360; yaw = static_cast<int16_t>(yaw + 45)) {
        View v{static_cast<int16_t>(x), static_cast<int16_t>(z), yaw, 0, 0};
        Place(v);
        v.us = Timed(saved, 1, 3);
        v.faces = game.faceCount;
        views.push_back(v);
      }
    }
  }
  std::sort(views.begin(), views.end(), [](const View& a, const View& b) { return a.us > b.us; });
  views.resize(std::min(views.size(), keep));
  return views;
}

bool PartExists(int level, int part) {
  const std::string l = std::to_string(level), p = std::to_string(part);
  return std::filesystem::exists("DATA/LEVELS/LEVEL" + l + "/ver" + l + "_" + p + ".dat");
}

void Load(int level, int part) {
  LoadLevelPart(static_cast<int16_t>(level), static_cast<int16_t>(part));
  game.fpsOverlayOn = 0;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  if (!render_bench::EnterGameDirectory("render_levels_bench", &exitCode)) return exitCode;

  if (argc == 7 || argc == 8) {
    Load(std::atoi(argv[1]), std::atoi(argv[2]));
    Place(View{static_cast<int16_t>(std::atoi(argv[3])), static_cast<int16_t>(std::atoi(argv[4])),
               static_cast<int16_t>(std::atoi(argv[5])), 0, 0});
    const int frames = std::atoi(argv[6]);
    // Ten rounds; the least disturbed one is the figure.
    const double us = frames >= 10 ? render_bench::MicrosecondsPerFrame(frames / 10, 10) : 0;
    std::printf("%d frames drawn, %d faces in the last: %.1f microseconds per frame\n", frames / 10 * 10,
                game.faceCount, us);
    if (argc == 8) {
      render_bench::RenderFrame();
      LoadBsaveData("DATA\\mainpal.dat", game.palette);
      const std::vector<uint8_t> bmp = EncodeBmp(LayerPixels(1), 320, 200, game.palette.data());
      if (!WriteFileAtomic(argv[7], bmp.data(), bmp.size())) {
        std::fprintf(stderr, "render_levels_bench: %s: cannot write the frame\n", argv[7]);
        return 1;
      }
    }
    return 0;
  }

  double worst = 0;
  for (int level = 1; level <= 20; ++level) {
    for (int part = 1; part <= 20; ++part) {
      if (!PartExists(level, part)) continue;
      Load(level, part);
      const Saved saved{BlockBytes(game.xmsSprites), BlockBytes(game.xmsSpriteVertices)};
      // The quick look is easily misled by a moment the machine was busy elsewhere: the views it found
      // longest are timed again over many short rounds, taking turns round by round so that a spell of a
      // slower machine falls on every view's rounds alike, and the longest of those is the part's figure.
      // Sixteen: with eight, a busier view the quick look put lower was missed now and then.
      std::vector<View> candidates = Busiest(saved, 16);
      for (View& v : candidates) v.us = 1e30;
      for (int round = 0; round < 20; ++round) {
        for (View& v : candidates) {
          Place(v);
          v.us = std::min(v.us, Timed(saved, 100, 1));
          v.faces = game.faceCount;
        }
      }
      View busiest;
      for (const View& v : candidates) {
        if (v.us > busiest.us) busiest = v;
      }
      worst = std::max(worst, busiest.us);
      std::printf("level %d part %d: busiest view at x %d z %d heading %d, %d faces: %.1f microseconds per frame\n",
                  level, part, busiest.x, busiest.z, busiest.yaw, busiest.faces, busiest.us);
    }
  }
  std::printf("busiest shipped view: %.1f microseconds per frame (goal: at most 100)\n", worst);
  return 0;
}
