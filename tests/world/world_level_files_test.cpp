// The level files' names, the field rules of their reader and the line format the game writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "world/level_files.h"

namespace {

// Checks the level file code on text held in memory, so no file is opened. FromText wraps a text
// as a FieldFile, and the readers then take their fields from it in sequence, which is why the
// tests read a count before its records. What the Format functions write is compared byte for byte
// or read back. Bad input ends the program, so those cases run in child processes, where the file
// name given to FromText must turn up in the line printed.
FieldFile FromText(const std::string& text, const std::string& name = "DATA\\LEVELS\\LEVEL1\\tri1_1.dat") {
  FieldFile f;
  f.name = name;
  f.data.assign(text.begin(), text.end());
  return f;
}

TEST(LevelFileNames, NumbersAndPaths) {
  EXPECT_EQ(NumberText(-5), "-5");
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(12), "12");
  // The lowest 16-bit number is an edge of its own, as its positive counterpart does not fit 16
  // bits.
  EXPECT_EQ(NumberText(-32768), "-32768");
  EXPECT_EQ(LevelFileName(kVerFile, 10, 1), "DATA\\LEVELS\\LEVEL10\\ver10_1.dat");
  EXPECT_EQ(LevelFileName(kTriFile, 2, 3), "DATA\\LEVELS\\LEVEL2\\tri2_3.dat");
  EXPECT_EQ(LevelFileName(kSprtFile, 1, 20), "DATA\\LEVELS\\LEVEL1\\sprt1_20.dat");
  // Temporary files lie in one directory for all levels, so only the level number in the name
  // keeps sprt1_3 and sprt2_3 apart.
  EXPECT_EQ(TempSpriteName(2, 3), "DATA\\TEMP\\sprt2_3.dat");
  EXPECT_EQ(TempSpriteVertexName(1, 1), "DATA\\TEMP\\sprv1_1.dat");
  // The relative path leaves out DATA and uses forward slashes; the tests that write a tree on the
  // host join it to their own DATA directory.
  EXPECT_EQ(LevelFileRelativePath(kIniFile, 3, 2), "LEVELS/LEVEL3/ini3_2.dat");
}

TEST(LevelFieldRules, FieldsReadTheSameHoweverSpread) {
  // Line ends, blanks and a comma with blanks around it separate fields equally well, and an empty
  // line adds no field. The second layout has no line structure at all.
  const char* layouts[] = {"1\r\n-120,5,7\r\n", "1 -120 5 7", "1\r\n-120\r\n5\r\n\r\n7\r\n", "1,  -120 ,5,7"};
  for (const char* text : layouts) {
    FieldFile f = FromText(text);
    ASSERT_EQ(ReadNumberField(f), 1) << text;
    EXPECT_EQ(ReadVertexRecord(f), (VertexRecord{-120, 5, 7})) << text;
  }
}

TEST(LevelFieldRules, TextureNamesAreTrimmed) {
  std::string ini;
  // An ini is eight groups of five numbers, then five texture names, then the floor colour.
  // Reading 24 at the end shows that the names took exactly one field each.
  for (int g = 0; g < 8; ++g) ini += "0,0,0,0,0\r\n";
  ini += "  brick1.bsv  \r\nstone1.bsv\r\n metal1.bsv\r\ndoor1.bsv \r\ngrille1.bsv\r\n24\r\n";
  FieldFile f = FromText(ini);
  const IniRecord r = ReadIni(f);
  EXPECT_EQ(r.texture[0], "brick1.bsv");
  EXPECT_EQ(r.texture[2], "metal1.bsv");
  EXPECT_EQ(r.texture[3], "door1.bsv");
  EXPECT_EQ(r.floorColour, 24);
}

TEST(LevelLineFormat, CommasNoBlanksCrLf) {
  EXPECT_EQ(FormatVertexFile({}), "0\r\n");
  EXPECT_EQ(FormatTriangleFile({}), "0\r\n");
  EXPECT_EQ(FormatVertexFile({{-120, 0, 35}, {1, -2, 3}}), "2\r\n-120,0,35\r\n1,-2,3\r\n");
}

TEST(LevelLineFormat, SpriteFileReadsBackAsWritten) {
  const std::vector<TriangleRecord> sprites = {{{0, 1, 2, 4, 7, 10, 300}}, {{3, 4, 5, -1, 80, 1, 321}},
                                               {{6, 7, 8, 2, 3, 0, -2}}};
  FieldFile f = FromText(FormatTriangleFile(sprites), "DATA\\TEMP\\sprt1_1.dat");
  ASSERT_EQ(ReadNumberField(f), 3);
  // The three sprites use corners 0 to 8, so 9 is the smallest vertex count that lets them all
  // through.
  for (const TriangleRecord& s : sprites) EXPECT_EQ(ReadTriangleRecord(f, 9), s);
}

