// The command line and the failure paths of the executable: exit status, the one-line
// message, and what is left on the disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace {

using Args = std::vector<std::string>;

struct BadLine {
  Args args;
  std::string message;
};

TEST(ExportCommandLine, BadLinesExitWithStatusTwoAndWriteNothing) {
  const BadLine cases[] = {
      {{}, "nothing to write: give --png, --gif or --csv"},
      {{"--frames", "5", "--quiet"}, "nothing to write: give --png, --gif or --csv"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--frobnicate=3", "--csv", "a.csv"}, "unknown option '--frobnicate'"},
      {{"--fr", "3", "--csv", "a.csv"}, "unknown option '--fr'"},
      {{"-x", "--csv", "a.csv"}, "unknown option '-x'"},
      {{"waves.gif"}, "unexpected argument 'waves.gif'"},
      {{"--csv", "a.csv", "--", "extra"}, "unexpected argument 'extra'"},
      {{"--png"}, "option '--png' needs a value"},
      {{"--png", "--gif", "a.gif"}, "option '--png' needs a value"},
      {{"--csv="}, "option '--csv' needs a value"},
      {{"--frames", "2", "--frames=3", "--csv", "a.csv"},
       "option '--frames' is given more than once"},
      {{"--csv", "a.csv", "--csv", "b.csv"}, "option '--csv' is given more than once"},
      {{"--quiet=yes", "--csv", "a.csv"}, "option '--quiet' takes no value"},
      {{"--uf", "abc", "--csv", "a.csv"}, "--uf: 'abc' is not a number"},
      {{"--uf", "inf", "--csv", "a.csv"}, "--uf: 'inf' is not a number"},
      {{"--uf", " ", "--csv", "a.csv"}, "--uf: ' ' is not a number"},
      {{"--ur", "12abc", "--csv", "a.csv"}, "--ur: '12abc' has text after the number"},
      {{"--d", "0,14", "--csv", "a.csv"}, "--d: '0,14' has text after the number"},
      {{"--d", "1e", "--csv", "a.csv"}, "--d: '1e' has text after the number"},
      {{"--frames", "0", "--csv", "a.csv"},
       "--frames: '0' is not a whole number from 1 to 1000000000000"},
      {{"--frames", "-5", "--csv", "a.csv"},
       "--frames: '-5' is not a whole number from 1 to 1000000000000"},
      {{"--frames", "1000000000001", "--csv", "a.csv"},
       "--frames: '1000000000001' is not a whole number from 1 to 1000000000000"},
      {{"--frames", "99999999999999999999999", "--csv", "a.csv"},
       "--frames: '99999999999999999999999' is not a whole number from 1 to 1000000000000"},
      {{"--frames", "1e3", "--csv", "a.csv"},
       "--frames: '1e3' is not a whole number from 1 to 1000000000000"},
      {{"--every", "0", "--gif", "a.gif"}, "--every: '0' is not a whole number from 1 to 26214"},
      {{"--every", "26215", "--gif", "a.gif"},
       "--every: '26215' is not a whole number from 1 to 26214"},
      {{"--direction", "900-100", "--csv", "a.csv"},
       "--direction: '900-100' ends before it starts"},
      {{"--direction", "100-900,x", "--csv", "a.csv"},
       "--direction: 'x' is not a range (N, N-M or N-)"},
      {{"--direction", "1-2-3", "--csv", "a.csv"},
       "--direction: '1-2-3' is not a range (N, N-M or N-)"},
      {{"--direction", "1,,2", "--csv", "a.csv"}, "--direction: empty range in '1,,2'"},
      {{"--direction", "0-5", "--csv", "a.csv"},
       "--direction: '0-5' starts at frame 0; frames count from 1"},
      {{"--hide", "Ux", "--csv", "a.csv"}, "--hide: 'Ux' is not a wave (U, Uf, Ur, Us, Ub)"},
      {{"--hide", "U,", "--csv", "a.csv"}, "--hide: empty wave name in 'U,'"},
      {{"--background", "12345", "--csv", "a.csv"},
       "--background: '12345' is not a colour in the form RRGGBB"},
      {{"--background", "#F0F0F0", "--csv", "a.csv"},
       "--background: '#F0F0F0' is not a colour in the form RRGGBB"},
      {{"--every", "2", "--csv", "a.csv"}, "--every applies only to --gif"},
      {{"--frames", "3", "--every", "5", "--gif", "a.gif"},
       "--every 5 is more than --frames 3: the GIF would have no picture"},
      {{"--png", "-"}, "--png: standard output ('-') is only for --csv"},
      {{"--png", "x.out", "--csv", "./x.out"}, "--png and --csv name the same file './x.out'"},
  };
  for (const BadLine& c : cases) {
    ScratchFolder folder;
    const ToolRun run = RunTool(c.args, At(folder.path()));
    std::string line;
    for (const auto& a : c.args) {
      line += " " + a;
    }
    EXPECT_EQ(2, run.status) << line;
    EXPECT_EQ("feeder-export: " + c.message + "\n", run.err) << line;
    EXPECT_EQ("", run.out) << line;
    EXPECT_TRUE(folder.Entries().empty()) << line;
  }
}

TEST(ExportCommandLine, HelpAndVersionGoToStandardOutput) {
  ScratchFolder folder;
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"--frames", "5", "--help", "--bad"}}) {
    const ToolRun run = RunTool(args, At(folder.path()));
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES"}) {
      EXPECT_NE(std::string::npos, ("\n" + run.out).find(std::string("\n") + section + "\n"))
          << section;
    }
    for (const char* option :
         {"--uf", "--ur", "--d ", "--frames", "--direction", "--hide", "--png", "--gif", "--every",
          "--csv", "--background", "--quiet", "--help", "--version"}) {
      EXPECT_NE(std::string::npos, run.out.find(option)) << option;
    }
  }
  const ToolRun version = RunTool({"--version"}, At(folder.path()));
  EXPECT_EQ(0, version.status);
  EXPECT_EQ("feeder-export " FEEDER_VERSION "\n", version.out);
  EXPECT_TRUE(folder.Entries().empty());
}

