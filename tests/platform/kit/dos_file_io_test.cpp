// DOS files: case-blind paths, atomic writes, the one-line failure and the field reader's rules.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_file.h"
#include "platform/fatal.h"

namespace {

namespace fs = std::filesystem;

std::string lastFailure;

// A scratch directory as the current directory for one test.
class DosFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old = fs::current_path();
    dir = fs::path(::testing::TempDir()) / ("dos_file_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "DATA" / "Levels" / "LEVEL1");
    fs::current_path(dir);
    SetFatalTrap(true);  // a failure comes back as a FatalTrap instead of ending the test
  }
  void TearDown() override {
    SetFatalTrap(false);
    fs::current_path(old);
    fs::remove_all(dir);
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // The field file of the text, read as the level loader would.
  static FieldFile Fields(const std::string& text) {
    Write("f.dat", text);
    FieldFile f;
    OpenFieldFile(f, "f.dat");
    return f;
  }
  static std::string Failure(FieldFile& f, bool text) {
    lastFailure.clear();
    try {
      if (text) {
        ReadTextField(f);
      } else {
        ReadNumberField(f);
      }
    } catch (const FatalTrap& trap) {
      lastFailure = trap.line;
    }
    return lastFailure;
  }
  fs::path old, dir;
};

}  // namespace

TEST_F(DosFileTest, HostPathsMatchEachComponentWithoutRegardToCase) {
  Write("DATA/Levels/LEVEL1/Ver1_1.DAT", "1");
  struct Case {
    const char* dos;
    const char* host;
  };
  const Case cases[] = {
      {"DATA\\LEVELS\\LEVEL1\\ver1_1.dat", "DATA/Levels/LEVEL1/Ver1_1.DAT"},
      {"data\\levels\\level1\\VER1_1.DAT", "DATA/Levels/LEVEL1/Ver1_1.DAT"},
      {"DATA\\TEMP\\sprv1_1.dat", "DATA/TEMP/sprv1_1.dat"},  // nothing matches: kept as written
      {"data\\levels\\new.dat", "DATA/Levels/new.dat"},
      {"DATA/levels/level1", "DATA/Levels/LEVEL1"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dos), c.host) << c.dos;
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadFileLimited("data\\LEVELS\\level1\\ver1_1.dat", 100, bytes), ReadResult::kOk);
  EXPECT_EQ(bytes, std::vector<uint8_t>{'1'});
  EXPECT_EQ(ReadFileLimited("DATA\\missing.dat", 100, bytes), ReadResult::kNotFound);
}

