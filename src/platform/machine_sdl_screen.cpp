// The window of the sdl backend and the two ways of showing layer 0 in it: a renderer when the machine has
// a real GPU, otherwise our own palette lookup and sharp scaler straight into the window's surface (cheap
// where the only OpenGL is a software one).
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/machine_internal.h"
#include "platform/settings.h"

namespace {

constexpr int kDefaultScale = 3;   // the window opens at 960x720 where the desktop has the room

struct Screen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;    // only on a real GPU
  SDL_Texture* frameTexture = nullptr; // 320x200, drawn nearest into sharpTexture
  SDL_Texture* sharpTexture = nullptr; // the whole-number repeat, stretched linearly into the window
  int sharpWidth = 0, sharpHeight = 0;
  std::string path;
  // the window-surface way
  SDL_Surface* surface = nullptr;
  int surfaceWidth = 0, surfaceHeight = 0;
  int windowedWidth = 0, windowedHeight = 0, windowedX = 0, windowedY = 0;  // before full screen
  SDL_Surface* staging = nullptr;      // when the window's pixels are not four 8-bit channels
  Viewport view;
  SharpAxis columns, rows;
  bool wholeWindow = true;             // borders to black and the whole window updated
  std::vector<uint32_t> frame = std::vector<uint32_t>(kLayerBytes);
  std::vector<uint32_t> rowCache;
};

Screen screen;
std::string lastPlacement;  // the window's place when it was last hidden

// A window handed over by the program that started us: BRASK_WINDOW=x,y,width,height,fullscreen.
bool HandedOverPlacement(SDL_Rect& at, bool& fullscreen) {
  const char* text = std::getenv("BRASK_WINDOW");
  int full = 0;
  if (text == nullptr || std::sscanf(text, "%d,%d,%d,%d,%d", &at.x, &at.y, &at.w, &at.h, &full) != 5) return false;
  if (at.w < 320 || at.h < 240 || at.w > 16384 || at.h > 16384) return false;
  fullscreen = full != 0;
  return true;
}

// The window as the settings have it: size, place, display and full screen.
SDL_Window* MakeWindow() {
  SDL_Rect at;
  bool fullscreen = false;
  if (HandedOverPlacement(at, fullscreen)) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* w = SDL_CreateWindow("brask", at.x, at.y, at.w, at.h, flags);
    if (w != nullptr) {
      SDL_SetWindowMinimumSize(w, 320, 240);
      return w;
    }
  }
  const HostSettings& s = Settings();
  const int display = s.display < SDL_GetNumVideoDisplays() ? s.display : 0;
  int scale = kDefaultScale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    scale = std::clamp(std::min((usable.w - 32) / 320, (usable.h - 64) / 240), 1, kDefaultScale);
  }
  const int width = s.windowWidth > 0 ? s.windowWidth : 320 * scale;
  const int height = s.windowHeight > 0 ? s.windowHeight : 240 * scale;
  const int x = s.windowX >= 0 ? s.windowX : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  const int y = s.windowY >= 0 ? s.windowY : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow("brask", x, y, width, height, flags);
  if (w != nullptr) SDL_SetWindowMinimumSize(w, 320, 240);
  // Where Alt+Enter goes back to from a start in full screen.
  screen.windowedWidth = width;
  screen.windowedHeight = height;
  screen.windowedX = x;
  screen.windowedY = y;
  return w;
}

Viewport PictureIn(int width, int height) {
  const HostSettings& s = Settings();
  return FitPicture(width, height, s.scale == ScaleMode::kInteger, s.aspect);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A renderer worth using: accelerated, and not OpenGL drawn by the processor (llvmpipe and its kin).
bool RealGpu(SDL_Renderer* renderer, std::string& name) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  name = info.name;
  if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || name == "software") return false;
  if (name.rfind("opengl", 0) == 0) {
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const unsigned char* text = getString(0x1F01);  // GL_RENDERER
    if (text == nullptr) return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    const std::string lower = Lower(gl);
    name += " on " + gl;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"}) {
      if (lower.find(soft) != std::string::npos) return false;
    }
  }
  return true;
}

bool FourByteChannels(const SDL_PixelFormat* f) {
  auto byteMask = [](Uint32 m) { return m == 0xFFu || m == 0xFF00u || m == 0xFF0000u || m == 0xFF000000u; };
  return f->BytesPerPixel == 4 && byteMask(f->Rmask) && byteMask(f->Gmask) && byteMask(f->Bmask);
}