// A failed export names the file and the reason, exits with 1, removes its temporary files and
// leaves an existing file as it was, also the one it would have replaced.
struct FailureCase {
  const char* name;
  Args args;
  std::string message;
  std::uint64_t fileSizeLimit = 0;
  bool needsPermissions = false;  // a read-only folder stops only a user without privileges
};

TEST(ExportFailures, ExistingFilesSurviveAndNoTemporaryFileRemains) {
  const std::string kept = "frame,old contents\n";
  const FailureCase cases[] = {
      {"missing folder",
       {"--csv", "keep.csv", "--png", "no/such/x.png"},
       "cannot write 'no/such/x.png': No such file or directory"},
      {"folder is a file",
       {"--csv", "keep.csv", "--gif", "plain/x.gif"},
       "cannot write 'plain/x.gif': Not a directory"},
      {"destination is a folder",
       {"--csv", "keep.csv", "--png", "folder"},
       "cannot write 'folder': Is a directory"},
      {"write fails half-way",
       {"--frames", "5000", "--png", "new.png", "--csv", "keep.csv"},
       "cannot write 'keep.csv': File too large",
       64 * 1024},
      {"GIF write fails half-way",
       {"--frames", "500", "--gif", "keep.csv"},
       "cannot write 'keep.csv': File too large",
       64 * 1024},
      {"read-only folder",
       {"--frames", "10", "--csv", "ro/keep.csv"},
       "cannot write 'ro/keep.csv': Permission denied",
       0,
       true},
  };
  for (const FailureCase& c : cases) {
    if (c.needsPermissions && ::geteuid() == 0) {
      continue;  // privileges write into a read-only folder
    }
    ScratchFolder folder;
    WriteFile(folder / "keep.csv", kept);
    WriteFile(folder / "plain", "a file, not a folder\n");
    std::filesystem::create_directory(folder / "folder");
    std::filesystem::create_directory(folder / "ro");
    WriteFile(folder / "ro" / "keep.csv", kept);
    ::chmod((folder / "ro").c_str(), 0555);
    const auto before = folder.Entries();

    const ToolRun run = RunTool(c.args, At(folder.path(), c.fileSizeLimit));
    EXPECT_EQ(1, run.status) << c.name;
    EXPECT_EQ("feeder-export: " + c.message + "\n", run.err) << c.name;
    EXPECT_EQ("", run.out) << c.name;
    EXPECT_EQ(before, folder.Entries()) << c.name;
    EXPECT_EQ(kept, ReadFile(folder / "keep.csv")) << c.name;
    EXPECT_EQ(kept, ReadFile(folder / "ro" / "keep.csv")) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "folder")) << c.name;
  }
}

bool HasTemporaryFile(const ScratchFolder& folder) {
  for (const std::string& name : folder.Entries()) {
    if (name.starts_with(".keep.png.")) {
      return true;
    }
  }
  return false;
}

