// How long the readers take: a full-screen BSAVE picture drawn into a layer, and one FLI frame decoded
// from byte-run and from line-delta chunks. Prints microseconds per picture or frame (best of five runs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "media/fli_codec.h"
#include "media/media.h"
#include "media/picture_codec.h"

namespace {
double MicrosecondsPerRun(int runs, const std::function<void()>& body) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) body();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / runs);
  }
  return best;
}

// A title-screen-like picture: bands of colour with some detail, the kind of art the intros carry.
std::vector<uint8_t> Scene(int shift) {
  std::vector<uint8_t> px(64000);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      px[y * 320 + x] = static_cast<uint8_t>(((x + shift) / 12 + y / 10) % 64 + ((x * y + shift) % 17 == 0 ? 100 : 0));
  return px;
}
}  // namespace

int main() {
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i % 64);
  std::vector<uint8_t> layer(64000);
  volatile uint8_t sink = 0;

  const auto screen = Scene(0);
  const auto bsave = EncodeBsavePicture(screen.data(), 320, 200, palette.data());
  const double bsaveUs = MicrosecondsPerRun(2000, [&] {
    media::PictureHeader header;
    media::ReadPictureHeader(bsave, header);
    media::DrawPicture(bsave, header, media::PictureTarget{layer.data(), 320, 200, 0, 0}, palette.data());
    sink = static_cast<uint8_t>(sink + layer[1234]);
  });

  // Two frames: the first all byte-run, the second a line delta over a quarter of the screen.
  std::vector<FliFrame> frames(2);
  frames[0].pixels = screen;
  frames[0].palette = palette;
  frames[1] = frames[0];
  const auto moved = Scene(5);
  for (int y = 50; y < 150; ++y)
    for (int x = 80; x < 240; ++x) frames[1].pixels[y * 320 + x] = moved[y * 320 + x];
  const auto fli = EncodeFli(frames, 1);
  const size_t second = media::kFliHeaderBytes + (fli[128] | fli[129] << 8 | fli[130] << 16);
  std::vector<uint16_t> types;
  auto decodeAt = [&](size_t at, std::vector<uint16_t>* seen) {
    size_t pos = at;
    bool changed = false;
    media::DecodeFliFrame(fli, pos, layer.data(), palette.data(), changed, seen);
    sink = static_cast<uint8_t>(sink + layer[4321]);
  };
  decodeAt(media::kFliHeaderBytes, &types);
  decodeAt(second, &types);
  const double brunUs = MicrosecondsPerRun(2000, [&] { decodeAt(media::kFliHeaderBytes, nullptr); });
  const double lcUs = MicrosecondsPerRun(2000, [&] { decodeAt(second, nullptr); });

  std::printf("full-screen BSAVE picture into a layer: %.1f us\n", bsaveUs);
  std::printf("FLI frame, byte-run (chunk types");
  for (size_t i = 0; i + 1 < types.size(); ++i) std::printf(" %u", types[i]);
  std::printf("): %.1f us\n", brunUs);
  std::printf("FLI frame, line delta over 160x100 (chunk type %u): %.1f us\n", types.back(), lcUs);
  return 0;
}
