// The command line and the failure paths of the executable: exit status, the one-line
// message, and what is left on the disk.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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
  const std::string required = "At least 1 option from [--png,--line-png,--gif,--csv] is required";
  const BadLine cases[] = {
      {{}, required},
      {{"--frames", "5", "--quiet"}, required},
      {{"waves.gif"}, required},
      {{"--frobnicate", "--csv", "a.csv"}, "The following argument was not expected: --frobnicate"},
      {{"--frobnicate=3", "--csv", "a.csv"},
       "The following argument was not expected: --frobnicate=3"},
      {{"--fr", "3", "--csv", "a.csv"}, "The following arguments were not expected: --fr 3"},
      {{"-x", "--csv", "a.csv"}, "The following argument was not expected: -x"},
      {{"waves.gif", "--csv", "a.csv"}, "The following argument was not expected: waves.gif"},
      {{"one", "--csv", "a.csv", "two", "three"},
       "The following arguments were not expected: one two three"},
      // An unknown option is a mistake beside --help and --version too, before or after them.
      {{"--bogus", "--version"}, "The following argument was not expected: --bogus"},
      {{"--version", "--bogus"}, "The following argument was not expected: --bogus"},
      {{"--help", "--uf", "1", "extra"}, "The following argument was not expected: extra"},
      {{"--csv", "a.csv", "--", "extra"}, "The following arguments were not expected: -- extra"},
      {{"--csv", "a.csv", "--", "--png"}, "The following arguments were not expected: -- --png"},
      {{"--png"}, "--png: 1 required FILE missing"},
      {{"--csv="}, "--csv: 1 required FILE missing"},
      {{"--csv", "a.csv", "--frames"}, "--frames: 1 required N missing"},
      // The word after an option is its value, whatever it looks like.
      {{"--png", "--gif", "a.gif"},
       "--png: '--gif' looks like an option; write './--gif' for a file of that name"},
      {{"--csv", "-x"}, "--csv: '-x' looks like an option; write './-x' for a file of that name"},
      {{"--csv", ""}, "--csv: the file name is empty"},
      {{"--frames", "--csv", "a.csv"},
       "--frames: '--csv' is not a whole number from 1 to 1000000000000"},
      {{"--frames", "--", "3", "--csv", "a.csv"},
       "--frames: '--' is not a whole number from 1 to 1000000000000"},
      {{"--frames", "2", "--frames=3", "--csv", "a.csv"},
       "--frames: At Most 1 required but received 2"},
      {{"--csv", "a.csv", "--csv", "b.csv"}, "--csv: At Most 1 required but received 2"},
      {{"--quiet=yes", "--csv", "a.csv"}, "--quiet: 'yes' given, but it takes no value"},
      {{"-q=1", "--csv", "a.csv"}, "--quiet: '=1' given, but it takes no value"},
      {{"--no-space-check=1", "--csv", "a.csv"},
       "--no-space-check: '1' given, but it takes no value"},
      {{"--uf", "abc", "--csv", "a.csv"}, "--uf: 'abc' is not a number"},
      {{"--uf", "inf", "--csv", "a.csv"}, "--uf: 'inf' is not a number"},
      {{"--uf", " ", "--csv", "a.csv"}, "--uf: ' ' is not a number"},
      {{"--d", "-", "--csv", "a.csv"}, "--d: '-' is not a number"},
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
      {{"--every", "2", "--csv", "a.csv"}, "--every requires --gif"},
      {{"--frames", "3", "--every", "5", "--gif", "a.gif"},
       "--every 5 is more than --frames 3: the GIF would have no picture"},
      {{"--png", "-"}, "--png: standard output ('-') is only for --csv"},
      {{"--png", "x.out", "--csv", "./x.out"}, "--png and --csv name the same file './x.out'"},
      {{"--png", "x.png", "--line-png", "./x.png"},
       "--png and --line-png name the same file './x.png'"},
      {{"--line-png", "-"}, "--line-png: standard output ('-') is only for --csv"},
      {{"--csv-line", "--png", "x.png"}, "--csv-line adds columns to --csv, which is not given"},
      // The standard output of these runs is a file, which /dev/stdout names as well.
      {{"--csv", "-", "--png", "/dev/stdout"},
       "--png '/dev/stdout' is the standard output, where --csv - writes"},
      // A long value is quoted by its first 30 and last 40 bytes.
      {{"--hide", std::string(100, 'x'), "--csv", "a.csv"},
       "--hide: '" + std::string(30, 'x') + "..." + std::string(40, 'x') +
           "' is not a wave (U, Uf, Ur, Us, Ub)"},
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

// The options a text names: the words that start with a dash at the head of its option lines.
std::set<std::string> OptionsOfHelp(const std::string& help) {
  std::set<std::string> names;
  const std::regex line("^  (-[^ ]+)");
  std::istringstream in(help);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_search(text, m, line)) {
      std::istringstream words(m[1].str());
      for (std::string name; std::getline(words, name, ',');) {
        names.insert(name);
      }
    }
  }
  return names;
}