// Layer 0 through the DAC (6-bit components widened to 8 bits) into 32-bit pixels of a format.
void ConvertFrame(const SDL_PixelFormat* format) {
  const uint8_t* dac = KitDac();
  const uint8_t* layer = LayerPixels(0);
  if (dac == nullptr || layer == nullptr) return;
  uint32_t lookup[256];
  for (int i = 0; i < 256; ++i) {
    auto wide = [](uint8_t v) { return static_cast<Uint8>(((v & 63) << 2) | ((v & 63) >> 4)); };
    lookup[i] = SDL_MapRGB(format, wide(dac[i * 3]), wide(dac[i * 3 + 1]), wide(dac[i * 3 + 2]));
  }
  for (int i = 0; i < kLayerBytes; ++i) screen.frame[static_cast<size_t>(i)] = lookup[layer[i]];
}

void FreeTextures() {
  if (screen.sharpTexture != nullptr) SDL_DestroyTexture(screen.sharpTexture);
  if (screen.frameTexture != nullptr) SDL_DestroyTexture(screen.frameTexture);
  screen.sharpTexture = screen.frameTexture = nullptr;
  screen.sharpWidth = screen.sharpHeight = 0;
}

void PresentRenderer() {
  SDL_Renderer* r = screen.renderer;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(r, &width, &height) != 0) return;
  const Viewport v = PictureIn(width, height);
  const ScaleMode mode = Settings().scale;
  const int sw = kScreenWidth * std::max(1, v.w / kScreenWidth);
  const int sh = kScreenHeight * std::max(1, v.h / kScreenHeight);
  if (screen.sharpTexture == nullptr || sw != screen.sharpWidth || sh != screen.sharpHeight) {
    if (screen.sharpTexture != nullptr) SDL_DestroyTexture(screen.sharpTexture);
    screen.sharpTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
    if (screen.sharpTexture != nullptr) SDL_SetTextureScaleMode(screen.sharpTexture, SDL_ScaleModeLinear);
    screen.sharpWidth = sw;
    screen.sharpHeight = sh;
  }
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  ConvertFrame(format);
  SDL_FreeFormat(format);
  SDL_UpdateTexture(screen.frameTexture, nullptr, screen.frame.data(), kScreenWidth * 4);
  const SDL_Rect dst = {v.x, v.y, v.w, v.h};
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_SetTextureScaleMode(screen.frameTexture, mode == ScaleMode::kSmooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (mode == ScaleMode::kSharp && screen.sharpTexture != nullptr && SDL_SetRenderTarget(r, screen.sharpTexture) == 0) {
    SDL_RenderCopy(r, screen.frameTexture, nullptr, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, screen.sharpTexture, nullptr, &dst);
  } else {
    SDL_RenderClear(r);
    SDL_RenderCopy(r, screen.frameTexture, nullptr, &dst);
  }
  SDL_RenderPresent(r);
}

void PresentSurface() {
  SDL_Surface* s = SDL_GetWindowSurface(screen.window);
  if (s == nullptr) return;
  if (s != screen.surface || s->w != screen.surfaceWidth || s->h != screen.surfaceHeight) {
    screen.surface = s;
    screen.surfaceWidth = s->w;
    screen.surfaceHeight = s->h;
    screen.view = PictureIn(s->w, s->h);
    SharpAxis (*build)(int, int) = BuildSharpAxis;
    if (Settings().scale == ScaleMode::kInteger) build = BuildNearestAxis;
    if (Settings().scale == ScaleMode::kSmooth) build = BuildLinearAxis;
    screen.columns = build(kScreenWidth, screen.view.w);
    screen.rows = build(kScreenHeight, screen.view.h);
    if (screen.staging != nullptr) SDL_FreeSurface(screen.staging);
    screen.staging = nullptr;
    if (!FourByteChannels(s->format)) {
      screen.staging = SDL_CreateRGBSurfaceWithFormat(0, screen.view.w, screen.view.h, 32,
                                                      SDL_PIXELFORMAT_XRGB8888);
    }
    screen.wholeWindow = true;
  }
  const Viewport& v = screen.view;
  if (v.w <= 0 || v.h <= 0) return;
  SDL_Rect dst = {v.x, v.y, v.w, v.h};
  if (screen.wholeWindow) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  SDL_Surface* target = screen.staging != nullptr ? screen.staging : s;
  ConvertFrame(target->format);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  uint32_t* pixels = static_cast<uint32_t*>(target->pixels);
  const int pitch = target->pitch / 4;
  if (target == s) pixels += static_cast<ptrdiff_t>(v.y) * pitch + v.x;
  ScaleSharp(screen.frame.data(), screen.columns, screen.rows, pixels, pitch, screen.rowCache);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != s) SDL_BlitSurface(target, nullptr, s, &dst);
  if (screen.wholeWindow) {
    SDL_UpdateWindowSurface(screen.window);
    screen.wholeWindow = false;
  } else {
    SDL_UpdateWindowSurfaceRects(screen.window, &dst, 1);
  }
}

}  // namespace