// Only regular files are read, at once and never past their format's limit: a pipe with no writer, a device
// behind a link, a folder or a huge sparse file each get their line straight away.
TEST_F(DosFileTest, ReadsRefuseWhatIsNotAFileOfItsSize) {
  Write("DATA/small.dat", "12345");
  ASSERT_EQ(::mkfifo("DATA/pipe.dat", 0644), 0);
  fs::create_symlink("/dev/zero", "DATA/zero.dat");
  fs::create_directory("DATA/folder.dat");
  {
    std::ofstream sparse("DATA/sparse.dat", std::ios::binary);
    sparse.seekp((std::streamoff{1} << 31) - 1);
    sparse.put('x');
  }
  const struct {
    const char* file;
    size_t limit;
    ReadResult result;
    const char* text;
  } cases[] = {
      {"DATA\\small.dat", 5, ReadResult::kOk, ""},
      {"DATA\\small.dat", 4, ReadResult::kTooLarge, "File too large"},
      {"DATA\\pipe.dat", 100, ReadResult::kNotAFile, "Not a regular file"},
      {"DATA\\zero.dat", 100, ReadResult::kNotAFile, "Not a regular file"},
      {"DATA\\folder.dat", 100, ReadResult::kNotAFile, "Not a regular file"},
      {"DATA\\sparse.dat", kLevelFileLimit, ReadResult::kTooLarge, "File too large"},
      {"DATA\\none.dat", 100, ReadResult::kNotFound, "File not found"},
      {"DATA\\small.dat\\x", 100, ReadResult::kNotFound, "File not found"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes{1, 2};
    EXPECT_EQ(ReadFileLimited(c.file, c.limit, bytes), c.result) << c.file;
    EXPECT_STREQ(ReadResultText(c.result), c.text);
    if (c.result != ReadResult::kOk) {
      EXPECT_TRUE(bytes.empty()) << c.file;
    }
  }
  // The level reader says which, with the file's name.
  FieldFile f;
  try {
    OpenFieldFile(f, "DATA\\pipe.dat");
    ADD_FAILURE() << "a pipe was opened as a level file";
  } catch (const FatalTrap& trap) {
    EXPECT_EQ(trap.line, "DATA\\pipe.dat: Not a regular file");
  }
}

TEST_F(DosFileTest, AtomicWritesReplaceTheWholeFileAndLeaveNothingBehind) {
  Write("DATA/save1.dat", "old contents");
  ASSERT_TRUE(WriteFileAtomic("data\\SAVE1.DAT", std::vector<uint8_t>{'n', 'e', 'w'}));
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileLimited("DATA\\save1.dat", 100, bytes), ReadResult::kOk);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
  int entries = 0;
  for (const auto& e : fs::directory_iterator("DATA")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);  // no temporary file left
  struct stat st {};
  ASSERT_EQ(::stat("DATA/save1.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // A directory that does not exist: the write fails and the old files are untouched.
  EXPECT_FALSE(WriteFileAtomic("NODIR\\x.dat", "x", 1));
  // A write that cannot be put in place (here the name is taken by a directory) leaves no temporary file.
  fs::create_directory("DATA/busy.dat");
  EXPECT_FALSE(WriteFileAtomic("DATA\\busy.dat", "x", 1));
  EXPECT_TRUE(fs::is_directory("DATA/busy.dat"));
  entries = 0;
  for (const auto& e : fs::directory_iterator("DATA")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
  ASSERT_TRUE(WriteFileAtomic("DATA\\empty.dat", nullptr, 0));
  ASSERT_EQ(ReadFileLimited("DATA\\empty.dat", 100, bytes), ReadResult::kOk);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(DosFileTest, NumberFieldsAsTheLevelFilesWriteThem) {
  // Commas, blanks or line ends read the same; CR LF and blank lines before a field are skipped.
  for (const char* text : {"3,4,5", "3 4 5", "3\r\n4\r\n5\r\n", "  3,\r\n\r\n  4 ,5", "3, 4,   5"}) {
    FieldFile f = Fields(text);
    EXPECT_EQ(ReadNumberField(f), 3) << text;
    EXPECT_EQ(ReadNumberField(f), 4) << text;
    EXPECT_EQ(ReadNumberField(f), 5) << text;
  }
  FieldFile f = Fields("-32768 32767 -0 0007,\n-1");
  EXPECT_EQ(ReadNumberField(f), -32768);
  EXPECT_EQ(ReadNumberField(f), 32767);
  EXPECT_EQ(ReadNumberField(f), 0);
  EXPECT_EQ(ReadNumberField(f), 7);
  EXPECT_EQ(ReadNumberField(f), -1);
}

TEST_F(DosFileTest, NumberFieldFailuresNameTheFile) {
  struct Case {
    const char* text;
    int good;  // fields read before the failing one
    const char* failure;
  };
  const Case cases[] = {
      {"", 0, "f.dat: Input past end of file"},
      {"1,2\r\n  \r\n", 2, "f.dat: Input past end of file"},
      {"abc", 0, "f.dat: Not a number"},
      {"12x", 0, "f.dat: Not a number"},
      {"-", 0, "f.dat: Not a number"},
      {"1,,2", 1, "f.dat: Not a number"},
      {"32768", 0, "f.dat: Number outside 16 bits"},
      {"-32769", 0, "f.dat: Number outside 16 bits"},
      {"99999999999999999999", 0, "f.dat: Number outside 16 bits"},
  };
  for (const Case& c : cases) {
    FieldFile f = Fields(c.text);
    for (int i = 0; i < c.good; ++i) ReadNumberField(f);
    EXPECT_EQ(Failure(f, false), c.failure) << c.text;
  }
  lastFailure.clear();
  FieldFile missing;
  try {
    OpenFieldFile(missing, "DATA\\LEVELS\\LEVEL9\\ver9_1.dat");
  } catch (const FatalTrap& trap) {
    lastFailure = trap.line;
  }
  EXPECT_EQ(lastFailure, "DATA\\LEVELS\\LEVEL9\\ver9_1.dat: File not found");
}

TEST_F(DosFileTest, TextFieldsAreTrimmedAndEndAtACommaOrLineEnd) {
  FieldFile f = Fields("5\r\n  wall1.bsv  \r\nfloor 2.bsv,door.bsv\r\n,last");
  EXPECT_EQ(ReadNumberField(f), 5);
  EXPECT_EQ(ReadTextField(f), "wall1.bsv");
  EXPECT_EQ(ReadTextField(f), "floor 2.bsv");
  EXPECT_EQ(ReadTextField(f), "door.bsv");
  EXPECT_EQ(ReadTextField(f), "");
  EXPECT_EQ(ReadTextField(f), "last");
  EXPECT_EQ(Failure(f, true), "f.dat: Input past end of file");
}

TEST(DosFileFailureTest, TheDefaultPrintsOneLineAndExitsWithOne) {
  EXPECT_EXIT(FileFailure("DATA\\mainpal.dat", "File not found"), ::testing::ExitedWithCode(1), "");
}
