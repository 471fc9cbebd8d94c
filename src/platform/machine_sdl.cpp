// The sdl machine: real time, the window's events as set-1 key codes, waits that sleep instead of spinning,
// and an audio device fed by the kit's mixer.
#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include <limits>

#include "platform/harness_internal.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/machine_pad.h"
#include "platform/settings.h"

namespace {

constexpr int kPlentyOfEmsPages = 2048;
constexpr int kKeyCodes = 128;

struct Sdl {
  bool open = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool redraw = false;              // the window was exposed or resized: present even if nothing changed
  int held[kKeyCodes] = {};         // keys down per set-1 code (both Ctrl keys share one code)
  bool enterTaken = false;          // the Enter of Alt+Enter goes to the window, not to the game
  SDL_AudioDeviceID audio = 0;
  bool muted = false;               // focus lost with [focus] mute on and pause off: silence, the mixer goes on
};

Sdl sdl;

void KeyEvent(const SDL_KeyboardEvent& key, bool down) {
  const SDL_Scancode sc = key.keysym.scancode;
  const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
  if (down && key.repeat != 0) return;
  if (enter && down && (key.keysym.mod & KMOD_ALT) != 0) {
    SdlScreenToggleFullscreen();
    sdl.redraw = true;
    sdl.enterTaken = true;
    return;
  }
  if (enter && !down && sdl.enterTaken) {
    sdl.enterTaken = false;
    return;
  }
  SdlScanCodeEvent(MappedScanCode(static_cast<int>(sc)), down);
}

}  // namespace

// One more (or one fewer) host key or pad control holding a scan code down: the game sees the first press
// and the last release.
void SdlScanCodeEvent(int code, bool down) {
  if (code <= 0 || code >= kKeyCodes) return;
  if (down) {
    ++sdl.held[code];
    KitKeyEvent(code, true);
  } else if (sdl.held[code] > 0 && --sdl.held[code] == 0) {
    KitKeyEvent(code, false);
  }
}

namespace {

// Keys let go while the window had no focus never report their release: let them go now.
void ReleaseAll() {
  for (int code = 0; code < kKeyCodes; ++code) {
    if (sdl.held[code] > 0) KitKeyEvent(code, false);
    sdl.held[code] = 0;
  }
  sdl.enterTaken = false;
}

// Focus lost or the window minimised: the game stops (or only falls silent), and says so in the title.
void FocusChanged(bool focused) {
  const HostSettings& s = Settings();
  if (s.pauseOnFocusLoss) {
    MachineSetPaused(!focused);
    if (sdl.audio != 0) SDL_PauseAudioDevice(sdl.audio, focused ? 0 : 1);
    SdlScreenSetTitle(focused ? "brask" : "brask (paused)");
  } else if (s.muteOnFocusLoss) {
    MachineLockAudio();
    sdl.muted = !focused;
    MachineUnlockAudio();
  }
}

void Handle(const SDL_Event& e) {
  if (PadHandleEvent(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      KitQuitRequested();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          KitQuitRequested();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          ReleaseAll();
          FocusChanged(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          FocusChanged(true);
          sdl.redraw = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          sdl.redraw = true;
          SdlScreenSizeChanged();
          break;
        case SDL_WINDOWEVENT_RESTORED:
          sdl.redraw = true;
          SdlScreenSizeChanged();
          if (SdlScreenHasFocus()) FocusChanged(true);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) Handle(e);
}

void PresentIfChanged() {
  if (!SdlScreenShown()) return;
  const bool changed = KitTakeScreenChanged();
  if (changed || sdl.redraw) {
    sdl.redraw = false;
    SdlScreenPresent();
  }
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - sdl.start)
      .count();
}

// Sleeps until an event arrives or the milliseconds pass, then handles what came.
void SleepFor(int ms) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms) != 0) {
    Handle(e);
    Pump();
  }
}

