// The program's command line: --line and --background, what a wrong value says, and that it
// leaves everything else to the program as it always did.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLine, ReadsTheLineWindowAndTheBackground) {
  struct Case {
    std::vector<std::string> args;
    bool lineWindow;
    COLORREF background;
  };
  const Case cases[] = {
      {{}, false, kDrawingBackground},
      {{"--line"}, true, kDrawingBackground},
      {{"--background", "1a2B3c"}, false, RGB(0x1a, 0x2b, 0x3c)},
      {{"--background=FFFFFF", "--line"}, true, RGB(255, 255, 255)},
      {{"--background", "000000", "--background", "102030"}, false, RGB(0x10, 0x20, 0x30)},
      // What the program does not know stays as it was: ignored.
      {{"-x", "file.txt", "--lines"}, false, kDrawingBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    FeederOptions options;
    std::string error;
    ASSERT_TRUE(ReadCommandLine(c.args, options, error)) << error;
    EXPECT_EQ(options.lineWindow, c.lineWindow);
    EXPECT_EQ(options.background, c.background);
  }
}

TEST(CommandLine, AWrongColourIsNamedAndChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--line", "--background"}, "--background needs a colour in the form RRGGBB"},
      {{"--line", "--background", "#F0F0F0"},
       "--background: '#F0F0F0' is not a colour in the form RRGGBB"},
      {{"--background=12345"}, "--background: '12345' is not a colour in the form RRGGBB"},
      {{"--background="}, "--background: '' is not a colour in the form RRGGBB"},
      // A value that would drive the terminal is shown, not obeyed.
      {{"--background", "\x1b]0;x\a"},
       "--background: '\\x1B]0;x\\x07' is not a colour in the form RRGGBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    FeederOptions options;
    options.background = RGB(1, 2, 3);
    std::string error;
    EXPECT_FALSE(ReadCommandLine(c.args, options, error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(options.lineWindow);
    EXPECT_EQ(options.background, RGB(1, 2, 3));
  }
}

}  // namespace