// The options the manual page describes: the tags of the paragraphs of its OPTIONS section.
std::set<std::string> OptionsOfManualPage(const std::string& page) {
  std::set<std::string> names;
  const std::regex option(R"((\\-)(\\-)?[a-z][a-z\\-]*)");
  std::istringstream in(page.substr(page.find("\n.SH OPTIONS\n")));
  bool tag = false;
  for (std::string text; std::getline(in, text);) {
    if (text.starts_with(".SH") && text != ".SH OPTIONS") {
      break;
    }
    if (tag) {
      for (std::sregex_iterator m(text.begin(), text.end(), option), end; m != end; ++m) {
        names.insert(std::regex_replace(m->str(), std::regex(R"(\\-)"), "-"));
      }
    }
    tag = text.starts_with(".TP");
  }
  return names;
}

TEST(ExportCommandLine, HelpIsShortAndNamesTheOptionsOfTheManualPage) {
  ScratchFolder folder;
  const ToolRun help = RunTool({"--help"}, At(folder.path()));
  EXPECT_EQ(0, help.status);
  EXPECT_EQ("", help.err);
  std::istringstream in(help.out);
  int lines = 0;
  for (std::string text; std::getline(in, text); ++lines) {
    EXPECT_LE(text.size(), 80u) << text;
  }
  EXPECT_LE(lines, 60);
  const std::set<std::string> options = OptionsOfHelp(help.out);
  EXPECT_EQ(19u, options.size()) << help.out;
  EXPECT_EQ(OptionsOfManualPage(ReadFile(FEEDER_MAN_PAGE)), options);

  // --help and --version act where they stand: no value after or before them is checked (a
  // word no option takes is an error beside them too, in the table of bad lines).
  for (const Args& args :
       {Args{"-h"}, Args{"--frames", "5", "--help", "--uf"}, Args{"--help", "--frames", "0"},
        Args{"--frames", "0", "-h"}, Args{"--help=x"}}) {
    const ToolRun run = RunTool(args, At(folder.path()));
    EXPECT_EQ(0, run.status) << args.front();
    EXPECT_EQ("", run.err);
    EXPECT_EQ(help.out, run.out);
  }
  for (const Args& args : {Args{"--version"}, Args{"--uf", "bad", "--version", "--d", "bad"}}) {
    const ToolRun version = RunTool(args, At(folder.path()));
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("feeder-export " FEEDER_VERSION "\n", version.out);
  }
  EXPECT_TRUE(folder.Entries().empty());
}

