// The pad map at work: buttons, stick halves and triggers of every open game controller as scan codes.
#include "platform/machine_pad.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <map>

#include "platform/settings.h"

namespace {

// Turns SDL controller events into scan-code presses and releases. PadHandleEvent finds the pad by
// joystick instance id, ControlIndex turns SDL's name for a button or axis into an index into
// kPadControlNames, and Set passes changes on through SdlScanCodeEvent. Each pad remembers what it
// holds, so removal and PadCloseAll can release it before the controller is closed.
struct Pad {
  SDL_GameController* controller = nullptr;
  std::array<bool, kPadControls> held{};
};

std::map<SDL_JoystickID, Pad> pads;

int ControlIndex(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kPadControls; ++i) {
    if (std::strcmp(kPadControlNames[static_cast<size_t>(i)], name) == 0) return i;
  }
  return -1;
}

void Set(Pad& pad, int control, bool down) {
  // Axis motion repeats the same state many times; a repeated press passed on would raise the
  // count per scan code again with no release to match. Names not in the table arrive as -1 and
  // are dropped here.
  if (control < 0 || pad.held[static_cast<size_t>(control)] == down) return;
  pad.held[static_cast<size_t>(control)] = down;
  const int code = Settings().pad[static_cast<size_t>(control)];
  if (code > 0) SdlScanCodeEvent(code, down);
}

void Axis(Pad& pad, SDL_GameControllerAxis axis, int value) {
  const char* name = SDL_GameControllerGetStringForAxis(axis);
  if (name == nullptr) return;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    Set(pad, ControlIndex(name), value > kTriggerThreshold);
    return;
  }
  const std::string base = name;
  // Both halves are set on every motion: a jump from -20000 to 20000 releases "-" first, then
  // presses "+".
  Set(pad, ControlIndex((base + "-").c_str()), value < -kStickThreshold);
  Set(pad, ControlIndex((base + "+").c_str()), value > kStickThreshold);
}

void Release(Pad& pad) {
  for (int c = 0; c < kPadControls; ++c) Set(pad, c, false);
}

}  // namespace

bool PadHandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Here which is a device index, in the other events an instance id, so the map's key is
      // asked of the opened controller.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (c != nullptr) pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].controller = c;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads.find(e.cdevice.which);
      if (it != pads.end()) {
        Release(it->second);
        SDL_GameControllerClose(it->second.controller);
        pads.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads.find(e.cbutton.which);
      if (it == pads.end()) return true;
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      Set(it->second, ControlIndex(name), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads.find(e.caxis.which);
      if (it != pads.end()) Axis(it->second, static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
      return true;
    }
    default:
      return false;
  }
}

void PadCloseAll() {
  for (auto& [id, pad] : pads) {
    Release(pad);
    SDL_GameControllerClose(pad.controller);
  }
  pads.clear();
}
