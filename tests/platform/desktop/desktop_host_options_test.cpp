// The host options taken out of a command line, the rest left as the program's own in order, and passed
// on to a program started in this one's place (as the launcher starts the game).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host_options.h"
#include "platform/program.h"
#include "platform/settings.h"

namespace {

namespace fs = std::filesystem;

TEST(HostOptions, TheProgramKeepsItsOwnWordsAndPassesTheHostOnesOn) {
  const fs::path dir = fs::temp_directory_path() / ("brask_host_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "DATA");
  {
    std::ofstream show(dir / "show");
    show << "#!/bin/sh\nfor w in \"$@\"; do printf '[%s]' \"$w\"; done > \"$(dirname \"$0\")/args.txt\"\n";
  }
  fs::permissions(dir / "show", fs::perms::owner_all);
  { std::ofstream(dir / "my.ini") << "[sound]\nvolume = 30\n"; }
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  const pid_t child = ::fork();
  if (child == 0) {
    setenv("BRASK_VIDEO", "headless", 1);
    std::string words[] = {"brask", "--scale", "smooth", " NOSFX ", "-NOSFX", "--config=my.ini", "nosfx",
                           "--fullscreen", "--", "--window"};
    char* argv[12];
    int argc = 0;
    for (std::string& w : words) argv[argc++] = w.data();
    argv[argc] = nullptr;
    TakeHostOptions(argc, argv, "test");
    // The design's words in order, "--" ending the host's; the settings file read, the options over it.
    std::string kept;
    for (int i = 1; i < argc; ++i) kept += std::string("<") + argv[i] + ">";
    const bool ok = kept == "< NOSFX ><-NOSFX><nosfx><--window>" && Settings().volume == 30 &&
                    Settings().scale == ScaleMode::kSmooth && Settings().fullscreen;
    if (!ok) _exit(3);
    StartProgram("SHOW.EXE", "NOSFX");
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  fs::current_path(old);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the command line was not split as it should be; 4: no program started";
  std::ifstream in(dir / "args.txt");
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "[--fullscreen][--scale][smooth][--config][" + (dir / "my.ini").string() + "][NOSFX]");
  fs::remove_all(dir);
}

}  // namespace
