// Every shipped part entered in the real game (BRASK_WARP, headless): the state it shows holds the counts,
// map, triggers and floor colour that the compiler wrote for that part, and the player can walk from its start.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "tools/levels/level_compiler.h"
#include "tools/levels/level_geometry.h"

namespace {

using nlohmann::json;

// Each part gets its own run of the program, and the state it dumps is compared with the
// CompiledPart still in memory. A failed EXPECT lets the later parts run, but a failed ASSERT ends
// the test at that part.
TEST(ShippedLevelsInTheGame, EveryPartLoadsAsCompiled) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
  std::vector<CompiledPart> parts;
  std::string error;
  ASSERT_TRUE(CompileDirectory(std::string(BRASK_SOURCE_DIR) + "/content/levels", parts, error)) << error;
  // With no parts the loop below would pass without checking anything.
  ASSERT_FALSE(parts.empty());

  e2e::Sandbox sandbox;
  for (const CompiledPart& p : parts) {
    const int level = p.source.level, part = p.source.part;
    SCOPED_TRACE(p.source.file);
    e2e::Run run;
    run.args = {"NOSFX"};
    run.frames = 2;
    // The variable holds level and part with a comma between them, so level 2 part 1 is "2,1".
    run.env["BRASK_WARP"] = std::to_string(level) + "," + std::to_string(part);
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json s = e2e::ReadStateJson(r.Dump("state.json"));
    // Looking up a name in a null value throws, so a null state has to stop the test here.
    ASSERT_FALSE(s.is_null());

    EXPECT_EQ(s["currentLevel"], level);
    EXPECT_EQ(s["currentPart"], part);
    const struct {
      const char* name;
      size_t expected;
    } counts[] = {{"worldVertexCount", p.worldVertices.size()},  {"worldTriangleCount", p.worldTriangles.size()},
                  {"doorVertexCount", p.doorVertices.size()},    {"doorTriangleCount", p.doorTriangles.size()},
                  {"spriteVertexCount", p.spriteVertices.size()}, {"spriteCount", p.sprites.size()}};
    for (const auto& c : counts) EXPECT_EQ(s[c.name], c.expected) << c.name;
    EXPECT_EQ(s["mapRows"], p.header.rows);
    EXPECT_EQ(s["mapCols"], p.header.cols);
    // This compares nested arrays, so a wrong number of rows or a wrong row length fails as well
    // as a wrong cell.
    EXPECT_EQ(s["levelMap"], json(p.cells));
    EXPECT_EQ(s["floorColour"], p.ini.floorColour);
    // Doors are keyed by the codes 20 to 23 and exits by 24 to 27: k = 2 checks door "22" and exit
    // "26". A door's five numbers are split, three for its trigger and two for its cell, while an
    // exit's five stay together.
    for (int k = 0; k < 4; ++k) {
      const auto& d = p.ini.door[static_cast<size_t>(k)];
      const auto& e = p.ini.exit[static_cast<size_t>(k)];
      const std::string door = std::to_string(20 + k), exit = std::to_string(24 + k);
      EXPECT_EQ(s["doorTrigger"][door], json({d[0], d[1], d[2]})) << door;
      EXPECT_EQ(s["doorCell"][door], json({d[3], d[4]})) << door;
      EXPECT_EQ(s["exitTrigger"][exit], json({e[0], e[1], e[2], e[3], e[4]})) << exit;
    }
    // A part of a level entered first starts where its map says, facing north.
    if (p.header.startZ != 0 || p.header.startX != 0) {
      // A cell is 100 units wide, so a startZ of 3 must put the camera at z = 300.
      EXPECT_EQ(s["cameraZ"], 100 * p.header.startZ);
      EXPECT_EQ(s["cameraX"], 100 * p.header.startX);
    }
  }
}

// Entered directly, every part puts the player on free floor facing north, and holding Up walks them on.
TEST(ShippedLevelsInTheGame, EveryPartCanBeWalkedFromItsStart) {
  if (!e2e::GameDirReady()) GTEST_SKIP() << "no game directory yet at " << e2e::GameDir();
  std::vector<CompiledPart> parts;
  std::string error;
  ASSERT_TRUE(CompileDirectory(std::string(BRASK_SOURCE_DIR) + "/content/levels", parts, error)) << error;

  e2e::Sandbox sandbox;
  for (const CompiledPart& p : parts) {
    SCOPED_TRACE(p.source.file);
    e2e::Run run;
    run.args = {"NOSFX"};
    run.frames = 8;
    // The start state is dumped on frame 1, before Up goes down on frame 2, so start.json holds
    // the position before any walking. Up is released on frame 7, inside the 8 frames of the run.
    run.script = "f1 state start\nf2 down Up\nf7 up Up\n";
    run.env["BRASK_WARP"] = std::to_string(p.source.level) + "," + std::to_string(p.source.part);
    const e2e::Result r = e2e::RunProgram(sandbox, run);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json start = e2e::ReadStateJson(r.Dump("start.json"));
    const json end = e2e::ReadStateJson(r.Dump("state.json"));
    ASSERT_TRUE(start.is_object() && end.is_object());
    EXPECT_EQ(start["currentLevel"], p.source.level);
    EXPECT_EQ(start["currentPart"], p.source.part);

    const std::vector<uint8_t> map = CollisionPicture(p);
    const int x0 = start["cameraX"], z0 = start["cameraZ"];
    EXPECT_EQ(x0, 100 * p.header.startX);
    EXPECT_EQ(z0, 100 * p.header.startZ);
    EXPECT_EQ(start["cameraYaw"], 0);
    EXPECT_NE(PixelAt(map, MapX(x0), MapY(z0, p.header.rows)), kBlocked) << "starts inside a wall";
    const int x1 = end["cameraX"], z1 = end["cameraZ"];
    // Heading 0 points along +z, so a straight walk leaves x exactly as it was and only z grows.
    EXPECT_EQ(x1, x0);
    EXPECT_GT(z1, z0) << "holding Up did not move the player";
    EXPECT_NE(PixelAt(map, MapX(x1), MapY(z1, p.header.rows)), kBlocked) << "walked into a wall";
  }
}

}  // namespace
