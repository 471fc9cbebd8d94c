// A virtual game controller through SDL's virtual joystick, for testing the pad map without a pad.
#include "platform/machine_pad_virtual.h"

#include <SDL.h>

namespace {

// Makes a virtual SDL game controller and sets its buttons and axes by SDL's names. The setters
// act on the joystick VirtualPadAttach opened, so a successful attach comes first and
// VirtualPadDetach last.
SDL_Joystick* joystick = nullptr;
int deviceIndex = -1;

}  // namespace

bool VirtualPadAttach() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "brask virtual pad";
  deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex < 0) return false;
  joystick = SDL_JoystickOpen(deviceIndex);
  SDL_PumpEvents();
  return joystick != nullptr && SDL_IsGameController(deviceIndex) == SDL_TRUE;
}

void VirtualPadButton(const char* name, bool down) {
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name);
  SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
  // SDL holds the virtual state back until an update, which turns the change into events for the
  // next poll.
  SDL_JoystickUpdate();
}

void VirtualPadAxis(const char* name, int value) {
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name);
  SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(value));
  SDL_JoystickUpdate();
}

void VirtualPadDetach() {
  // The handle is closed before its device is detached; resetting both variables makes a second
  // call do nothing.
  if (joystick != nullptr) SDL_JoystickClose(joystick);
  joystick = nullptr;
  if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
  deviceIndex = -1;
}