struct FailureCase {
  const char* what;
  std::string text;
  int kind;   // 0 vertex record, 1 triangle over 3 vertices, 2 map header, 3 ini, 4 ini on a 10 x 10 map
  // A regular expression searched for in the output, so part of the line is enough and literal
  // brackets need a backslash.
  const char* line;
};

TEST(LevelFileFailures, OneLineNamingTheFile) {
  std::string ini;
  for (int g = 0; g < 8; ++g) ini += "0,0,0,0,0\r\n";
  const std::string names = "a.bsv\r\nb.bsv\r\nc.bsv\r\nd.bsv\r\ne.bsv\r\n";
  // The ini with one group replaced (0..3 doors 20..23, 4..7 exits 24..27).
  const auto iniWith = [&](int group, const std::string& line) {
    std::string text;
    for (int g = 0; g < 8; ++g) text += g == group ? line + "\r\n" : "0,0,0,0,0\r\n";
    // The rest of the file is valid, so only the replaced group can fail. Groups of zeros have to
    // pass the map check, or the case for exit 27 would already stop at door 20.
    return text + names + "7\r\n";
  };
  const FailureCase cases[] = {
      {"no rows", "0,10,1,1", 2, "tri1_1.dat: Map smaller than 1 x 1 \\(0 x 10\\)"},
      {"negative columns", "5,-2,1,1", 2, "tri1_1.dat: Map smaller than 1 x 1"},
      {"start above the map", "10,10,11,3", 2, "tri1_1.dat: Start outside the map \\(Z 11, X 3\\)"},
      {"start left of the map", "10,10,3,-1", 2, "tri1_1.dat: Start outside the map"},
      {"floor colour", ini + names + "256\r\n", 3, "tri1_1.dat: Floor colour outside 0..255 \\(256\\)"},
      {"negative floor colour", ini + names + "-1\r\n", 3, "Floor colour outside 0..255"},
      {"door below the map", iniWith(0, "100,200,300,11,3"), 4, "tri1_1.dat: Door 20 cell outside the map \\(row 11, column 3\\)"},
      {"door left of the map", iniWith(3, "100,200,300,2,0"), 4, "Door 23 cell outside the map"},
      {"exit to part 21", iniWith(4, "100,200,300,1,21"), 4, "tri1_1.dat: Exit 24 target outside levels 1.. and parts 1..20 \\(level 1, part 21\\)"},
      {"exit to level 0", iniWith(7, "100,200,300,0,1"), 4, "Exit 27 target outside"},
      {"not a number", "1,x,3", 0, "tri1_1.dat: Not a number"},
      {"outside 16 bits", "1,32768,3", 0, "tri1_1.dat: Number outside 16 bits"},
      {"ends early", "1,2", 0, "tri1_1.dat: Input past end of file"},
      {"corner past the vertices", "0,1,3,0,0,0,11", 1, "tri1_1.dat: Corner 3 outside the vertex file"},
      {"negative corner", "-1,1,2,0,0,0,11", 1, "tri1_1.dat: Corner -1 outside"},
      {"too many rows", "31,10,1,1", 2, "tri1_1.dat: Map larger than 30 x 50"},
      {"too many columns", "10,51,1,1", 2, "tri1_1.dat: Map larger than 30 x 50"},
      {"separator", ini + "..\\..\\x.bsv\r\n", 3, "tri1_1.dat: Texture name leaves"},
      {"slash", ini + "a/b.bsv\r\n", 3, "Texture name leaves"},
      {"drive", ini + "C:x.bsv\r\n", 3, "Texture name leaves"},
      {"dots", ini + "..x.bsv\r\n", 3, "Texture name leaves"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The reader has to end the child with status 1. If it accepts the text, the child goes on to
    // exit with 0 and the case fails.
    EXPECT_EXIT(
        {
          dup2(2, 1);  // the line goes to stdout; death tests look at stderr
          FieldFile f = FromText(c.text);
          if (c.kind == 0) ReadVertexRecord(f);
          if (c.kind == 1) ReadTriangleRecord(f, 3);
          if (c.kind == 2) ReadMapHeader(f);
          if (c.kind == 3) ReadIni(f);
          if (c.kind == 4) CheckIniAgainstMap(f, ReadIni(f), MapHeader{10, 10, 1, 1});
          std::exit(0);
        },
        testing::ExitedWithCode(1), c.line);
  }
}

TEST(LevelFileFailures, SafeTextureNamesPass) {
  // Single dots inside a name and capitals are allowed; the refusals above concern two dots in a
  // row, slashes and a drive letter.
  for (const char* name : {"brick1.bsv", "a.b.bsv", "DOOR1.BSV"}) EXPECT_TRUE(TextureNameSafe(name)) << name;
}

}  // namespace
