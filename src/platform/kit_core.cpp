// Starting and stopping the game kit: memory for the layers and sound slots, error texts, the screen flag.
#include <cstring>

#include "platform/fatal.h"
#include "platform/kit_internal.h"
#include "platform/machine.h"

// Holds the kit's one shared state and carries it from start to stop. InitKit opens the machine,
// checks the memory on offer and sizes the buffers; InitVideo may follow, and CloseKit undoes
// both. In between, drawing code gets its pixels through the layer accessors, which first settle a
// fill still owed to that layer and, for writers, count the access. Failures are left as an error
// index in the state, which the text functions turn into a message, with the file's name where one
// belongs.
KitState kitState;

namespace {

constexpr int kEmsPagesPerLayer = 4;
constexpr int kEmsPagesPerSlot = 4;

// The 30 messages, each padded to 32 characters when handed out.
constexpr const char* kErrorTexts[kKitErrorCount] = {
    "",
    "386 or better CPU not found",
    "No EMM driver detected",
    "Not enough free EMS memory",
    "Game kit already started",
    "Game kit not started",
    "Video mode not available",
    "Unknown layer number",
    "Keyboard handler not installed",
    "Frame rate out of range",
    "BLASTER variable not set",
    "DMA channel not supported",
    "Failed to reset sound card DSP",
    "Old sound card not supported",
    "Sound engine not started",
    "Unknown sound slot",
    "Unknown voice number",
    "Unable to open file",
    "General file reading error",
    "Unknown or bad file format",
    "File format not supported",
    "Sound exceed 64k size limit",
    "Not enough free base memory",
    "Cannot create file",
    "General file writing error",
    "Picture does not fit the layer",
    "Block buffer too small",
    "Sound engine already started",
    "Mixing rate not supported",
    "Too many voices",
};

}  // namespace

// Returns 0 on success; otherwise the error is set and the result is nonzero. Each failure after
// MachineOpen closes the machine again and leaves started false, so a later call can try afresh.
int16_t InitKit(int16_t layers, int16_t soundSlots, int16_t extraKB) {
  (void)extraKB;  // conventional memory is no concern on this machine
  if (kitState.started) {
    kitState.error = kErrKitStarted;
    return 4;
  }
  // Negative counts become 0 before they enter the page sum and the casts to size_t, where a
  // negative value would turn into a huge size.
  if (layers < 0) layers = 0;
  if (soundSlots < 0) soundSlots = 0;
  if (!MachineOpen()) {
    kitState.error = kErrVideoMode;
    return kErrVideoMode;
  }
  const int pages = MachineEmsPages();
  if (pages < 0) {
    MachineClose();
    kitState.error = kErrNoEmm;
    return 2;
  }
  // Two layers and three slots need 4 * 2 + 4 * 3 = 20 pages: 19 fail here, 20 pass.
  if (pages < kEmsPagesPerLayer * layers + kEmsPagesPerSlot * soundSlots) {
    MachineClose();
    kitState.error = kErrEmsFull;
    return 3;
  }
  // Whatever ends the program from here on gives the timer, keyboard, sound and screen back first.
  AddFatalCleanup(CloseKit, FatalStage::kBeforeLine);
  kitState.layerCount = layers;
  // One layer more than was asked for, since numbering starts at 0; the page check above does not
  // count it. All pixels start as colour 0.
  kitState.layerMemory.assign(static_cast<size_t>(layers + 1) * kLayerBytes, 0);
  kitState.owedLayer = -1;
  // Counts of one start never meet those of another: each start's begin far above the last's.
  kitState.layerWrites.assign(static_cast<size_t>(layers) + 1, ++kitState.kitStarts << 40);
  kitState.soundSlots = soundSlots;
  kitState.soundMemory.assign(static_cast<size_t>(soundSlots) * kSoundSlotBytes, 0);
  kitState.soundLengths.assign(static_cast<size_t>(soundSlots) + 1, 0);
  std::memset(kitState.dac, 0, sizeof kitState.dac);
  std::memset(kitState.keys, 0, sizeof kitState.keys);
  kitState.keyboardInstalled = false;
  kitState.quitPending = false;
  kitState.frameRate = 0;
  kitState.ticksTaken = 0;
  kitState.retraceRemainder = 0;
  kitState.graphics = false;
  kitState.started = true;
  kitState.error = kErrNone;
  // Makes the first KitTakeScreenChanged after a start report a change even if nothing has been
  // drawn.
  kitState.screenChanged = true;
  return 0;
}