// Two outputs clash when they are one file, however it is named: a hard link, or the file the
// standard output was sent to. Devices such as /dev/null take any number of outputs.
TEST(ExportCommandLine, DestinationsAreComparedByWhatTheyAreOnTheDisk) {
  struct Case {
    const char* name;
    Args args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"hard link",
       {"--csv", "a.csv", "--png", "b.png"},
       2,
       "feeder-export: --png and --csv name the same file 'a.csv'\n"},
      {"redirected standard output",
       {"--csv", "-", "--png", "out.bin"},
       2,
       "feeder-export: --png 'out.bin' is the standard output, where --csv - writes\n"},
      {"devices", {"--png", "/dev/null", "--gif", "/dev/null", "--csv", "/dev/null"}, 0, ""},
  };
  // /dev/stdout is a link of /proc whose text names no file: the kernel's view decides. A
  // terminal is a device too, but the data of --csv - shown there must not be mixed.
  {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(0, ::grantpt(terminal));
    ASSERT_EQ(0, ::unlockpt(terminal));
    const int screen = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(screen, 0);
    int ends[2];
    ASSERT_EQ(0, ::pipe2(ends, O_CLOEXEC));
    for (const int out : {screen, ends[1]}) {
      ScratchFolder folder;
      ToolSetup setup = At(folder.path());
      setup.stdoutFd = out;
      const ToolRun run = RunTool({"--csv", "-", "--png", "/dev/stdout"}, setup);
      EXPECT_EQ(2, run.status) << out;
      EXPECT_EQ("feeder-export: --png '/dev/stdout' is the standard output, where --csv - writes\n",
                run.err);
      EXPECT_TRUE(folder.Entries().empty());
    }
    // Alone, --png /dev/stdout writes into the pipe.
    ScratchFolder folder;
    ToolSetup setup = At(folder.path());
    setup.stdoutFd = ends[1];
    const ToolRun run = RunTool({"--png", "/dev/stdout"}, setup);
    ::close(ends[1]);
    EXPECT_EQ(0, run.status) << run.err;
    std::string png(8, '\0');
    EXPECT_EQ(8, ::read(ends[0], png.data(), png.size()));
    EXPECT_EQ("\x89PNG\r\n\x1a\n", png);
    EXPECT_TRUE(folder.Entries().empty());
    ::close(ends[0]);
    ::close(screen);
    ::close(terminal);
  }
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile(folder / "a.csv", "old");
    std::filesystem::create_hard_link(folder / "a.csv", folder / "b.png");
    WriteFile(folder / "out.bin", "");  // as the shell makes it for "> out.bin"
    ToolSetup setup = At(folder.path());
    setup.stdoutPath = (folder / "out.bin").string();
    const ToolRun run = RunTool(c.args, setup);
    EXPECT_EQ(c.status, run.status) << c.name;
    EXPECT_EQ(c.message, run.err) << c.name;
    EXPECT_EQ("", ReadFile(folder / "out.bin")) << c.name;
    EXPECT_EQ("old", ReadFile(folder / "a.csv")) << c.name;
    EXPECT_EQ((std::vector<std::string>{"a.csv", "b.png", "out.bin"}), folder.Entries()) << c.name;
  }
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
      {"long path",
       {"--csv", "keep.csv", "--png", "no/" + std::string(200, 'a') + "/x.png"},
       "cannot write 'no/" + std::string(27, 'a') + "..." + std::string(34, 'a') +
           "/x.png': No such file or directory"},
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
       "cannot replace 'ro/keep.csv': the folder 'ro' does not allow it (Permission denied)",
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

