// A level part at the limits of the data model (4095 world vertices, 8191 triangles, 2001 faces drawn),
// timed frame by frame from the camera transform to the status-bar copy.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "render_bench_frame.h"

namespace {

void PutWords(int16_t block, uint32_t offset, const int16_t* words, uint32_t count) {
  XmsFromHost(block, offset, words, 2 * count);
}

// The screen-covering wall: a 32 x 33 grid of vertices at depth 300 whose 1984 triangles face the eye, in
// bands of one texture, flat or shaded colour; 17 larger faces in front, four of them see-through; and the
// other 6190 triangles on 3063 more vertices either seen from behind or outside the view.
void BuildCapacityPart() {
  int16_t v = 0;
  auto vertex = [&](int x, int y, int z) {
    ++v;
    const int16_t w[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
    PutWords(game.xmsWorldVertices, 8u * static_cast<uint32_t>(v), w, 3);
    return v;
  };
  int16_t t = 0;
  auto triangle = [&](int16_t a, int16_t b, int16_t c, int16_t a4, int16_t a5, int16_t a6, int16_t kind) {
    ++t;
    const int16_t w[7] = {a, b, c, a4, a5, a6, kind};
    PutWords(game.xmsWorldTriangles, 16u * static_cast<uint32_t>(t), w, 7);
  };

  constexpr int kCols = 32, kRows = 33;
  int16_t grid[kRows][kCols];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) grid[r][c] = vertex(-320 + c * 640 / (kCols - 1), 200 - r * 400 / (kRows - 1), 300);
  }
  constexpr int16_t kKinds[] = {11, 11, 12, 12, 14, 20, 0, 1};
  for (int r = 0; r + 1 < kRows; ++r) {
    for (int c = 0; c + 1 < kCols; ++c) {
      const int16_t kind = kKinds[(c / 4 + r / 8) % 8];
      const int16_t a4 = kind == 0 ? 40 : kind == 1 ? 32 : 3;
      const int16_t a5 = kind == 1 ? 47 : 2, a6 = kind == 1 ? 40 : 0;
      // Top-left, bottom-left, bottom-right, then top-left, bottom-right, top-right: counter-clockwise.
      triangle(grid[r][c], grid[r + 1][c], grid[r + 1][c + 1], a4, a5, a6, kind);
      triangle(grid[r][c], grid[r + 1][c + 1], grid[r][c + 1], kind >= 10 ? 3 : a4, kind >= 10 ? 1 : a5,
               kind >= 10 ? 2 : a6, kind);
    }
  }
  for (int i = 0; i < 17; ++i) {
    const int x = -250 + 30 * i;
    const int16_t a = vertex(x, 60, 200), b = vertex(x, -60, 200), c = vertex(x + 80, -60, 200);
    triangle(a, b, c, 3, 0, 1, i < 4 ? 401 : 10);
  }
  while (v < 4095) {
    const int k = v;
    vertex(-2000 - (k % 50) * 8, -150 + (k / 50 % 40) * 8, 250);
  }
  // Back faces (clockwise) in view, and triangles on the rest of the vertices, wholly left of the view.
  for (int i = 0; t < 8191; ++i) {
    const auto base = static_cast<int16_t>(1089 + (i * 3) % 3000);
    if (i % 2 == 0) {
      triangle(grid[i % 32][i % 31], grid[i % 32][i % 31 + 1], grid[i % 32 + 1][i % 31 + 1], 3, 1, 2, 11);
    } else {
      triangle(base, static_cast<int16_t>(base + 1), static_cast<int16_t>(base + 2), 3, 1, 2, 12);
    }
  }
  game.worldVertexCount = v;
  game.worldTriangleCount = t;
}

void FillPictures() {
  std::vector<uint8_t> block(kStagingBytes, 0);
  block[1] = 2;  // width 64 * 8
  block[2] = 64;
  for (size_t k = 1; k <= 5; ++k) {
    for (int i = 0; i < 64 * 64; ++i) block[static_cast<size_t>(4 + i)] = static_cast<uint8_t>((i * 7 + k * 40) % 200 * ((i / 9) % 3 != 0));
    XmsFromHost(game.xmsTexture[k], 0, block.data(), kStagingBytes);
  }
  for (int16_t l : {int16_t{3}, int16_t{11}}) {
    uint8_t* p = LayerPixels(l);
    for (int i = 0; i < kLayerBytes; ++i) p[i] = static_cast<uint8_t>(1 + i % 251);
  }
  DrawStatusBar();
}

// The frame as a grey picture of its palette indexes, to look at.
void WritePicture(const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P5 %d %d 255\n", kLayerWidth, kLayerHeight);
  std::fwrite(LayerPixels(1), 1, kLayerBytes, f);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (!render_bench::StartMachine()) {
    std::fprintf(stderr, "render_capacity_bench: the kit did not start: %s\n", KitErrorText().c_str());
    return 1;
  }
  game.horizonRow = 100;
  game.floorColour = 20;
  FillPictures();
  BuildCapacityPart();
  render_bench::RenderFrame();
  if (argc > 1) WritePicture(argv[1]);
  std::printf("capacity part: %d world vertices, %d world triangles, %d faces drawn\n", game.worldVertexCount,
              game.worldTriangleCount, game.faceCount);
  const double us = render_bench::MicrosecondsPerFrame(200);
  std::printf("capacity part: %.1f microseconds per frame (goal: at most 2000)\n", us);

  // The fills alone: the whole screen covered once by two textured triangles, then by two flat ones.
  for (const bool textured : {true, false}) {
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 2000;
    for (int r = 0; r < kRounds; ++r) {
      if (textured) {
        FillTriangleTextured(1, 0, 0, 0, 199, 319, 199, 0, 0, 0, 63, 63, 63, game.textureBuffer);
        FillTriangleTextured(1, 0, 0, 319, 199, 319, 0, 0, 0, 63, 63, 63, 0, game.textureBuffer);
      } else {
        FillTriangle(1, 0, 0, 0, 199, 319, 199, 5);
        FillTriangle(1, 0, 0, 319, 199, 319, 0, 6);
      }
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf("whole screen, %s: %.1f microseconds\n", textured ? "textured" : "flat", took.count() / kRounds);
  }
  return 0;
}
