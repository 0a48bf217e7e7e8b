// Outputs that the shell opened: a path that names a descriptor of the process is written
// through that descriptor, so a redirection that appends keeps what came before it and what
// the shell writes after the export follows its data; and a standard descriptor the shell left
// closed is taken by no file the export opens.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace {

using Args = std::vector<std::string>;

// The tool run by the shell in `folder`: in `script`, "$0" is the tool and "$@" its arguments.
ToolRun RunInShell(const std::string& script, const Args& args, const ScratchFolder& folder) {
  ToolSetup setup = At(folder.path());
  setup.prefix = {"/bin/sh", "-c", script};
  return RunTool(args, setup);
}

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(ExportDescriptors, OutputThatNamesADescriptorIsWrittenThroughIt) {
  ScratchFolder reference;
  const std::string csv = RunTool({"--frames", "3", "--csv", "-"}, At(reference.path())).out;
  const std::string png =
      RunTool({"--frames", "3", "--png", "/dev/stdout"}, At(reference.path())).out;
  ASSERT_TRUE(csv.starts_with("frame,")) << csv;
  ASSERT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"));

  struct Case {
    const char* script;
    Args output;
    std::string log;  // log.txt afterwards; it holds "earlier\n" before
  };
  const std::string append = "\"$0\" \"$@\" >> log.txt";
  // exec: the shell's $$ is the tool's process id.
  const std::string ownTask = "exec \"$0\" \"$@\" --csv /proc/$$/task/$$/fd/1 >> log.txt";
  const Case cases[] = {
      {append.c_str(), {"--csv", "/dev/stdout"}, "earlier\n" + csv},
      {append.c_str(), {"--csv", "/proc/self/fd/1"}, "earlier\n" + csv},
      {append.c_str(), {"--csv", "to-stdout"}, "earlier\n" + csv},  // a link to /dev/stdout
      {append.c_str(), {"--png", "/dev/stdout"}, "earlier\n" + png},
      // Routes to the descriptor that no list of names would know.
      {append.c_str(), {"--csv", "fd/1"}, "earlier\n" + csv},        // a link to the folder /dev/fd
      {append.c_str(), {"--csv", "chain"}, "earlier\n" + csv},       // chain -> fd/./1
      {append.c_str(), {"--csv", "up/../fd/1"}, "earlier\n" + csv},  // `..` after a link
      {append.c_str(), {"--csv", "/proc/self/root/proc/self/fd/1"}, "earlier\n" + csv},
      {append.c_str(), {"--csv", "/proc/thread-self/fd/../fd/1"}, "earlier\n" + csv},
      {ownTask.c_str(), {"--csv", ""}, "earlier\n" + csv},
      // The file open on the descriptor, by another name: written through it, never replaced.
      {append.c_str(), {"--csv", "log.txt"}, "earlier\n" + csv},
      {append.c_str(), {"--csv", "hard"}, "earlier\n" + csv},  // a hard link to log.txt
      {append.c_str(), {"--csv", "here/here/log.txt"}, "earlier\n" + csv},  // here -> .
      {append.c_str(), {"--csv", "/proc/self/cwd/log.txt"}, "earlier\n" + csv},
      {"\"$0\" \"$@\" 3>> log.txt", {"--csv", "/dev/fd/3"}, "earlier\n" + csv},
      {"\"$0\" \"$@\" 2>> log.txt", {"--csv", "/dev/stderr"}, "earlier\n" + csv},
      {"{ echo header; \"$0\" \"$@\"; echo footer; } > log.txt",
       {"--csv", "/dev/stdout"},
       "header\n" + csv + "footer\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile(folder / "log.txt", "earlier\n");
    std::filesystem::create_symlink("/dev/stdout", folder / "to-stdout");
    std::filesystem::create_symlink("/dev/fd", folder / "fd");
    std::filesystem::create_symlink("fd/./1", folder / "chain");
    std::filesystem::create_symlink("/dev/fd", folder / "up");
    std::filesystem::create_symlink(".", folder / "here");
    std::filesystem::create_hard_link(folder / "log.txt", folder / "hard");
    const ino_t before = InodeOf(folder / "log.txt");
    Args args{"--frames", "3", "-q"};
    if (!c.output[1].empty()) {
      args.insert(args.end(), c.output.begin(), c.output.end());
    }
    const ToolRun run = RunInShell(c.script, args, folder);
    const std::string name = std::string(c.script) + " " + c.output[1];
    EXPECT_EQ(0, run.status) << name << ": " << run.err;
    EXPECT_EQ(c.log, ReadFile(folder / "log.txt")) << name;
    EXPECT_EQ(before, InodeOf(folder / "log.txt")) << name << ": the file was replaced";
    EXPECT_EQ(
        (std::vector<std::string>{"chain", "fd", "hard", "here", "log.txt", "to-stdout", "up"}),
        folder.Entries())
        << name;
  }

  // The same file through a bind of its folder, reached by a link: no name relates the two.
  if (::geteuid() == 0 && ::access("/usr/bin/unshare", X_OK) == 0) {
    ScratchFolder folder;
    WriteFile(folder / "log.txt", "earlier\n");
    std::filesystem::create_directory(folder / "bound");
    std::filesystem::create_symlink("bound", folder / "via");
    const ToolRun run = RunInShell(
        "/usr/bin/unshare -m /bin/sh -c 'mount --bind . bound && exec \"$0\" \"$@\"' \"$0\" "
        "\"$@\" >> log.txt",
        {"--frames", "3", "-q", "--csv", "via/log.txt"}, folder);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("earlier\n" + csv, ReadFile(folder / "log.txt"));
    EXPECT_EQ((std::vector<std::string>{"bound", "log.txt", "via"}), folder.Entries());
  }

  // A descriptor the process was not given, or cannot write, fails before the first frame.
  ScratchFolder folder;
  const ToolRun closed =
      RunInShell("\"$0\" \"$@\"", {"--png", "a.png", "--csv", "/dev/fd/7"}, folder);
  EXPECT_EQ(1, closed.status);
  EXPECT_EQ("feeder-export: cannot write '/dev/fd/7': it is closed\n", closed.err);
  const ToolRun reading =
      RunInShell("\"$0\" \"$@\" < /dev/null", {"--png", "a.png", "--csv", "/dev/stdin"}, folder);
  EXPECT_EQ(1, reading.status);
  EXPECT_EQ("feeder-export: cannot write '/dev/stdin': it is open for reading only\n", reading.err);
  EXPECT_TRUE(folder.Entries().empty());
  // The file the standard input reads cannot be replaced under it, whatever its name.
  WriteFile(folder / "in.csv", "input\n");
  const ToolRun input = RunInShell("\"$0\" \"$@\" < in.csv", {"--csv", "./in.csv"}, folder);
  EXPECT_EQ(1, input.status);
  EXPECT_EQ(
      "feeder-export: cannot write './in.csv': it is the file open for reading on descriptor 0\n",
      input.err);
  EXPECT_EQ("input\n", ReadFile(folder / "in.csv"));
  EXPECT_EQ(std::vector<std::string>{"in.csv"}, folder.Entries());
}

// With the standard output closed, the temporary file of the picture used to get descriptor 1
// and --csv - wrote into it. 48778 frames make whole write buffers of CSV, so the export did not
// even fail at its end: the picture was CSV text with the PNG inside.
TEST(ExportDescriptors, ClosedStandardOutputFailsBeforeTheFirstFrame) {
  {
    ScratchFolder folder;
    ToolSetup setup = At(folder.path());
    setup.stdoutPath = (folder / "all.csv").string();
    ASSERT_EQ(0, RunTool({"--frames", "48778", "-q", "--csv", "-"}, setup).status);
    ASSERT_EQ(0u, std::filesystem::file_size(folder / "all.csv") % (64 * 1024));
  }
  struct Case {
    const char* csv;
    std::string message;
  };
  for (const Case& c : {Case{"-", "cannot write standard output: it is closed"},
                        Case{"/dev/stdout", "cannot write '/dev/stdout': it is closed"}}) {
    ScratchFolder folder;
    const ToolRun run = RunInShell(
        "\"$0\" \"$@\" >&-", {"--frames", "48778", "--png", "x.png", "--csv", c.csv, "-q"}, folder);
    EXPECT_EQ(1, run.status) << c.csv;
    EXPECT_EQ("feeder-export: " + c.message + "\n", run.err);
    EXPECT_TRUE(folder.Entries().empty()) << c.csv;
  }
  // Closed standard input and error take nothing from the outputs.
  ScratchFolder folder;
  const ToolRun run = RunInShell("\"$0\" \"$@\" <&- 2>&-",
                                 {"--frames", "20", "--png", "x.png", "--csv", "x.csv"}, folder);
  EXPECT_EQ(0, run.status);
  EXPECT_TRUE(ReadFile(folder / "x.png").starts_with("\x89PNG\r\n\x1a\n"));
  EXPECT_TRUE(ReadFile(folder / "x.csv").starts_with("frame,"));
  EXPECT_EQ((std::vector<std::string>{"x.csv", "x.png"}), folder.Entries());
}

}  // namespace