// Every signal that would end the process, and can be caught, ends the export as Ctrl+C does:
// the temporary files are removed, the old file is kept, the status is the signal's (and no
// core file is written for SIGQUIT and SIGXCPU). A fault's signal, raised by the process or
// sent from outside, does the same from its handler.
TEST(ExportFailures, InterruptedExportRemovesItsTemporaryFilesAndKeepsTheOldOne) {
  std::vector<std::pair<int, std::string>> signals;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                     SIGPROF, SIGXCPU, SIGPOLL, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    signals.emplace_back(signal, "interrupted");
  }
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    signals.emplace_back(signal, "stopped by SIG" + std::string(sigabbrev_np(signal)));
  }
  for (const auto& [signal, stopped] : signals) {
    ScratchFolder folder;
    const std::string kept = "an older picture";
    WriteFile(folder / "keep.png", kept);
    const StartedTool tool =
        StartTool({"--frames", "1000000000000", "--no-space-check", "--png", "keep.png", "--gif",
                   "o.gif", "--csv", "o.csv", "--line-png", "o.png"},
                  At(folder.path()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (folder.Entries().size() < 5 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(HasTemporaryFile(folder)) << "the export never started";
    // Well inside the frame loop: the first rows of the table have reached its file.
    const auto tableWritten = [&folder] {
      for (const std::string& name : folder.Entries()) {
        std::error_code error;
        if (name.starts_with(".o.csv.") && std::filesystem::file_size(folder / name, error) > 0 &&
            !error) {
          return true;
        }
      }
      return false;
    };
    while (!tableWritten() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(tableWritten()) << "the export wrote no frame";
    ::kill(tool.pid, signal);
    const ToolRun run = FinishTool(tool);
    EXPECT_EQ(signal, run.signal) << strsignal(signal) << ": ends by it, as the shell expects";
    EXPECT_EQ("feeder-export: " + stopped + "; no file was written or replaced\n", run.err)
        << strsignal(signal);
    EXPECT_EQ(std::vector<std::string>{"keep.png"}, folder.Entries()) << strsignal(signal);
    EXPECT_EQ(kept, ReadFile(folder / "keep.png"));
  }
}

// A signal that comes while the outputs are put in place waits until they all are; then the
// export ends by it, so that the shell sees it, with every output complete and in place.
TEST(ExportFailures, SignalDuringTheRenamesEndsTheExportOnceTheyAreDone) {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  for (const auto& [signal, said] :
       {std::pair<int, std::string>{
            SIGINT, "interrupted after the outputs were written; they are complete"},
        std::pair<int, std::string>{SIGSEGV, "stopped by SIGSEGV; the outputs had been written"}}) {
    ScratchFolder folder;
    WriteFile(folder / "a.png", "an older picture");
    ToolSetup setup = At(folder.path());
    setup.prefix = {"/usr/bin/env", std::string("LD_PRELOAD=") + FEEDER_SIGNAL_ON_RENAME,
                    "FEEDER_SIGNAL_ON_RENAME=" + std::to_string(signal),
                    // The preloaded library comes before the sanitizer's.
                    "ASAN_OPTIONS=verify_asan_link_order=0:" +
                        std::string(sanitizer != nullptr ? sanitizer : "")};
    const ToolRun run = RunTool({"--frames", "3", "--png", "a.png", "--csv", "a.csv"}, setup);
    EXPECT_EQ(signal, run.signal) << said;
    EXPECT_EQ("feeder-export: " + said + "\n", run.err);
    EXPECT_TRUE(ReadFile(folder / "a.png").starts_with("\x89PNG\r\n\x1a\n")) << said;
    EXPECT_TRUE(ReadFile(folder / "a.csv").starts_with("frame,")) << said;
    EXPECT_EQ((std::vector<std::string>{"a.csv", "a.png"}), folder.Entries()) << said;
  }
}

// Memory that runs out, at any point from the program's start to its last output, ends the
// export with a message and status 1, never with an abort, and leaves no file behind.
TEST(ExportFailures, LackOfMemoryIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer needs more address space than any limit here allows";
#endif
  int messages = 0;
  for (int kilobytes = 6000; kilobytes <= 14000; kilobytes += 250) {
    ScratchFolder folder;
    ToolSetup setup = At(folder.path());
    setup.prefix = {"/bin/sh", "-c",
                    "ulimit -v " + std::to_string(kilobytes) + "; exec \"$0\" \"$@\""};
    const ToolRun run =
        RunTool({"--frames", "20", "--png", "a.png", "--gif", "a.gif", "--csv", "a.csv"}, setup);
    const std::string name = std::to_string(kilobytes) + " kB: " + run.err;
    EXPECT_EQ(0, run.signal) << name;
    if (run.status == 127) {
      continue;  // the loader could not map the libraries: no code of the tool has run
    }
    if (run.status == 0) {
      EXPECT_EQ((std::vector<std::string>{"a.csv", "a.gif", "a.png"}), folder.Entries()) << name;
      continue;
    }
    ++messages;
    EXPECT_EQ(1, run.status) << name;
    EXPECT_TRUE(run.err.starts_with("feeder-export: ") && run.err.ends_with("\n") &&
                run.err.find("memory") != std::string::npos)
        << name;
    EXPECT_TRUE(folder.Entries().empty()) << name;
  }
  EXPECT_GT(messages, 0) << "no limit was tight enough";
}

// One signal ends the export also while it waits: for a reader to open a named pipe, or for
// a stalled reader of the standard output to take more, also when the write that waits has
// already moved some bytes (it then returns their count, not an error).
TEST(ExportFailures, SignalEndsABlockedOpenOrWriteAndLeavesNoTemporaryFile) {
  struct Wait {
    bool write;       // in write() to a full pipe, else in open() of a named pipe
    int queuedFirst;  // bytes in the pipe before the tool starts
    const char* what;
  };
  const Wait waits[] = {{false, 0, " open"},
                        {true, 0, " write"},
                        {true, 100, " write after some bytes went through"}};
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const Wait& wait : waits) {
      const std::string name = std::to_string(signal) + wait.what;
      ScratchFolder folder;
      WriteFile(folder / "keep.png", "an older picture");
      ASSERT_EQ(0, ::mkfifo((folder / "pipe").c_str(), 0600));
      int ends[2];
      ASSERT_EQ(0, ::pipe2(ends, O_CLOEXEC));  // the tool holds only the end it is given
      // A part-filled page of the pipe takes no more of a large write, so the tool's first
      // full buffer goes through only in part before it waits.
      const std::string queued(static_cast<std::size_t>(wait.queuedFirst), 'x');
      ASSERT_EQ(wait.queuedFirst, ::write(ends[1], queued.data(), queued.size()));
      ToolSetup setup = At(folder.path());
      setup.stdoutFd = ends[1];
      const StartedTool tool = StartTool(
          {"--frames", "100000", "--png", "keep.png", "--csv", wait.write ? "-" : "pipe"}, setup);
      ::close(ends[1]);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      if (wait.write) {
        // The data fill the pipe, which nobody reads: the tool waits in write().
        const int full = ::fcntl(ends[0], F_GETPIPE_SZ) -
                         (wait.queuedFirst > 0 ? static_cast<int>(::sysconf(_SC_PAGESIZE)) : 0);
        int inPipe = 0;
        while ((::ioctl(ends[0], FIONREAD, &inPipe) != 0 || inPipe < full) &&
               std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(inPipe, full) << name;
      } else {
        // The temporary picture exists before the tool opens the named pipe and waits.
        while (!HasTemporaryFile(folder) && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(HasTemporaryFile(folder)) << name;
      }
      ASSERT_TRUE(WaitUntilAsleep(tool.pid, deadline)) << name << ": the tool does not wait";
      ::kill(tool.pid, signal);
      const ToolRun run = FinishTool(tool, std::chrono::seconds(10));
      ::close(ends[0]);
      EXPECT_FALSE(run.timedOut) << name << ": one signal did not end the export";
      EXPECT_EQ(signal, run.signal) << name;
      EXPECT_EQ("feeder-export: interrupted; no file was written or replaced\n", run.err) << name;
      EXPECT_EQ((std::vector<std::string>{"keep.png", "pipe"}), folder.Entries()) << name;
      EXPECT_EQ("an older picture", ReadFile(folder / "keep.png")) << name;
    }
  }
}

TEST(ExportFailures, StandardOutputThatCannotBeWrittenFailsTheWholeExport) {
  ScratchFolder folder;
  ToolSetup setup = At(folder.path());
  setup.stdoutPath = "/dev/full";
  for (const Args& args : {Args{"--frames", "2000", "--csv", "-", "--png", "p.png"}, Args{"--help"},
                           Args{"--version"}}) {
    const ToolRun run = RunTool(args, setup);
    EXPECT_EQ(1, run.status) << args.front();
    EXPECT_EQ("feeder-export: cannot write standard output: No space left on device\n", run.err)
        << args.front();
  }
  EXPECT_TRUE(folder.Entries().empty());
}

// When the reader of the standard output goes away, as head does, the export stops without a
// word and ends by SIGPIPE as the standard tools do; the files it was writing are not made.
TEST(ExportFailures, ReaderThatStopsReadingEndsTheExportQuietly) {
  for (const bool readFirst : {false, true}) {
    ScratchFolder folder;
    int ends[2];
    ASSERT_EQ(0, ::pipe2(ends, O_CLOEXEC));  // the tool holds only the end it is given
    if (!readFirst) {
      ::close(ends[0]);
    }
    ToolSetup setup = At(folder.path());
    setup.stdoutFd = ends[1];
    // 524 rows are more than a pipe holds, so the tool is still writing when the reader goes.
    const StartedTool tool = StartTool({"--frames", "524", "--csv", "-", "--png", "p.png"}, setup);
    ::close(ends[1]);
    if (readFirst) {
      std::string head(100, '\0');
      ASSERT_EQ(100, ::read(ends[0], head.data(), head.size()));
      EXPECT_TRUE(head.starts_with("frame,"));
      ::close(ends[0]);
    }
    const ToolRun run = FinishTool(tool);
    EXPECT_EQ(SIGPIPE, run.signal) << readFirst;
    EXPECT_EQ("", run.err) << readFirst;
    EXPECT_TRUE(folder.Entries().empty()) << readFirst;
  }
}

// An export that cannot fit is refused before it starts, with the size it needs and the space
// there is; --no-space-check starts it all the same.
TEST(ExportFailures, OutputsThatCannotFitAreRefusedUnlessTheCheckIsOff) {
  ScratchFolder folder;
  struct statvfs vfs {};
  ASSERT_EQ(0, ::statvfs(folder.path().c_str(), &vfs));
  const double free = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
  // A row holds 17 numbers and 16 commas, so 10^12 rows take more than 33 TB; a GIF picture
  // takes more than 20 bytes.
  struct Case {
    const char* option;
    const char* name;
    double atLeast;
  };
  for (const Case& c : {Case{"--csv", "big.csv", 33e12}, Case{"--gif", "big.gif", 20e12}}) {
    if (free > c.atLeast) {
      continue;  // a file system this large would take it
    }
    const ToolRun run = RunTool({"--frames", "1000000000000", c.option, c.name}, At(folder.path()));
    EXPECT_EQ(1, run.status) << c.name;
    const std::regex message(
        "feeder-export: not enough space for '" + std::string(c.name) +
        "': it needs at least ([0-9.]+) ([kMGTP]B), and ([0-9.]+) ([kMGTP]?B) are free "
        "\\(--no-space-check writes anyway\\)\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.err, m, message)) << run.err;
    const auto bytes = [](const std::string& number, const std::string& unit) {
      const std::string units = "BkMGTP";
      const auto power = unit == "B" ? 0 : units.find(unit[0]);
      return std::stod(number) * std::pow(1000.0, static_cast<double>(power));
    };
    EXPECT_GE(bytes(m[1], m[2]), c.atLeast) << run.err;
    EXPECT_NEAR(free, bytes(m[3], m[4]), free * 0.01 + 1e6) << run.err;
    EXPECT_TRUE(folder.Entries().empty()) << c.name;
  }

  const StartedTool tool = StartTool(
      {"--frames", "1000000000000", "--no-space-check", "--csv", "big.csv"}, At(folder.path()));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (folder.Entries().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(tool.pid, SIGTERM);
  const ToolRun run = FinishTool(tool);
  EXPECT_EQ(SIGTERM, run.signal) << run.err;
  EXPECT_EQ("feeder-export: interrupted; no file was written or replaced\n", run.err);
  EXPECT_TRUE(folder.Entries().empty());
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