TEST(ExportFailures, InterruptedExportRemovesItsTemporaryFileAndKeepsTheOldOne) {
  for (int signal : {SIGINT, SIGTERM}) {
    ScratchFolder folder;
    const std::string kept = "an older picture";
    WriteFile(folder / "keep.png", kept);
    const StartedTool tool =
        StartTool({"--frames", "1000000000000", "--png", "keep.png"}, At(folder.path()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!HasTemporaryFile(folder) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(HasTemporaryFile(folder)) << "the export never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // well inside the frame loop
    ::kill(tool.pid, signal);
    const ToolRun run = FinishTool(tool);
    EXPECT_EQ(1, run.status) << signal;
    EXPECT_EQ("feeder-export: interrupted; no file was written or replaced\n", run.err);
    EXPECT_EQ(std::vector<std::string>{"keep.png"}, folder.Entries());
    EXPECT_EQ(kept, ReadFile(folder / "keep.png"));
  }
}

TEST(ExportFailures, StandardOutputThatCannotBeWrittenFailsTheWholeExport) {
  int pipeEnds[2];
  ASSERT_EQ(0, ::pipe(pipeEnds));
  ::close(pipeEnds[0]);  // nobody reads: writes fail with a broken pipe
  struct Case {
    const char* name;
    const char* path;
    int fd;
    std::string reason;
  };
  const Case cases[] = {
      {"full device", "/dev/full", -1, "No space left on device"},
      {"closed pipe", "", pipeEnds[1], "Broken pipe"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    ToolSetup setup = At(folder.path());
    setup.stdoutPath = c.path;
    setup.stdoutFd = c.fd;
    const ToolRun run = RunTool({"--frames", "2000", "--csv", "-", "--png", "p.png"}, setup);
    EXPECT_EQ(1, run.status) << c.name;
    EXPECT_EQ("feeder-export: cannot write standard output: " + c.reason + "\n", run.err) << c.name;
    EXPECT_TRUE(folder.Entries().empty()) << c.name;
  }
  ::close(pipeEnds[1]);
}

TEST(ExportFiles, ReplacedFileKeepsItsModeAndNewFileGetsTheUsualOne) {
  ScratchFolder folder;
  WriteFile(folder / "old.png", "old");
  ::chmod((folder / "old.png").c_str(), 0604);
  const ToolRun run = RunTool({"--png", "old.png", "--csv", "new.csv"}, At(folder.path()));
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.out);
  EXPECT_EQ("", run.err);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(0, ::stat((folder / "old.png").c_str(), &st));
  EXPECT_EQ(0604u, st.st_mode & 07777);
  ASSERT_EQ(0, ::stat((folder / "new.csv").c_str(), &st));
  EXPECT_EQ(0666u & ~mask, st.st_mode & 07777);
  EXPECT_NE("old", ReadFile(folder / "old.png"));
  EXPECT_EQ((std::vector<std::string>{"new.csv", "old.png"}), folder.Entries());
}

// A link is followed and the file it points to replaced; a pipe or device cannot be replaced by
// a rename and is written in place.
TEST(ExportFiles, LinksAreFollowedAndPipesAreWrittenInPlace) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "data");
  WriteFile(folder / "data" / "real.csv", "old");
  std::filesystem::create_symlink("data/real.csv", folder / "link.csv");
  ASSERT_EQ(0, ::mkfifo((folder / "pipe").c_str(), 0600));
  // Opened for reading and writing, the pipe has a reader at once and keeps what the tool
  // writes (a few kilobytes, well inside the pipe's buffer).
  const int pipeFd = ::open((folder / "pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(pipeFd, 0);

  const ToolRun run =
      RunTool({"--frames", "20", "--csv", "link.csv", "--png", "pipe"}, At(folder.path()));
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.csv"));
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
  const std::string data = ReadFile(folder / "data" / "real.csv");
  EXPECT_TRUE(data.starts_with("frame,")) << data;
  EXPECT_EQ(21, std::count(data.begin(), data.end(), '\n'));
  EXPECT_EQ((std::vector<std::string>{"data", "link.csv", "pipe"}), folder.Entries());
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(folder / "data"),
                              std::filesystem::directory_iterator()));

  std::string png(64 * 1024, '\0');
  const ssize_t n = ::read(pipeFd, png.data(), png.size());
  ::close(pipeFd);
  ASSERT_GT(n, 8);
  EXPECT_EQ("\x89PNG\r\n\x1a\n", png.substr(0, 8));
}

}  // namespace
