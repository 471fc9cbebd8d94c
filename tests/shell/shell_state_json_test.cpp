// The state JSON of the harness: names, index ranges, the map as rows, the geometry read from its blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/xms.h"
#include "state/game_state.h"
#include "shell/shell.h"

namespace {

using nlohmann::json;

// Fills the global game with known values, lets GameStateJson turn it into text, parses that text
// and compares names, key ranges and lists with what was put in. The fixture starts its tests from
// a reset state; memory blocks come from Block, whose handles are freed when the test ends, and
// PutWords lays records into them. The last test goes the other way: ParseStartingState turns text
// into assignments, which reach game only through ApplyStartingStateNumbers. It stands outside the
// fixture and so resets game itself.
class ShellStateJson : public ::testing::Test {
 protected:
  void SetUp() override {
    XmsInit();
    game.commandLine.clear();
    ResetGameState();
  }
  void TearDown() override {
    // The reset follows the frees, so that no handle field in game still names a block that has
    // been given back.
    for (int16_t h : handles_) XmsFree(h);
    ResetGameState();
  }
  // Takes the size in kilobytes and records the handle for TearDown; a test stores the result in
  // game and must not free it as well.
  int16_t Block(int16_t kilobytes) {
    const int16_t h = XmsAlloc(kilobytes);
    handles_.push_back(h);
    return h;
  }
  static json State() {
    // With exceptions switched off, text that is not JSON comes back as a discarded value, which
    // the next line reports as a failed check instead of an exception out of the parser.
    const json state = json::parse(GameStateJson(), nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << "not JSON";
    return state;
  }
  std::vector<int16_t> handles_;
};

// Writes 16-bit words low byte first at a byte offset, negatives in two's complement: -2 goes in
// as fe ff. The offset is that of a slot, so the caller multiplies the slot number by the slot
// size.
void PutWords(int16_t handle, uint32_t offset, std::initializer_list<int16_t> words) {
  std::vector<uint8_t> bytes;
  for (int16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w & 0xff));
    bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xff));
  }
  // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
  ASSERT_EQ(XmsFromHost(handle, offset, bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
}

TEST_F(ShellStateJson, EveryPlainNumberUnderItsOwnName) {
  const struct {
    const char* name;
    int16_t GameState::*field;
  } fields[] = {
      {"cameraX", &GameState::cameraX},
      {"cameraY", &GameState::cameraY},
      {"cameraZ", &GameState::cameraZ},
      {"cameraPitch", &GameState::cameraPitch},
      {"cameraYaw", &GameState::cameraYaw},
      {"cameraRoll", &GameState::cameraRoll},
      {"horizonRow", &GameState::horizonRow},
      {"forwardSpeed", &GameState::forwardSpeed},
      {"strafeSpeed", &GameState::strafeSpeed},
      {"quickTurnFrames", &GameState::quickTurnFrames},
      {"health", &GameState::health},
      {"currentWeapon", &GameState::currentWeapon},
      {"wireframeOn", &GameState::wireframeOn},
      {"mapOverlayOn", &GameState::mapOverlayOn},
      {"fpsOverlayOn", &GameState::fpsOverlayOn},
      {"fpsFrameCount", &GameState::fpsFrameCount},
      {"fpsShown", &GameState::fpsShown},
      {"soundOn", &GameState::soundOn},
      {"restoreSlot", &GameState::restoreSlot},
      {"currentLevel", &GameState::currentLevel},
      {"currentPart", &GameState::currentPart},
      {"mapRows", &GameState::mapRows},
      {"mapCols", &GameState::mapCols},
      {"floorColour", &GameState::floorColour},
      {"worldVertexCount", &GameState::worldVertexCount},
      {"worldTriangleCount", &GameState::worldTriangleCount},
      {"doorVertexCount", &GameState::doorVertexCount},
      {"doorTriangleCount", &GameState::doorTriangleCount},
      {"spriteVertexCount", &GameState::spriteVertexCount},
      {"spriteCount", &GameState::spriteCount},
      {"faceCount", &GameState::faceCount},
      {"panoramaColumn", &GameState::panoramaColumn},
      {"xmsWorldVertices", &GameState::xmsWorldVertices},
      {"xmsWorldView", &GameState::xmsWorldView},
      {"xmsWorldTriangles", &GameState::xmsWorldTriangles},
      {"xmsDrawList", &GameState::xmsDrawList},
      {"xmsDoorView", &GameState::xmsDoorView},
      {"xmsSpriteView", &GameState::xmsSpriteView},
      {"xmsSpriteVertices", &GameState::xmsSpriteVertices},
      {"xmsSprites", &GameState::xmsSprites},
      {"xmsDoorVertices", &GameState::xmsDoorVertices},
      {"xmsDoorTriangles", &GameState::xmsDoorTriangles},
  };
  // Distinct values (negative ones too) so that two names swapped, or one read from another, show up.
  // Counts stay small and the handles name no block, so the geometry lists stay empty.
  int16_t value = -7;
  // The members are reached through their pointers in table order: cameraX gets -7, cameraY -6,
  // and so on up to 34 for the last handle. mapRows and mapCols come out as 14 and 15, inside the
  // 30 x 50 array.
  for (const auto& f : fields) game.*f.field = value++;
  // These three are not in the table, which takes int16_t members only. Their values need more
  // than 16 bits, so a number cut short on its way into the JSON would show.
  game.fpsNextSecond = 86399;
  game.textureBufferAddress = 0x12345;
  game.spriteBufferAddress = 0x23456;

  const json state = State();
  // The count starts again from the same number, so the table order alone pairs a name with its
  // value. Adding a field anywhere in the table keeps both loops in step.
  value = -7;
  for (const auto& f : fields) EXPECT_EQ(state.at(f.name), value++) << f.name;
  EXPECT_EQ(state.at("fpsNextSecond"), 86399);
  EXPECT_EQ(state.at("textureBufferAddress"), 0x12345);
  EXPECT_EQ(state.at("spriteBufferAddress"), 0x23456);
}

TEST_F(ShellStateJson, ArraysAreObjectsKeyedByTheirOwnIndexes) {
  game.ammo = {0, 70, 5, 9};
  game.weaponOwned = {0, 1, 0, 1};
  game.keyHeld[3] = 1;
  game.weaponAnim[2] = 4;
  game.partVisited[20] = 1;
  game.doorCounter[20] = -3;
  game.doorCounter[23] = 22;
  // 40000 lies above 32767, so it would come back negative if it passed through a signed 16-bit
  // number.
  game.doorOpenTime[21] = 40000;
  game.doorOpen[22] = 1;
  game.doorTrigger[21] = {100, 300, 450};
  game.doorCell[23] = {4, 7};
  game.exitTrigger[27] = {1, 2, 3, 2, 5};
  game.xmsTexture = {0, 11, 12, 13, 14, 15};
  game.faceCount = 1;
  game.faceOrder[0] = {-120, 3};
  game.faceOrder[2000] = {5, 6};
  game.palette[767] = 63;

  const json state = State();
  // Pairs that begin with a string build a JSON object, while the plain number lists further down
  // build arrays. The comparison is of whole objects, so an extra key such as "0" fails it too.
  EXPECT_EQ(state.at("ammo"), (json{{"1", 70}, {"2", 5}, {"3", 9}}));
  EXPECT_EQ(state.at("weaponOwned"), (json{{"1", 1}, {"2", 0}, {"3", 1}}));
  EXPECT_EQ(state.at("keyHeld"), (json{{"1", 0}, {"2", 0}, {"3", 1}}));
  EXPECT_EQ(state.at("weaponAnim"), (json{{"1", 0}, {"2", 4}, {"3", 0}}));
  EXPECT_EQ(state.at("doorCounter"), (json{{"20", -3}, {"21", 0}, {"22", 0}, {"23", 22}}));
  EXPECT_EQ(state.at("doorOpenTime"), (json{{"20", 0}, {"21", 40000}, {"22", 0}, {"23", 0}}));
  EXPECT_EQ(state.at("doorOpen"), (json{{"20", 0}, {"21", 0}, {"22", 1}, {"23", 0}}));
  EXPECT_EQ(state.at("doorTrigger").at("21"), (json{100, 300, 450}));
  EXPECT_EQ(state.at("doorCell").at("23"), (json{4, 7}));
  EXPECT_EQ(state.at("exitTrigger").at("27"), (json{1, 2, 3, 2, 5}));
  EXPECT_EQ(state.at("xmsTexture"), (json{{"1", 11}, {"2", 12}, {"3", 13}, {"4", 14}, {"5", 15}}));
  // Nothing above sets these two; 4 and 5 are what the reset leaves.
  EXPECT_EQ(state.at("panoramaLayers"), (json{{"0", 4}, {"1", 5}}));

  // The index ranges themselves: no element 0 of a 1-based array, the door and exit numbers as keys.
  const struct {
    const char* name;
    int first;
    int last;
  } ranges[] = {{"partVisited", 1, 20}, {"doorTrigger", 20, 23}, {"doorCell", 20, 23},
                {"exitTrigger", 24, 27}, {"faceOrder", 0, 2000},  {"palette", 0, 767},
                {"textureBuffer", 0, 5781}, {"spriteBuffer", 0, 5781}};
  for (const auto& r : ranges) {
    const json& a = state.at(r.name);
    ASSERT_TRUE(a.is_object()) << r.name;
    // The size together with both end keys pins the range: 20 to 23 must give four keys, and a
    // list shifted by one would lose one of its ends.
    EXPECT_EQ(a.size(), static_cast<size_t>(r.last - r.first + 1)) << r.name;
    EXPECT_TRUE(a.contains(std::to_string(r.first))) << r.name;
    EXPECT_TRUE(a.contains(std::to_string(r.last))) << r.name;
  }
  EXPECT_EQ(state.at("partVisited").at("20"), 1);
  EXPECT_EQ(state.at("faceOrder").at("0"), (json{-120, 3}));
  EXPECT_EQ(state.at("faceOrder").at("2000"), (json{5, 6}));
  EXPECT_EQ(state.at("palette").at("767"), 63);
}

TEST_F(ShellStateJson, LevelMapIsRowsOfTheUsedSize) {
  game.mapRows = 2;
  game.mapCols = 3;
  // Rows and columns count from 1 in game but from 0 in the JSON lists, so levelMap[1][3] = 20 is
  // the third item of the first list.
  game.levelMap[1][1] = 1;
  game.levelMap[1][3] = 20;
  game.levelMap[2][2] = -5;
  game.levelMap[3][1] = 99;  // outside the used size
  EXPECT_EQ(State().at("levelMap"), (json{{1, 0, 20}, {0, -5, 0}}));

  game.mapRows = 0;
  // No rows must still give an empty list, not null or a missing name.
  EXPECT_EQ(State().at("levelMap"), json::array());

  // A size beyond the array (a corrupt map header) lists the array, never past it.
  game.mapRows = 31;
  game.mapCols = 51;
  const json map = State().at("levelMap");
  ASSERT_EQ(map.size(), 30u);
  EXPECT_EQ(map.at(0).size(), 50u);
}

TEST_F(ShellStateJson, GeometryComesFromItsBlocksSlotOneFirst) {
  game.xmsSprites = Block(20);
  game.xmsSpriteVertices = Block(20);
  game.xmsDoorVertices = Block(20);
  // A sprite takes a slot of 16 bytes, of which seven words fill 14, so slot 1 starts at byte 16
  // and slot 2 at 32. Vertices take slots of 8 bytes with three words in use. Slot 0 is not listed
  // in either case.
  PutWords(game.xmsSprites, 16, {1, 2, 3, 0, 64, -1, 321});
  PutWords(game.xmsSprites, 32, {4, 5, 6, 7, 8, 9, -2});
  PutWords(game.xmsSprites, 48, {9, 9, 9, 9, 9, 9, 9});  // past spriteCount
  PutWords(game.xmsSpriteVertices, 8, {-100, 50, 32767});
  PutWords(game.xmsDoorVertices, 8, {1, 2, 3});
  PutWords(game.xmsDoorVertices, 16, {-32768, 0, 7});
  // The counts alone decide how many slots are read: with 2 here, the nines written at byte 48
  // stay out of the list.
  game.spriteCount = 2;
  game.spriteVertexCount = 1;
  game.doorVertexCount = 2;

  const json state = State();
  EXPECT_EQ(state.at("sprites"), (json{{1, 2, 3, 0, 64, -1, 321}, {4, 5, 6, 7, 8, 9, -2}}));
  EXPECT_EQ(state.at("spriteVertices"), (json{{-100, 50, 32767}}));
  EXPECT_EQ(state.at("doorVertices"), (json{{1, 2, 3}, {-32768, 0, 7}}));
}

TEST_F(ShellStateJson, CountsPastABlockStopAtItsEnd) {
  game.xmsSprites = Block(20);
  game.spriteCount = 2000;       // 1279 slots of 16 bytes fit 20 KB after slot 0
  game.spriteVertexCount = 5;    // no block at all
  game.doorVertexCount = -3;
  const json state = State();
  // 20 KB are 20480 bytes or 1280 slots of 16; without slot 0 that leaves 1279, whatever the
  // larger count says.
  EXPECT_EQ(state.at("sprites").size(), 1279u);
  EXPECT_EQ(state.at("spriteVertices"), json::array());
  EXPECT_EQ(state.at("doorVertices"), json::array());
}

TEST_F(ShellStateJson, CommandLineIsAJsonString) {
  const struct {
    // The cases cover quotes, a backslash, control characters and bytes that are not UTF-8 on
    // their own, which a JSON string cannot hold as they stand.
    const char* text;
  } cases[] = {{""}, {"NOSFX"}, {"A \"QUOTED\" \\ WORD"}, {"TAB\tAND\x01"}, {"\xe4\xff"}};
  for (const auto& c : cases) {
    game.commandLine = c.text;
    const json state = State();
    ASSERT_FALSE(state.is_discarded()) << c.text;
    const std::string text = c.text;
    // Only the last case contains this byte. Its text comes back re-encoded, so it cannot be
    // compared with the input and its length is checked instead.
    if (text.find('\xe4') == std::string::npos) {
      EXPECT_EQ(state.at("commandLine"), text);
    } else {
      EXPECT_EQ(state.at("commandLine").get<std::string>().size(), 4u);  // two code points of two bytes
    }
  }
}

}  // namespace

