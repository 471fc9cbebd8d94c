// DOS files: case-blind paths, atomic writes, the one-line failure and the field reader's rules.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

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

namespace {

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Generation n of a pair: both files say n, the first padded so that its write takes a while.
std::vector<FileContents> Pair(int n) {
  const std::string g = std::to_string(n);
  return {{"DATA\\TEMP\\sprv1_1.dat", g + "\n" + std::string(static_cast<size_t>(3000 + n % 500), 'v') + "\nend\n"},
          {"DATA\\TEMP\\sprt1_1.dat", g + "\nend\n"}};
}

// The generation a whole file of a pair holds, -1 for a file cut short or missing.
int Generation(const std::string& path) {
  const std::string t = Text(path);
  if (t.size() < 5 || t.compare(t.size() - 5, 5, "\nend\n") != 0) return -1;
  return std::stoi(t);
}

}  // namespace

TEST_F(DosFileTest, FilesWrittenTogetherAreAllReplacedOrNoneWithTheReason) {
  fs::create_directories("DATA/TEMP");
  ASSERT_TRUE(WriteFilesTogether(Pair(1)));
  EXPECT_EQ(LastWriteError(), 0);
  EXPECT_EQ(Names("DATA/TEMP"), (std::set<std::string>{"sprv1_1.dat", "sprt1_1.dat"}));
  const std::string oldV = Text("DATA/TEMP/sprv1_1.dat"), oldT = Text("DATA/TEMP/sprt1_1.dat");
  // Every amount of room short of the whole: nothing changes, nothing is left beside the files.
  int failures = 0;
  for (int64_t space = 0;; space += 13) {
    SetDiskSpaceForTests(space);
    const bool ok = WriteFilesTogether(Pair(2));
    SetDiskSpaceForTests(-1);
    if (ok) break;
    ++failures;
    ASSERT_EQ(LastWriteError(), ENOSPC);
    ASSERT_EQ(Text("DATA/TEMP/sprv1_1.dat"), oldV) << space;
    ASSERT_EQ(Text("DATA/TEMP/sprt1_1.dat"), oldT) << space;
    ASSERT_EQ(Names("DATA/TEMP"), (std::set<std::string>{"sprv1_1.dat", "sprt1_1.dat"})) << space;
  }
  EXPECT_GT(failures, 200);
  EXPECT_EQ(Generation("DATA/TEMP/sprv1_1.dat"), 2);
  EXPECT_EQ(Generation("DATA/TEMP/sprt1_1.dat"), 2);

  struct Reason {
    int error;
    const char* text;
    const char* shortText;
  };
  for (const Reason r : {Reason{ENOSPC, "no space left on the device", "disk full"},
                         Reason{ENOENT, "no such folder", "folder missing"},
                         Reason{EROFS, "read-only file system", "folder read-only"},
                         Reason{EFBIG, "file too large", "file too large"},
                         Reason{EIO, "input/output error", "write error"}}) {
    EXPECT_EQ(WriteErrorText(r.error), r.text);
    EXPECT_EQ(WriteErrorShortText(r.error), r.shortText);
  }
  EXPECT_FALSE(WriteFilesTogether({{"NODIR\\a.dat", "a"}}));
  EXPECT_EQ(WriteErrorText(LastWriteError()), "no such folder");
}

// What a kill leaves, put in place by hand: a commit whose note was written is finished, one without
// its note is dropped, and the remains of killed writes go; nothing else in the folder is touched.
TEST_F(DosFileTest, RecoveryFinishesOrDropsAnInterruptedCommit) {
  fs::create_directories("DATA/TEMP");
  Write("DATA/TEMP/sprv1_1.dat", "new v");             // renamed before the kill
  Write("DATA/TEMP/sprt1_1.dat", "old t");
  Write("DATA/TEMP/sprt1_1.dat.Ab3dE9", "new t");      // not yet renamed
  Write("DATA/TEMP/files.pending",
        "DATA/TEMP/sprv1_1.dat.Qw12er\tDATA/TEMP/sprv1_1.dat\nDATA/TEMP/sprt1_1.dat.Ab3dE9\tDATA/TEMP/sprt1_1.dat\n");
  Write("DATA/TEMP/sprv2_1.dat.ZZZZZZ", "a write killed before any note");
  Write("DATA/TEMP/files.pending.abcdef", "a note killed while written");
  Write("DATA/TEMP/keep.txt.abcdef", "not ours");
  Write("DATA/TEMP/sprv3_1.dat", "someone else's part");
  RecoverFileWrites("data\\temp");
  EXPECT_EQ(Text("DATA/TEMP/sprv1_1.dat"), "new v");
  EXPECT_EQ(Text("DATA/TEMP/sprt1_1.dat"), "new t");
  EXPECT_EQ(Names("DATA/TEMP"), (std::set<std::string>{"sprv1_1.dat", "sprt1_1.dat", "keep.txt.abcdef", "sprv3_1.dat"}));

  // A note that names files other than our own temporary names renames nothing.
  Write("DATA/TEMP/files.pending", "DATA/TEMP/sprv3_1.dat\tDATA/TEMP/sprv1_1.dat\n");
  RecoverFileWrites("DATA\\TEMP");
  EXPECT_EQ(Text("DATA/TEMP/sprv1_1.dat"), "new v");
  EXPECT_EQ(Text("DATA/TEMP/sprv3_1.dat"), "someone else's part");
  EXPECT_FALSE(fs::exists("DATA/TEMP/files.pending"));
  RecoverFileWrites("DATA\\NOWHERE");   // a folder that does not exist is left alone
}

// A writer killed at random moments, over and over: after each kill and the start-up recovery both files
// hold the same generation, whole, never an older one than before the kill.
TEST_F(DosFileTest, KillsAtRandomMomentsLeaveTheOldPairOrTheNewPair) {
  fs::create_directories("DATA/TEMP");
  ASSERT_TRUE(WriteFilesTogether(Pair(0)));
  std::mt19937 random(1221);
  std::uniform_int_distribution<int> micros(0, 20000);
  int last = 0, notesFound = 0, leftoversFound = 0;
  for (int kill = 0; kill < 150; ++kill) {
    // The child says when its first pair is in place; the kill comes at a random moment after that.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int n = Generation("DATA/TEMP/sprv1_1.dat");
      WriteFilesTogether(Pair(++n));
      if (::write(ready[1], "1", 1) != 1) ::_exit(1);
      for (;;) WriteFilesTogether(Pair(++n));
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    notesFound += fs::exists("DATA/TEMP/files.pending");
    leftoversFound += Names("DATA/TEMP").size() > 2;
    RecoverFileWrites("DATA\\TEMP");
    const int v = Generation("DATA/TEMP/sprv1_1.dat"), t = Generation("DATA/TEMP/sprt1_1.dat");
    ASSERT_GT(v, last) << "kill " << kill;
    ASSERT_EQ(v, t) << "kill " << kill;
    ASSERT_EQ(Names("DATA/TEMP"), (std::set<std::string>{"sprv1_1.dat", "sprt1_1.dat"})) << "kill " << kill;
    last = v;
  }
  std::printf("150 kills: %d generations written, %d kills after a note, %d with remains of a write\n", last,
              notesFound, leftoversFound);
}
