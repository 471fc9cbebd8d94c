// Starting and stopping the kit: its result codes, the error texts, and closing when never started.
#include "kit_fixture.h"

namespace {

// Unlike KitTest, this fixture leaves the kit unstarted, so each test calls InitKit itself and can
// check its result. TearDown removes the EMS variables so that a limit set here does not reach a
// later test in the same process.
class KitCoreTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshHeadless(); }
  void TearDown() override {
    CloseKit();
    unsetenv("BRASK_EMS");
    unsetenv("BRASK_EMS_PAGES");
  }
};

}  // namespace

TEST_F(KitCoreTest, InitKitCodesFromTheMachinesEms) {
  struct Case {
    const char* ems;    // BRASK_EMS, or nullptr
    const char* pages;  // BRASK_EMS_PAGES, or nullptr
    int16_t layers, slots;
    int16_t code;
    const char* text;
  };
  // Each layer and each sound slot costs 4 pages, so 5 layers and no slots need 20: 20 pages pass
  // and 19 give code 3. Asking for nothing succeeds even with 0 pages.
  const Case cases[] = {
      {"0", nullptr, 13, 31, 2, "No EMM driver detected"},
      {nullptr, "175", 13, 31, 3, "Not enough free EMS memory"},  // 4 x 13 + 4 x 31 = 176
      {nullptr, "176", 13, 31, 0, ""},
      {nullptr, "0", 0, 0, 0, ""},
      {nullptr, "20", 5, 0, 0, ""},
      {nullptr, "19", 5, 0, 3, "Not enough free EMS memory"},
  };
  for (const Case& c : cases) {
    CloseKit();
    // Must come before the setenv calls, since it clears both variables; otherwise the first
    // case's "0" would carry over into the next. A kit left open by a successful case would make
    // InitKit answer 4.
    FreshHeadless();
    if (c.ems != nullptr) setenv("BRASK_EMS", c.ems, 1);
    if (c.pages != nullptr) setenv("BRASK_EMS_PAGES", c.pages, 1);
    EXPECT_EQ(InitKit(c.layers, c.slots, 0), c.code) << c.layers << " " << c.slots;
    std::string text = KitErrorText();
    EXPECT_EQ(text.size(), 32u);
    // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the trimmed
    // result is the empty string expected on success.
    EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), c.text);
    EXPECT_EQ(KitStarted(), c.code == 0);
  }
}

TEST_F(KitCoreTest, StartedTwiceAndClosedTwice) {
  ASSERT_EQ(InitKit(13, 31, 0), 0);
  EXPECT_EQ(KitLayerCount(), 13);
  EXPECT_EQ(SoundSlotCount(), 31);
  EXPECT_EQ(InitKit(13, 31, 0), 4);
  EXPECT_EQ(KitErrorText(), "Game kit already started        ");
  EXPECT_TRUE(KitStarted());  // the first start still holds
  EXPECT_EQ(InitVideo(), 0);
  CloseKit();
  CloseKit();
  EXPECT_FALSE(KitStarted());
  EXPECT_EQ(LayerPixels(0), nullptr);
  EXPECT_EQ(SoundSlotData(1), nullptr);
  // And it starts again after closing.
  EXPECT_EQ(InitKit(2, 0, 0), 0);
}

TEST_F(KitCoreTest, ErrorTextsArePaddedTo32) {
  struct Case {
    KitError index;
    const char* text;
  };
  const Case cases[] = {
      {kErrNone, ""},
      {kErrNo386, "386 or better CPU not found"},
      {kErrLayer, "Unknown layer number"},
      {kErrDspReset, "Failed to reset sound card DSP"},
      {kErrOpenFile, "Unable to open file"},
      {kErrSoundTooLarge, "Sound exceed 64k size limit"},
      {kErrPictureFit, "Picture does not fit the layer"},
      {kErrBlockBuffer, "Block buffer too small"},
      {kErrTooManyVoices, "Too many voices"},
  };
  for (const Case& c : cases) {
    SetKitError(c.index);
    std::string expected = c.text;
    expected.resize(32, ' ');
    EXPECT_EQ(KitErrorText(), expected);
    EXPECT_EQ(KitLastError(), c.index);
  }
  // Covers the indices missing from the table too, checking only their width.
  for (int i = 0; i < kKitErrorCount; ++i) {
    SetKitError(static_cast<KitError>(i));
    EXPECT_EQ(KitErrorText().size(), 32u);
  }
}

TEST_F(KitCoreTest, OperationsBeforeTheStartDoNothing) {
  // Cleared first, so the code read below must come from ClearLayer.
  SetKitError(kErrNone);
  ClearLayer(0);
  EXPECT_EQ(KitLastError(), kErrKitNotStarted);
  EXPECT_EQ(GetPixel(1, 0, 0), 0);
  // PrintText and PlaySound have no result checked here; they only have to return without
  // crashing.
  PrintText(0, "x", 0, 0, 1);
  EXPECT_NE(InitVideo(), 0);
  PlaySound(1, 1, 22050, 0);
}