namespace {

// A starting state names the variables as the state JSON does and sets exactly the number it names.
TEST(ShellStartingState, SetsTheNamedNumbersAndRefusesTheRest) {
  ResetGameState();
  std::vector<StateAssignment> set;
  std::string error;
  // Blanks, doubled blanks and commas all separate assignments. An index and an item follow the
  // name after dots, numbered as in game: doorTrigger.21.2 is doorTrigger[21][2].
  ASSERT_TRUE(ParseStartingState("health=30 keyHeld.3=1,doorTrigger.21.2=-450  levelMap.2.50=9 fpsNextSecond=86399",
                                 set, error))
      << error;
  ApplyStartingStateNumbers(set);
  EXPECT_EQ(game.health, 30);
  // The whole array is compared, to see that the neighbours of the element named stay 0.
  EXPECT_EQ(game.keyHeld, (std::array<int16_t, 4>{0, 0, 0, 1}));
  EXPECT_EQ(game.doorTrigger[21], (std::array<int16_t, 3>{0, 0, -450}));
  EXPECT_EQ(game.levelMap[2][50], 9);
  EXPECT_EQ(game.fpsNextSecond, 86399);

  const struct {
    const char* text;
    const char* error;
  } refused[] = {
      {"hp=3", "hp=3: no such variable"},
      {"health", "health: expected name=value"},
      {"health=3x", "health=3x: the value is not a whole number"},
      {"health=32768", "health=32768: value outside -32768..32767"},
      {"palette.0=256", "palette.0=256: value outside 0..255"},
      {"keyHeld=1", "keyHeld=1: takes one index"},
      {"keyHeld.0=1", "keyHeld.0=1: index outside 1..3"},
      {"health.1=1", "health.1=1: takes no index"},
      {"doorCell.20=1", "doorCell.20=1: takes an index and an item"},
      {"doorCell.20.2=1", "doorCell.20.2=1: item outside 0..1"},
      {"levelMap.31.1=1", "levelMap.31.1=1: index outside 1..30"},
      {"levelMap.1.0=1", "levelMap.1.0=1: item outside 1..50"},
      {"commandLine=1", "commandLine=1: cannot be set"},
      {"sprites.1.1=1", "sprites.1.1=1: cannot be set"},
      {"health=1 ammo.9=1", "ammo.9=1: index outside 1..3"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(ParseStartingState(c.text, set, error)) << c.text;
    // The message repeats the assignment refused and then gives the reason. In the last case the
    // first assignment is good, so the text must name the second.
    EXPECT_EQ(error, c.error) << c.text;
  }
  ResetGameState();
}

}  // namespace
