// The command line as DOS passes it, the environment, and a program that cannot be started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/program.h"

TEST(ProgramTest, TheTailIsTheArgumentsJoinedByBlanks) {
  struct Case {
    std::vector<std::string> argv;
    const char* tail;
  };
  const Case cases[] = {
      {{"brask"}, ""},
      {{"brask", "NOSFX"}, "NOSFX"},
      {{"brask", " nosfx", "x"}, " nosfx x"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    std::vector<std::string> words = c.argv;
    for (std::string& w : words) argv.push_back(w.data());
    SetProgramArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(CommandLineTail(), c.tail);
  }
  setenv("BRASK_TEST_VARIABLE", "A220 I5 D1", 1);
  EXPECT_EQ(Environment("BRASK_TEST_VARIABLE"), "A220 I5 D1");
  unsetenv("BRASK_TEST_VARIABLE");
  EXPECT_EQ(Environment("BRASK_TEST_VARIABLE"), "");
  StartProgram("no-such-program.exe", "NOSFX");  // returns: it could not be started
}
