// The sound table: slot number -> file, loaded once at start-up.
#include "world/sound_table.h"

#include "media/media.h"
#include "platform/kit.h"
#include "state/game_state.h"

// Effects are numbered by their place in this table: entry 0 is null, so slot 1 is pistol.wav and
// slot 31 hitme.wav, with no shift between table and kit slots. LoadSoundTable starts the sound
// and fills the slots; PlayGameSound then plays by the same number. Both go by game.soundOn, so a
// failed start also silences later plays.
const char* const kSoundFiles[kSoundTableSize + 1] = {
    nullptr,
    "DATA\\SFX\\pistol.wav",   "DATA\\SFX\\shotgun.wav", "DATA\\SFX\\gcook.wav",   "DATA\\SFX\\swpup.wav",
    "DATA\\SFX\\itemup.wav",   "DATA\\SFX\\kldh.wav",    "DATA\\SFX\\scream.wav",  "DATA\\SFX\\srlaunch.wav",
    "DATA\\SFX\\doorcls.wav",  "DATA\\SFX\\tnmov.wav",   "DATA\\SFX\\stop.wav",    "DATA\\SFX\\logo.wav",
    "DATA\\SFX\\deth2.wav",    "DATA\\SFX\\machine.wav", "DATA\\SFX\\1.wav",       "DATA\\SFX\\boing.wav",
    "DATA\\SFX\\1key.wav",     "DATA\\SFX\\2key.wav",    "DATA\\SFX\\3key.wav",    "DATA\\SFX\\nlevel.wav",
    "DATA\\SFX\\opdoor.wav",   "DATA\\SFX\\e1hit.wav",   "DATA\\SFX\\e2hit.wav",   "DATA\\SFX\\e3hit.wav",
    "DATA\\SFX\\e1die.wav",    "DATA\\SFX\\e2die.wav",   "DATA\\SFX\\e3die.wav",   "DATA\\SFX\\eattack.wav",
    "DATA\\SFX\\eweap1.wav",   "DATA\\SFX\\eweap2.wav",  "DATA\\SFX\\hitme.wav",
};

void LoadSoundTable() {
  // A card that cannot be started only switches the sound off, without a word.
  if (InitSound(0, 6, 22050, -1, -1, -1) != 0) game.soundOn = 0;
  // Sound already off on entry ends here too, with no file loaded.
  if (game.soundOn != 1) return;
  for (int16_t slot = 1; slot <= kSoundTableSize; ++slot) {
    // Unlike a failed start, a file that does not load ends the program.
    if (LoadSound(slot, kSoundFiles[slot]) != 0) FatalError();
  }
}

void PlayGameSound(int16_t slot, int16_t voice) {
  if (game.soundOn == 1) PlaySound(slot, voice, 22050, 0);
}
