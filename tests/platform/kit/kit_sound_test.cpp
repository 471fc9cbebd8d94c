// Sound: the BLASTER settings, InitSound's refusals, voices restarting, looping, and the mixer's clamp.
#include "kit_fixture.h"
#include <unistd.h>

#include "platform/kit_internal.h"
#include "platform/machine.h"
#include "platform/sound_log.h"

#include <fstream>
#include <sstream>

// Checks the kit's sound from its settings to the mixed bytes. KitBlasterSettings is tried alone
// on literal strings; the fixture's tests then set BLASTER, start sound with InitSound, fill
// slots, start voices with PlaySound and compare what MixSound writes with bytes worked out by
// hand. BLASTER belongs to the whole process, so the fixture sets it before a test and removes it
// afterwards. InitSound has to come before PlaySound, or the mix stays silent.
TEST(KitBlasterTest, ValuesComeFromTheVariableOnlyWhereAskedFor) {
  struct Case {
    const char* blaster;
    int16_t port, irq, dma;            // given to InitSound
    int16_t failure;
    int16_t wantPort, wantIrq, wantDma;
  };
  // Letters may come in either case and in any order, and T and H are passed over: "T6 D0 I2 A2A0"
  // gives port 0x2A0, interrupt 2 and DMA 0.
  const Case cases[] = {
      {"A220 I5 D1 H5 T6", -1, -1, -1, 0, 0x220, 5, 1},
      {"a240 i7 d3", -1, -1, -1, 0, 0x240, 7, 3},
      {"T6 D0 I2 A2A0", -1, -1, -1, 0, 0x2A0, 2, 0},
      {"A220 I5", -1, -1, -1, kErrBlasterNotSet, 0x220, 5, -1},  // no D
      {"A220 I D1", -1, -1, -1, kErrBlasterNotSet, 0x220, -1, 1},  // I without its digit
      {"", -1, -1, -1, kErrBlasterNotSet, -1, -1, -1},
      {"", 0x220, 5, 1, 0, 0x220, 5, 1},             // nothing asked for: no variable needed
      {"A330 I9 D5", 0x220, -1, 1, 0, 0x220, 9, 1},  // only the interrupt is taken
      {"I10 D1 A220", -1, -1, -1, 0, 0x220, 1, 1},   // one digit each
  };
  for (const Case& c : cases) {
    int16_t port = c.port, irq = c.irq, dma = c.dma;
    EXPECT_EQ(KitBlasterSettings(c.blaster, port, irq, dma), c.failure) << c.blaster;
    // A failing row is checked by its code alone; its want columns are not compared.
    if (c.failure != 0) continue;
    EXPECT_EQ(port, c.wantPort) << c.blaster;
    EXPECT_EQ(irq, c.wantIrq) << c.blaster;
    EXPECT_EQ(dma, c.wantDma) << c.blaster;
  }
}

namespace {

class KitSoundTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    setenv("BLASTER", "A220 I5 D1", 1);
  }
  void TearDown() override {
    unsetenv("BLASTER");
    KitTest::TearDown();
  }
  // A slot holding the given samples.
  static void Fill(int16_t slot, const std::vector<uint8_t>& samples) {
    // The slot must exist, since SoundSlotData gives nullptr for an unknown one, and the samples
    // must fit in kSoundSlotBytes: the copy checks neither.
    std::memcpy(SoundSlotData(slot), samples.data(), samples.size());
    SetSoundSlotLength(slot, static_cast<int32_t>(samples.size()));
  }
  static std::vector<uint8_t> Mix(int n) {
    // The buffer starts as zeros, so a 128 in the result is silence written by MixSound.
    std::vector<uint8_t> out(static_cast<size_t>(n));
    MixSound(out.data(), n);
    return out;
  }
};

}  // namespace

TEST_F(KitSoundTest, InitSoundRefusals) {
  struct Case {
    const char* blaster;  // nullptr: not set
    int16_t voices, rate, dma;
    int16_t code;
  };
  // The DMA channel is judged wherever it comes from: D5 is refused when read from the variable,
  // and a given 4 is refused although the variable says D1.
  const Case cases[] = {
      {nullptr, 6, 22050, -1, kErrBlasterNotSet},
      {"A220 I5", 6, 22050, -1, kErrBlasterNotSet},
      {"A220 I5 D5", 6, 22050, -1, kErrDmaChannel},
      {"A220 I5 D1", 6, 22050, 4, kErrDmaChannel},
      {"A220 I5 D1", 0, 22050, -1, kErrTooManyVoices},
      {"A220 I5 D1", 33, 22050, -1, kErrTooManyVoices},
      {"A220 I5 D1", 6, 100, -1, kErrMixRate},
  };
  for (const Case& c : cases) {
    if (c.blaster == nullptr) {
      unsetenv("BLASTER");
    } else {
      setenv("BLASTER", c.blaster, 1);
    }
    EXPECT_EQ(InitSound(1, c.voices, c.rate, -1, -1, c.dma), c.code) << (c.blaster ? c.blaster : "unset");
    // A refusal must leave sound off, or the next row would get kErrSoundStarted instead of its
    // own code.
    EXPECT_FALSE(SoundStarted());
    EXPECT_EQ(KitLastError(), c.code);
  }
  setenv("BLASTER", "A220 I5 D1", 1);
  EXPECT_EQ(InitSound(1, 6, 22050, -1, -1, -1), 0);
  EXPECT_TRUE(SoundStarted());
  EXPECT_EQ(InitSound(1, 6, 22050, -1, -1, -1), kErrSoundStarted);
}