bool SdlScreenShow() {
  if (screen.window != nullptr) return true;
  screen.window = MakeWindow();
  if (screen.window == nullptr) {
    std::fprintf(stderr, "sdl: no window: %s\n", SDL_GetError());
    return false;
  }
  // Mesa's software OpenGL would start a thread per core for the probe and keep them; the probe needs
  // none (a real GPU's driver does not read this).
  setenv("LP_NUM_THREADS", "0", 0);
  const Uint32 vsync = Settings().vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = SDL_CreateRenderer(screen.window, -1, SDL_RENDERER_ACCELERATED | vsync);
  std::string name;
  if (r != nullptr && RealGpu(r, name)) {
    screen.renderer = r;
    screen.frameTexture =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    SDL_SetTextureScaleMode(screen.frameTexture, SDL_ScaleModeNearest);
    screen.path = "renderer " + name + " (GPU)";
  } else {
    screen.path = r != nullptr ? "window surface (" + name + " is no GPU)" : "window surface (no accelerated renderer)";
    // The probe may have turned the window into an OpenGL one: start again with a plain window.
    if (r != nullptr) {
      SDL_DestroyRenderer(r);
      SDL_DestroyWindow(screen.window);
      screen.window = MakeWindow();
      if (screen.window == nullptr) {
        std::fprintf(stderr, "sdl: no window: %s\n", SDL_GetError());
        return false;
      }
    }
  }
  screen.surface = nullptr;
  screen.wholeWindow = true;
  SDL_ShowWindow(screen.window);
  SDL_RaiseWindow(screen.window);
  SdlMatchWindowSize(screen.window);
  return true;
}

void SdlScreenHide() {
  if (screen.window != nullptr) {
    // In full screen the size is the desktop's, and the next window opens in full screen too.
    const bool full = (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(screen.window, &x, &y);
    SDL_GetWindowSize(screen.window, &w, &h);
    lastPlacement = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                    std::to_string(h) + "," + (full ? "1" : "0");
  }
  FreeTextures();
  if (screen.renderer != nullptr) SDL_DestroyRenderer(screen.renderer);
  screen.renderer = nullptr;
  if (screen.staging != nullptr) SDL_FreeSurface(screen.staging);
  screen.staging = nullptr;
  if (screen.window != nullptr) SDL_DestroyWindow(screen.window);
  screen.window = nullptr;
  screen.surface = nullptr;
}

bool SdlScreenShown() { return screen.window != nullptr; }

void SdlScreenPresent() {
  if (screen.window == nullptr) return;
  if (screen.renderer != nullptr) {
    PresentRenderer();
  } else {
    PresentSurface();
  }
}

void SdlScreenToggleFullscreen() {
  if (screen.window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) {
    SDL_GetWindowSize(screen.window, &screen.windowedWidth, &screen.windowedHeight);
    SDL_GetWindowPosition(screen.window, &screen.windowedX, &screen.windowedY);
  }
  SDL_SetWindowFullscreen(screen.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && screen.windowedWidth > 0) {
    // Back to the window as it was, said again: without a window manager SDL would keep the display's size.
    SDL_SetWindowSize(screen.window, screen.windowedWidth, screen.windowedHeight);
    SDL_SetWindowPosition(screen.window, screen.windowedX, screen.windowedY);
  }
  SdlMatchWindowSize(screen.window);
  SdlScreenSizeChanged();
}

void SdlScreenSizeChanged() {
  // The picture is laid out again from the window's real size at the next present.
  screen.surface = nullptr;
  screen.wholeWindow = true;
}

bool SdlScreenHasFocus() {
  return screen.window != nullptr && (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlScreenSetTitle(const char* title) {
  if (screen.window != nullptr) SDL_SetWindowTitle(screen.window, title);
}

std::string MachinePresentPath() { return screen.path; }

std::string MachineWindowPlacement() { return lastPlacement; }
