// The level compiler: refusals with file:line:column, the files it writes, and the shipped levels (every
// part builds, faces the player from the walkable side, and stays within what the game holds).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "tools/levels/level_compiler.h"
#include "tools/levels/level_geometry.h"
#include "tools/levels/part_rules.h"

namespace {

const std::string kContent = std::string(BRASK_SOURCE_DIR) + "/content/levels";

const char* kHeader = "textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 229\nexit 24 1 2\nmap\n";

bool Build(const std::string& text, CompiledPart& out, std::string& error) {
  PartSource s;
  return ParsePart("t.txt", text, 1, 1, s, error) && BuildPart(s, out, error);
}

TEST(LevelCompiler, RefusesWithFileLineColumn) {
  const struct {
    std::string text, message;
  } cases[] = {
      {std::string(kHeader) + "#####\n#@.Z#\n#...#\n#####\n", "t.txt:6:4: unknown cell 'Z'"},
      {std::string(kHeader) + "#####\n#@..#\n#...\n#####\n", "t.txt:7:5: row of 4 cells"},
      {std::string(kHeader) + "#####\n#@...\n#...#\n#####\n", "t.txt:6:5: the border of the map must be solid"},
      {std::string(kHeader) + "#####\n#@..#\n#...#\n##4##\n", "t.txt:3:1: exit 24 leads to level 1 part 2"},
      {std::string(kHeader) + "#####\n#@.0#\n#...#\n#####\n", "t.txt:6:4: door 20 opens onto a solid cell"},
      {std::string(kHeader) + "######\n#....#\n#@.0.#\n#....#\n######\n", "t.txt:7:4: door 20 needs a wall"},
      {"textures a.bsv b.bsv c.bsv d.bsv ../x.bsv\n", "t.txt:1:34: texture name must stay inside"},
      {"textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 300\n", "t.txt:2:7: floor: expected a number 1..255"},
      {std::string(kHeader) + "#####\n#@.S#\n#...#\n#####\n", "t.txt:6:4: unknown cell 'S'"},
      {"textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 229\nplace S 50\nmap\n#####\n#@.S#\n#...#\n#####\n",
       "t.txt:6:4: wall picture 50 has no wall on its side"},
      {"textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 229\nmap\n#####\n#...#\n#...#\n#####\n", "no start"},
      // The lower edge of the start cell lies in the strip of the closed door below it.
      {"textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 229\nmap\n#####\n#.@.#\n#.0##\n#...#\n#####\n",
       "t.txt:5:3: the start is blocked"},
  };
  for (const auto& c : cases) {
    CompiledPart part;
    std::string error;
    std::vector<CompiledPart> parts;
    bool ok = Build(c.text, part, error);
    if (ok) {
      parts.push_back(part);
      ok = CheckLevels(parts, error);
    }
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(LevelCompiler, DoorTriggersAndCellsFollowTheDesign) {
  // Door 23 on the right of (3,3), sliding up into (2,3); exit-free, one start.
  const std::string text =
      "textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 229\nmap\n"
      "######\n#.#..#\n#@3..#\n#.#..#\n######\n";
  CompiledPart part;
  std::string error;
  ASSERT_TRUE(Build(text, part, error)) << error;
  EXPECT_EQ(part.cells[2][2], 23);
  EXPECT_EQ(part.cells[1][2], 1);
  // Rows 5: cell (3,3) is X 158..258, Z 200..300; the trigger line is 90 + 100 into the cell.
  EXPECT_EQ(part.ini.door[3], (std::array<int16_t, 5>{200, 300, 348, 3, 3}));
  EXPECT_EQ(part.header.startZ, 2);
  EXPECT_EQ(part.header.startX, 1);
  for (const TriangleRecord& t : part.doorTriangles) EXPECT_EQ(t.w[6], 23);
  // The slab lies in the strip the collision map blocks for door 23.
  const std::vector<uint8_t> map = CollisionPicture(part);
  for (const VertexRecord& v : part.doorVertices) {
    if (v.z > 200 && v.z < 300) {
      EXPECT_EQ(PixelAt(map, MapX(v.x), MapY(v.z, 5)), kBlocked) << v.x;
    }
  }
}

TEST(LevelCompiler, WritesTheEightFiles) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                        ("brask_levels_write_" + std::to_string(::getpid()));
  std::filesystem::remove_all(out);
  std::string error;
  ASSERT_TRUE(CompileAllLevels(kContent, out.string(), error)) << error;
  for (const char* stem : {"ver", "tri", "map", "ini", "spv", "spt", "sprv", "sprt"}) {
    EXPECT_TRUE(std::filesystem::exists(out / "LEVELS/LEVEL2" / (std::string(stem) + "2_1.dat"))) << stem;
  }
  std::ifstream in(out / "LEVELS/LEVEL1/map1_1.dat", std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "24,40,21,3\r");
  std::filesystem::remove_all(out);
}

// Starts of parts without '@': FreeToStart holds (the pixel and its four neighbours unblocked), alone the
// first such place in reading order, compiled with the part whose exit leads in, the room behind the door.
TEST(LevelCompiler, APartWithoutStartGetsAFreePlace) {
  const std::string head = "textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 229\nmap\n";
  const std::string lower = head +
                            "##########\n#........#\n#........#\n##########\n##########\n"
                            "#####2####\n#........#\n#........#\n#........#\n##########\n";
  PartSource s;
  CompiledPart alone;
  std::string error;
  ASSERT_TRUE(ParsePart("t.txt", lower, 1, 2, s, error) && BuildPart(s, alone, error)) << error;
  EXPECT_FALSE(alone.startGiven);
  // Column 2 touches the west wall on the map: the first free place is the lower edge of (2, 3).
  EXPECT_EQ(alone.header.startX, 2);
  EXPECT_EQ(alone.header.startZ, 8);

  // A one-cell corridor has no place clear on all four sides.
  CompiledPart narrow;
  ASSERT_TRUE(ParsePart("t.txt", head + "#####\n#...#\n#####\n", 1, 2, s, error));
  EXPECT_FALSE(BuildPart(s, narrow, error));
  EXPECT_NE(error.find("t.txt:4:1: no free place to start"), std::string::npos) << error;

  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                        ("brask_levels_starts_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "level1_1.txt") << "textures a.bsv b.bsv c.bsv d.bsv e.bsv\nfloor 229\nexit 24 1 2\nmap\n"
                                         "##########\n#x.y.z...#\n#.@......#\n#........#\n#####.####\n"
                                         "#####4####\n##########\n##########\n##########\n##########\n";
  std::ofstream(dir / "level1_2.txt") << lower;
  std::vector<CompiledPart> parts;
  ASSERT_TRUE(CompileDirectory(dir.string(), parts, error)) << error;
  std::filesystem::remove_all(dir);
  ASSERT_EQ(parts.size(), 2u);
  const CompiledPart& entered = parts[1];
  EXPECT_EQ(parts[0].header.startX, 2);   // '@' stays where it is drawn
  EXPECT_EQ(parts[0].header.startZ, 7);
  // Exit 24 leaves the player in the door's cell (6, 6); the start is the nearest free place through it.
  EXPECT_GE(entered.header.startX, 4);
  EXPECT_LE(entered.header.startX, 5);
  EXPECT_EQ(entered.header.startZ, 3);
  EXPECT_TRUE(FreeToStart(CollisionPicture(entered), entered.header.rows, entered.header.startX,
                          entered.header.startZ));
}

class ShippedLevels : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ok = CompileDirectory(kContent, parts, error);
    message = error;
  }
  static inline std::vector<CompiledPart> parts;
  static inline bool ok = false;
  static inline std::string message;
};

TEST_F(ShippedLevels, EveryPartCompilesAndPairsUp) {
  ASSERT_TRUE(ok) << message;
  std::set<int> levels;
  for (const CompiledPart& p : parts) levels.insert(p.source.level);
  EXPECT_GE(levels.size(), 3u);
  for (int level : levels) {
    int count = 0;
    for (const CompiledPart& p : parts) count += p.source.level == level;
    EXPECT_GE(count, 2) << "level " << level;
  }
}

// Every part, entered directly, starts on free floor with room to walk north.
TEST_F(ShippedLevels, EveryPartStartsInTheOpen) {
  ASSERT_TRUE(ok) << message;
  for (const CompiledPart& p : parts) {
    EXPECT_TRUE(FreeToStart(CollisionPicture(p), p.header.rows, p.header.startX, p.header.startZ))
        << p.source.file << " starts at X " << 100 * p.header.startX << " Z " << 100 * p.header.startZ;
  }
}

TEST_F(ShippedLevels, UseEverythingTheGameCanDo) {
  ASSERT_TRUE(ok) << message;
  std::set<int> kinds, doors, exits;
  for (const CompiledPart& p : parts) {
    for (const TriangleRecord& t : p.worldTriangles) kinds.insert(t.w[6]);
    for (const TriangleRecord& t : p.sprites) kinds.insert(t.w[6]);
    for (int k = 0; k < 4; ++k) {
      if (p.ini.door[k][3] != 0) doors.insert(20 + k);
      if (p.ini.exit[k][4] != 0) exits.insert(24 + k);
    }
  }
  for (int k = 301; k <= 311; ++k) EXPECT_TRUE(kinds.count(k)) << k;
  for (int k : {0, 1, 300, 321, 322, 323, 400}) EXPECT_TRUE(kinds.count(k)) << k;
  for (int k = 50; k <= 57; ++k) EXPECT_TRUE(kinds.count(k)) << k;
  int obstacles = 0;
  for (int k = 60; k <= 69; ++k) obstacles += static_cast<int>(kinds.count(k));
  EXPECT_GE(obstacles, 5);
  EXPECT_EQ(doors, (std::set<int>{20, 21, 22, 23}));
  EXPECT_EQ(exits, (std::set<int>{24, 25, 26, 27}));
}

// Stand in every open cell, look all round: no wall or door face that the renderer keeps is seen from
// behind (wrong winding shows as a missing wall), and no kept face wraps the 16-bit projection.
TEST_F(ShippedLevels, FacesTurnToTheWalkableSideAndNeverWrap) {
  ASSERT_TRUE(ok) << message;
  for (const CompiledPart& p : parts) {
    const std::vector<uint8_t> map = CollisionPicture(p);
    int wraps = 0, kept = 0;
    for (int x = 0; x < 100 * p.header.cols; x += 50) {
      for (int z = 0; z < 100 * p.header.rows; z += 50) {
        if (PixelAt(map, MapX(x), MapY(z, p.header.rows)) != 0) continue;
        for (int yaw = 0; yaw < 360; yaw += 45) {
          for (const TriangleRecord& t : p.worldTriangles) {
            const ProjectedTriangle pt =
                ProjectTriangle(p.worldVertices[t.w[0]], p.worldVertices[t.w[1]], p.worldVertices[t.w[2]], x, z, yaw,
                                false);
            if (pt.rejected || pt.clockwise) continue;
            ++kept;
            for (int i = 0; i < 3; ++i) wraps += pt.sx[i] < -32768 || pt.sx[i] > 32767 || pt.sy[i] < -32768 || pt.sy[i] > 32767;
          }
        }
      }
    }
    EXPECT_GT(kept, 0) << p.source.file;
    EXPECT_EQ(wraps, 0) << p.source.file;
  }
}

TEST_F(ShippedLevels, WallFacesSeenFromTheirOpenSideAreKept) {
  ASSERT_TRUE(ok) << message;
  // From the middle of a cell, a wall face straight ahead two cells on is kept, never culled.
  for (const CompiledPart& p : parts) {
    for (const TriangleRecord& t : p.worldTriangles) {
      const VertexRecord& a = p.worldVertices[t.w[0]];
      const VertexRecord& b = p.worldVertices[t.w[1]];
      // The face's front: counter-clockwise from (a -> b) seen from above puts the viewer on the left
      // of b - a turned by 90 degrees.
      const int dx = b.x - a.x, dz = b.z - a.z;
      if (dx == 0 && dz == 0) continue;
      const int len = std::abs(dx) + std::abs(dz);
      const int nx = dz * 150 / len, nz = -dx * 150 / len;
      const int cx = (a.x + b.x) / 2 + nx, cz = (a.z + b.z) / 2 + nz;
      const int yaw = nx > 0 ? 270 : nx < 0 ? 90 : nz > 0 ? 180 : 0;
      const ProjectedTriangle pt = ProjectTriangle(a, b, p.worldVertices[t.w[2]], cx, cz, yaw, false);
      EXPECT_FALSE(pt.clockwise) << p.source.file << " triangle at " << a.x << "," << a.z;
      if (pt.clockwise) return;
    }
  }
}

}  // namespace
