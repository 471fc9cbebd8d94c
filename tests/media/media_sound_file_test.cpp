// The kit's LoadSound: the slot checked before the file, the codes in the reader's order, and the slot
// filled with silence behind the samples.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/media.h"
#include "media_kit_fixture.h"
#include "media_test_files.h"

using namespace media_test;

using LoadSoundTest = MediaKitTest;

// The fixture starts the kit with three slots, so 4 is the first number past the end and 0 and -1
// lie below the range. Each slot gets 6 for a missing file and for a present one. A missing file
// with a good slot gives 1 instead, so 6 here shows that the file was not looked at first.
TEST_F(LoadSoundTest, SlotIsCheckedBeforeTheFile) {
  Write("DATA/a.wav", EncodeWav(std::vector<uint8_t>(10, 1), 22050));
  for (const int16_t slot : {int16_t{4}, int16_t{0}, int16_t{-1}, int16_t{200}}) {
    SCOPED_TRACE(slot);
    // Cleared so that the text checked below comes from this load and not from the pass before.
    SetKitError(kErrNone);
    EXPECT_EQ(LoadSound(slot, "DATA\\MISSING.WAV"), 6);
    EXPECT_EQ(ErrorText(), "Unknown sound slot");
    EXPECT_EQ(LoadSound(slot, "DATA\\A.WAV"), 6);
  }
}

TEST_F(LoadSoundTest, ResultCodesAndTexts) {
  auto make = [](size_t samples, uint32_t rate) { return EncodeWav(std::vector<uint8_t>(samples, 0x30), rate); };
  auto stereo = make(10, 22050);
  // Offsets into the 44-byte WAV header: 22 is the channel count, 20 the format tag and 8 the
  // first letter of WAVE.
  stereo[22] = 2;
  auto tag = make(10, 22050);
  tag[20] = 3;
  auto notWave = make(10, 22050);
  notWave[8] = 'X';
  struct Case { const char* name; std::vector<uint8_t> file; int16_t code; const char* text; };
  // The last file stops at byte 20, just before its bad format tag, so the read error 2 comes out
  // and not the 4 for the tag.
  const Case cases[] = {
      {"65535 bytes", make(65535, 22050), 0, ""},
      {"65536 bytes", make(65536, 22050), 5, "Sound exceed 64k size limit"},
      {"22050 a second", make(100, 22050), 0, ""},
      {"11025 a second", make(100, 11025), 0, ""},
      {"44100 a second", make(100, 44100), 4, "File format not supported"},
      {"stereo", stereo, 4, "File format not supported"},
      {"format tag 3", tag, 4, "File format not supported"},
      {"not WAVE", notWave, 3, "Unknown or bad file format"},
      {"cut in its header", std::vector<uint8_t>(tag.begin(), tag.begin() + 20), 2, "General file reading error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("DATA/s.wav", c.file);
    SetKitError(kErrNone);
    EXPECT_EQ(LoadSound(2, "DATA\\S.WAV"), c.code);
    EXPECT_EQ(ErrorText(), c.text);
  }
  SetKitError(kErrNone);
  EXPECT_EQ(LoadSound(1, "DATA\\NONE.WAV"), 1);
  EXPECT_EQ(ErrorText(), "Unable to open file");
}

TEST_F(LoadSoundTest, SamplesOverSilenceAndTheLengthRecorded) {
  // The 0x11 filling makes any byte the load fails to write stand out from the 0x80 silence.
  std::fill_n(SoundSlotData(3), kSoundSlotBytes, 0x11);
  std::vector<uint8_t> samples(1000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i);
  Write("DATA/s.wav", EncodeWav(samples, 11025));
  ASSERT_EQ(LoadSound(3, "DATA\\S.WAV"), 0);
  EXPECT_EQ(SoundSlotLength(3), 1000);
  const uint8_t* slot = SoundSlotData(3);
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), slot));
  EXPECT_TRUE(std::all_of(slot + 1000, slot + kSoundSlotBytes, [](uint8_t b) { return b == 0x80; }));
  // A refused file leaves the slot and its length alone.
  Write("DATA/big.wav", EncodeWav(std::vector<uint8_t>(70000), 11025));
  EXPECT_EQ(LoadSound(3, "DATA\\BIG.WAV"), 5);
  EXPECT_EQ(SoundSlotLength(3), 1000);
  // Still the second sample of the earlier file, whose samples count up from 0.
  EXPECT_EQ(slot[1], 1);
}
