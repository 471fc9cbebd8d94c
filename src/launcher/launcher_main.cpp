// The launcher's entry: the kit with five layers and three sound slots, the command line, sound, the two
// intro animations, the credits and the title menu, then the game in the launcher's place.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/launcher.h"
#include "media/media.h"
#include "platform/harness.h"
#include "platform/fatal.h"
#include "platform/kit.h"
#include "platform/program.h"

namespace {

constexpr int16_t kLayers = 5;
constexpr int16_t kSoundSlots = 3;
constexpr int16_t kVoices = 2;
constexpr int16_t kMixRate = 22050;
constexpr int16_t kSoundPort = 0x220;  // the port is fixed; interrupt and DMA come from BLASTER

// The sound slots in loading order: 1 the logo, 2 the menu's click, 3 the scream of QUIT.
constexpr const char* kSoundFiles[kSoundSlots] = {
    "DATA\\SFX\\logo.wav",
    "DATA\\SFX\\srlaunch.wav",
    "DATA\\SFX\\scream.wav",
};

void Check(int16_t result) {
  if (result != 0) LauncherExitWithError();
}

// The window's close button (or the harness's quit) during the intro takes effect between its steps.
void EndIfAsked() {
  if (HarnessShouldQuit()) LauncherEnd();
}

// The block arrays run from 0 to BlockSize, in 16-bit words.
std::vector<uint16_t> BlockArray(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return std::vector<uint16_t>(static_cast<size_t>(BlockSize(x1, y1, x2, y2)) + 1, 0);
}

// The game replaces the launcher; what comes back here is the reason it could not be started.
[[noreturn]] void StartGame() {
  StartProgram("brask.exe", launcher.launcherSoundOn == 1 ? "" : "NOSFX");
  const int reason = errno;
  std::printf("brask.exe: the game could not be started (%s)\n", std::strerror(reason));
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace

std::span<uint8_t> BlockBytes(std::vector<uint16_t>& words) {
  return {reinterpret_cast<uint8_t*>(words.data()), words.size() * sizeof(uint16_t)};
}

// Trailing blanks are kept: "NOSFX " is not the word.
std::string LauncherCommandLine(const std::string& tail) { return UpperCaseTail(tail); }

// On DOS the launcher gives 83000 bytes of its heap back so that the animation player finds its 64 KB
// of base memory. Here the player takes its buffer from the host, so lending and taking back do nothing;
// they keep their places in the start-up and on every way out.
// A failure from here on (a kit error, a missing palette file) closes the kit, then takes the memory back,
// then prints its line.
void LendHeapToDos() { AddFatalCleanup(TakeHeapBack, FatalStage::kBeforeLine); }
void TakeHeapBack() {}

// The line is made before CloseKit, which may set errors of its own: the file the failure was about, then
// the kit's 32-character text.
void LauncherExitWithError() {
  const std::string file = KitErrorFile();
  FatalExit(file.empty() ? KitErrorText() : file + ": " + KitErrorText());
}

void LauncherEnd() {
  HarnessFinish();
  CloseKit();
  TakeHeapBack();
  std::exit(0);
}

void CreateLauncherArrays() {
  launcher.tileH1 = BlockArray(0, 0, 63, 63);
  launcher.textureD2 = BlockArray(0, 0, 12, 12);
  launcher.textureTex8 = BlockArray(0, 0, 12, 12);
}

void LauncherMain() {
  // 1. The arrays.
  CreateLauncherArrays();

  // 2. The kit, still in text mode: a failure is shown on the console.
  Check(InitKit(kLayers, kSoundSlots, 0));

  // 3. Sound is off for exactly "NOSFX".
  launcher.launcherSoundOn = LauncherCommandLine(CommandLineTail()) == "NOSFX" ? 0 : 1;

  // 4-5. Memory for the animation player, the keyboard.
  LendHeapToDos();
  InstallKeyboard();

  // 6. Sound, and the logo's sound at once.
  if (launcher.launcherSoundOn == 1) {
    Check(InitSound(0, kVoices, kMixRate, kSoundPort, -1, -1));
    for (int16_t slot = 1; slot <= kSoundSlots; ++slot) Check(LoadSound(slot, kSoundFiles[slot - 1]));
    PlaySound(1, 2, kMixRate, 0);
  }

  // 7-11. The screen and the two animations, any key skipping each; the fades cannot be skipped.
  Check(InitVideo());
  Check(PlayFLI("DATA\\FLIS\\logo.fli", 1, -1, 0));
  EndIfAsked();
  FadeToColour(0, 0, 0);
  ClearLayer(1);
  ClearLayer(0);
  Check(PlayFLI("DATA\\FLIS\\3d.fli", 1, -1, 0));
  EndIfAsked();
  FadeToColour(0, 0, 0);

  // 12-13. The credits and the menu, which comes back only for NEW GAME.
  PrepareCredits();
  RunTitleMenu();

  // 14-16. Silence, the kit closed, the game in our place.
  if (launcher.launcherSoundOn == 1) {
    StopVoice(1);
    StopVoice(2);
  }
  HarnessFinish();
  CloseKit();
  TakeHeapBack();
  StartGame();
}
