// Full screen where no window manager answers: SDL asks the window manager for full screen and from then on
// takes the window to be the size of the display; with nobody to answer, the X window keeps its old size
// and the picture is laid out for the wrong one. Here the X window is made the size SDL believes it is.
// libX11 is the one SDL itself loaded; nothing is linked for it.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/machine_internal.h"

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using GetGeometry = int (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
using MoveResize = int (*)(Display*, Window, int, int, unsigned, unsigned);
using Flush = int (*)(Display*);

struct X11 {
  bool looked = false;
  GetGeometry getGeometry = nullptr;
  MoveResize moveResize = nullptr;
  Flush flush = nullptr;
};

X11 x11;

bool LoadX11() {
  if (!x11.looked) {
    x11.looked = true;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (lib != nullptr) {
      x11.getGeometry = reinterpret_cast<GetGeometry>(SDL_LoadFunction(lib, "XGetGeometry"));
      x11.moveResize = reinterpret_cast<MoveResize>(SDL_LoadFunction(lib, "XMoveResizeWindow"));
      x11.flush = reinterpret_cast<Flush>(SDL_LoadFunction(lib, "XFlush"));
    }
  }
  return x11.getGeometry != nullptr && x11.moveResize != nullptr && x11.flush != nullptr;
}

}  // namespace

void SdlMatchWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  if (!LoadX11()) return;
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (x11.getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) ==
      0) {
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (static_cast<int>(width) == w && static_cast<int>(height) == h) return;
  int px = 0, py = 0;
  SDL_GetWindowPosition(window, &px, &py);
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
      px = bounds.x;
      py = bounds.y;
    }
  }
  x11.moveResize(info.info.x11.display, info.info.x11.window, px, py, static_cast<unsigned>(w),
                 static_cast<unsigned>(h));
  x11.flush(info.info.x11.display);
}

#else

void SdlMatchWindowSize(SDL_Window*) {}

#endif