bool Open() {
  if (sdl.open) return true;
  // The window's own surface, not a software OpenGL texture behind it: our scaler is far cheaper.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl: %s\n", SDL_GetError());
    return false;
  }
  // Game controllers are welcome but not needed.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  sdl.open = true;
  sdl.start = std::chrono::steady_clock::now();
  return true;
}

void CloseAudio() {
  if (sdl.audio == 0) return;
  SDL_CloseAudioDevice(sdl.audio);
  sdl.audio = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Close() {
  if (!sdl.open) return;
  CloseAudio();
  PadCloseAll();
  SdlScreenHide();
  SDL_Quit();
  sdl.open = false;
  for (int& h : sdl.held) h = 0;
}

int EmsPages() { return kPlentyOfEmsPages; }

void SetGraphics(bool on) {
  if (on) {
    if (SdlScreenShow()) sdl.redraw = true;
  } else {
    SdlScreenHide();
  }
}

void WaitUntil(int64_t moment) {
  PresentIfChanged();
  Pump();
  HarnessRunDueEvents(Now());
  for (;;) {
    const int64_t now = Now();
    const int64_t until = std::min(moment, HarnessNextTimedEvent());
    if (now >= moment) break;
    const int64_t left = std::max<int64_t>(until - now, 0);
    SleepFor(static_cast<int>(std::min<int64_t>((left + kNsPerMs - 1) / kNsPerMs, 100)));
    HarnessRunDueEvents(Now());
    if (sdl.redraw) PresentIfChanged();
  }
}

void IdleTurn() {
  PresentIfChanged();
  Pump();
  HarnessRunDueEvents(Now());
  // Paused, nothing happens until an event: sleep long (an event still wakes at once).
  SleepFor(MachinePaused() ? 50 : 1);
}

void AudioCallback(void*, Uint8* stream, int length) {
  MixSound(stream, length);
  ApplyVolume(stream, length, sdl.muted ? 0 : Settings().volume);
}

// A machine with no sound device of its own still has the card BLASTER describes: it plays to nobody. The
// game and the launcher go on as on a DOS machine with a card and no loudspeakers, and the player is told
// once why nothing is heard.
bool SilentCard(const char* why) {
  std::fprintf(stderr, "No sound device (%s): playing without sound\n", why);
  return true;
}

// The sound library under SDL writes its own lines to stderr while it looks for a device (a machine without
// one gets eight lines of "ALSA lib ..."); SDL's error text says what matters, in our one line. Standard
// error goes to /dev/null while the device is looked for and opened, and comes back after.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

bool OpenAudio(int rate) {
  CloseAudio();
  std::string why;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) why = SDL_GetError();
  }
  if (!why.empty()) return SilentCard(why.c_str());
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = rate;
  want.format = AUDIO_U8;
  want.channels = 1;
  want.samples = 512;
  want.callback = AudioCallback;
  SDL_AudioSpec have;
  {
    QuietStderr quiet;
    sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (sdl.audio == 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SilentCard(why.c_str());
  }
  SDL_PauseAudioDevice(sdl.audio, 0);
  return true;
}

void LockAudio() {
  if (sdl.audio != 0) SDL_LockAudioDevice(sdl.audio);
}

void UnlockAudio() {
  if (sdl.audio != 0) SDL_UnlockAudioDevice(sdl.audio);
}

}  // namespace

void ApplyVolume(uint8_t* samples, int length, int volume) {
  if (volume >= 100) return;  // the mixer's own bytes, untouched
  if (volume <= 0) {
    std::memset(samples, 128, static_cast<size_t>(std::max(length, 0)));
    return;
  }
  // Unsigned 8-bit samples: the loudness is the distance from 128.
  for (int i = 0; i < length; ++i) samples[i] = static_cast<uint8_t>(128 + (samples[i] - 128) * volume / 100);
}

const MachineBackend kSdlMachine = {
    Open, Close, EmsPages, SetGraphics, Now, WaitUntil, IdleTurn, OpenAudio, CloseAudio, LockAudio, UnlockAudio,
};