// A second call returns at once, so an explicit close and the fatal cleanup may both run.
// kitStarts is deliberately not reset: the next start derives its write counts from it.
void CloseKit() {
  if (!kitState.started) return;
  KitCloseSound();
  if (kitState.graphics) MachineSetGraphics(false);
  kitState.graphics = false;
  kitState.keyboardInstalled = false;
  kitState.frameRate = 0;
  MachineClose();
  kitState.layerMemory.clear();
  kitState.layerMemory.shrink_to_fit();
  kitState.owedLayer = -1;
  kitState.soundMemory.clear();
  kitState.soundMemory.shrink_to_fit();
  kitState.soundLengths.clear();
  kitState.layerCount = 0;
  kitState.soundSlots = 0;
  kitState.started = false;
}

// An index outside the table yields the empty message, so the result is 32 characters in every
// case: "Cannot create file" has 18 and gains 14 spaces.
std::string KitErrorText() {
  std::string text = kErrorTexts[kitState.error >= 0 && kitState.error < kKitErrorCount ? kitState.error : 0];
  text.resize(32, ' ');
  return text;
}

void SetKitError(KitError index) { kitState.error = index; }

// Sets no error itself; the path stays until the next call replaces it.
void KitNoteFile(const std::string& dosPath) { kitState.errorFile = dosPath; }

// Only the file operations set these errors, and each names its file first.
std::string KitErrorFile() {
  // The noted path may stem from an earlier operation, so it is handed out only for these errors.
  switch (kitState.error) {
    case kErrOpenFile:
    case kErrReadFile:
    case kErrBadFormat:
    case kErrFormatNotSupported:
    case kErrSoundTooLarge:
    case kErrCreateFile:
    case kErrWriteFile:
    case kErrPictureFit: return kitState.errorFile;
    default: return "";
  }
}

// With a noted path of A.DAT, a failed open gives "A.DAT: Unable to open file"; without a file the
// message stands alone.
std::string KitFailureLine() {
  std::string text = KitErrorText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::string file = KitErrorFile();
  return file.empty() ? text : file + ": " + text;
}
KitError KitLastError() { return kitState.error; }
bool KitStarted() { return kitState.started; }
int16_t KitLayerCount() { return kitState.layerCount; }

int16_t InitVideo() {
  if (!kitState.started) {
    kitState.error = kErrKitNotStarted;
    return kErrKitNotStarted;
  }
  MachineSetGraphics(true);
  kitState.graphics = true;
  kitState.screenChanged = true;
  return 0;
}

// For writers: the count rises on every call, whether or not the caller then changes a pixel. An
// absent layer gives null and leaves the error untouched; KitLayerFor adds the error.
uint8_t* LayerPixels(int16_t layer) {
  if (!KitHasLayer(layer)) return nullptr;
  // The owed fill must land before the pointer goes out, or it would later paint over what the
  // caller draws.
  if (layer == kitState.owedLayer) PayOwedLayer();
  ++kitState.layerWrites[static_cast<size_t>(layer)];
  return kitState.layerMemory.data() + static_cast<size_t>(layer) * kLayerBytes;
}

// A count that has not moved between two calls means LayerPixels gave out no pointer to that layer
// meanwhile.
uint64_t LayerWrites(int16_t layer) {
  if (!KitHasLayer(layer)) return 0;
  return kitState.layerWrites[static_cast<size_t>(layer)];
}

uint8_t* KitLayerFor(int16_t layer) {
  uint8_t* pixels = LayerPixels(layer);
  if (pixels == nullptr) kitState.error = kitState.started ? kErrLayer : kErrKitNotStarted;
  return pixels;
}

// Leaves the write count alone, unlike KitLayerFor, but still settles an owed fill, so the layer's
// memory can change here.
const uint8_t* KitLayerForReading(int16_t layer) {
  if (!KitHasLayer(layer)) {
    kitState.error = kitState.started ? kErrLayer : kErrKitNotStarted;
    return nullptr;
  }
  if (layer == kitState.owedLayer) PayOwedLayer();
  return kitState.layerMemory.data() + static_cast<size_t>(layer) * kLayerBytes;
}

void MarkScreenChanged() { kitState.screenChanged = true; }

// Reading clears the flag: several changes since the last call are reported once, and a second
// caller would miss them.
bool KitTakeScreenChanged() {
  const bool changed = kitState.screenChanged;
  kitState.screenChanged = false;
  return changed;
}