TEST_F(KitSoundTest, WithoutSoundPlayingIsIgnored) {
  Fill(1, {200, 200});
  PlaySound(1, 1, 22050, 1);
  EXPECT_EQ(Mix(3), (std::vector<uint8_t>{128, 128, 128}));
}

TEST_F(KitSoundTest, VoicesAddAroundTheMiddleAndClamp) {
  ASSERT_EQ(InitSound(1, 6, 22050, -1, -1, -1), 0);
  // Worked by column: 10 + 20 + 128 = 158; 100 - 28 + 128 = 200; 122 + 122 + 128 = 372, held to
  // 255; -128 - 118 + 128 = -118, held to 0.
  Fill(1, {138, 228, 250, 0, 20, 128});
  Fill(2, {148, 100, 250, 10, 10, 128});
  PlaySound(1, 1, 22050, 0);
  PlaySound(2, 2, 22050, 0);
  // (s1 - 128) + (s2 - 128) + 128, held to 0..255; then silence once both have ended.
  EXPECT_EQ(Mix(8), (std::vector<uint8_t>{158, 200, 255, 0, 0, 128, 128, 128}));
}

TEST_F(KitSoundTest, PlayRestartsTheVoiceAndLoopRepeats) {
  ASSERT_EQ(InitSound(1, 6, 22050, -1, -1, -1), 0);
  Fill(1, {130, 131, 132});
  Fill(2, {140, 141});
  PlaySound(1, 1, 22050, 1);
  EXPECT_EQ(Mix(7), (std::vector<uint8_t>{130, 131, 132, 130, 131, 132, 130}));
  PlaySound(2, 1, 22050, 0);  // replaces what the voice played, from the start
  EXPECT_EQ(Mix(3), (std::vector<uint8_t>{140, 141, 128}));
  // At half the mix rate each sample fills two output bytes, so three samples last six bytes and
  // the seventh is silence. Voice 1 has already ended and adds nothing.
  PlaySound(1, 3, 11025, 2);  // half speed, loop values other than 1 play once
  EXPECT_EQ(Mix(7), (std::vector<uint8_t>{130, 130, 131, 131, 132, 132, 128}));
  PlaySound(1, 3, 22050, 1);
  StopVoice(3);
  EXPECT_EQ(Mix(2), (std::vector<uint8_t>{128, 128}));
}

TEST_F(KitSoundTest, UnknownSlotsAndVoicesAreRefused) {
  ASSERT_EQ(InitSound(1, 6, 22050, -1, -1, -1), 0);
  // Clears the error first, so that the code read next comes from PlaySound.
  SetKitError(kErrNone);
  PlaySound(3, 1, 22050, 0);  // two slots in this kit
  EXPECT_EQ(KitLastError(), kErrSoundSlot);
  PlaySound(1, 7, 22050, 0);
  EXPECT_EQ(KitLastError(), kErrVoice);
  StopVoice(0);
  EXPECT_EQ(KitLastError(), kErrVoice);
  EXPECT_EQ(SoundSlotData(0), nullptr);
  EXPECT_EQ(SoundSlotData(3), nullptr);
  // A length beyond the slot is cut to kSoundSlotBytes, not refused.
  SetSoundSlotLength(1, 100000);
  EXPECT_EQ(SoundSlotLength(1), kSoundSlotBytes);
}

TEST_F(KitSoundTest, TheSoundLogHasALineForEveryPlayAndStop) {
  // The process id keeps test runs going on at the same time from sharing one log file.
  const std::string path = ::testing::TempDir() + "kit_sound_log_" + std::to_string(::getpid()) + ".txt";
  setenv("BRASK_SOUNDLOG", path.c_str(), 1);
  SoundLogReset();
  ASSERT_EQ(InitSound(1, 6, 22050, -1, -1, -1), 0);
  PlaySound(2, 3, 22050, 0);
  StopVoice(3);
  PlaySound(1, 6, 22050, 0);
  SoundLogReset();  // closes the file
  unsetenv("BRASK_SOUNDLOG");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Before any frame of the loop: frame 0, at the clock's millisecond.
  const std::string ms = std::to_string(MachineNow() / 1000000);
  EXPECT_EQ(text.str(), "0 " + ms + " PLAY 2 3\n0 " + ms + " STOP 3\n0 " + ms + " PLAY 1 6\n");
}
