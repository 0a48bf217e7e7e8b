// Replacing files that exist: all outputs or none, and a replaced file keeps what is its own
// (permissions, owner, the links that lead to it).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace {

using Args = std::vector<std::string>;

constexpr uid_t kNobody = 65534;

bool HasEntryStartingWith(const ScratchFolder& folder, const std::string& prefix) {
  for (const std::string& name : folder.Entries()) {
    if (name.starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

// In a sticky folder such as /tmp a user may not replace another user's file, even one anyone
// may write. The tool finds that out before it starts, not after it replaced the other outputs.
TEST(ExportAllOrNothing, RenameTheFolderForbidsIsFoundBeforeAnyFileIsReplaced) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root to give files away and setpriv to run as another user";
  }
  ScratchFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  const auto shared = folder / "shared";
  std::filesystem::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  WriteFile(shared / "mine.png", "my old picture");
  ASSERT_EQ(0, ::chown((shared / "mine.png").c_str(), kNobody, kNobody));
  WriteFile(shared / "theirs.csv", "their old data");
  ::chmod((shared / "theirs.csv").c_str(), 0666);

  ToolSetup setup = At(shared);
  setup.prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const ToolRun run = RunTool({"--png", "mine.png", "--csv", "theirs.csv"}, setup);
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "feeder-export: cannot replace 'theirs.csv': the folder is sticky and the file belongs to "
      "another user\n",
      run.err);
  EXPECT_EQ("my old picture", ReadFile(shared / "mine.png"));
  EXPECT_EQ("their old data", ReadFile(shared / "theirs.csv"));
  EXPECT_EQ((std::vector<std::string>{"shared"}), folder.Entries());
  EXPECT_EQ((std::vector<std::string>{"mine.png", "theirs.csv"}), EntriesOf(shared));
}

// A file anyone may write is not replaced in a folder the user cannot write to; the message
// names the folder, which is what forbids it.
TEST(ExportAllOrNothing, FolderThatForbidsTheRenameIsNamed) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root to make a folder another user cannot write";
  }
  ScratchFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  std::filesystem::create_directory(folder / "ro");
  WriteFile(folder / "ro" / "keep.csv", "old data");
  ::chmod((folder / "ro" / "keep.csv").c_str(), 0666);
  ToolSetup setup = At(folder.path());
  setup.prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  struct Case {
    Args args;
    std::string message;
  };
  for (const Case& c :
       {Case{{"--csv", "ro/keep.csv"},
             "cannot replace 'ro/keep.csv': the folder 'ro' does not allow it (Permission denied)"},
        Case{{"--csv", "ro/new.csv"},
             "cannot write 'ro/new.csv': the folder 'ro' does not allow it (Permission denied)"},
        Case{{"--csv", "new.csv"},
             "cannot write 'new.csv': the current folder does not allow it (Permission denied)"}}) {
    const ToolRun run = RunTool(c.args, setup);
    EXPECT_EQ(1, run.status) << c.args[1];
    EXPECT_EQ("feeder-export: " + c.message + "\n", run.err);
  }
  EXPECT_EQ("old data", ReadFile(folder / "ro" / "keep.csv"));
  EXPECT_EQ((std::vector<std::string>{"keep.csv"}), EntriesOf(folder / "ro"));
  EXPECT_EQ((std::vector<std::string>{"ro"}), folder.Entries());
}

// A rename can still fail at the end: here the GIF's destination becomes a folder while the tool
// waits for the reader of the CSV's named pipe. The picture already in place is put back (or
// removed, when it is new), so every destination is as it was.
TEST(ExportAllOrNothing, RenameThatFailsAtTheEndPutsBackTheOutputsAlreadyInPlace) {
  for (const bool pictureExisted : {true, false}) {
    ScratchFolder folder;
    if (pictureExisted) {
      WriteFile(folder / "a.png", "an older picture");
    }
    ASSERT_EQ(0, ::mkfifo((folder / "pipe").c_str(), 0600));
    const StartedTool tool = StartTool(
        {"--frames", "3", "--png", "a.png", "--gif", "b.gif", "--csv", "pipe"}, At(folder.path()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(HasEntryStartingWith(folder, ".a.png.") && HasEntryStartingWith(folder, ".b.gif.")) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(HasEntryStartingWith(folder, ".b.gif."));
    std::filesystem::create_directory(folder / "b.gif");
    // Reading the pipe lets the export go on to its end.
    const std::string data = ReadFile(folder / "pipe");
    const ToolRun run = FinishTool(tool);
    EXPECT_TRUE(data.starts_with("frame,")) << data;
    EXPECT_EQ(1, run.status) << pictureExisted;
    EXPECT_EQ(
        "feeder-export: cannot replace 'b.gif': Is a directory; the outputs already in place "
        "were put back, no file was replaced\n",
        run.err);
    const std::vector<std::string> left = pictureExisted
                                              ? std::vector<std::string>{"a.png", "b.gif", "pipe"}
                                              : std::vector<std::string>{"b.gif", "pipe"};
    EXPECT_EQ(left, folder.Entries()) << pictureExisted;
    if (pictureExisted) {
      EXPECT_EQ("an older picture", ReadFile(folder / "a.png"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder / "b.gif"));
  }
}

// A replaced file keeps its permissions but not the set-id bits, and its owner; a dangling link
// makes the file it points to; a loop of links is refused and left alone.
TEST(ExportFiles, ReplacedFileKeepsPermissionsAndOwnerAndLinksAreHonoured) {
  ScratchFolder folder;
  WriteFile(folder / "setid.csv", "old");
  ::chmod((folder / "setid.csv").c_str(), 06750);
  WriteFile(folder / "given.png", "old");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(0, ::chown((folder / "given.png").c_str(), kNobody, kNobody));
  }
  std::filesystem::create_directory(folder / "data");
  std::filesystem::create_symlink("data/new.gif", folder / "dangling.gif");

  const ToolRun run = RunTool({"--csv", "setid.csv", "--png", "given.png", "--gif", "dangling.gif"},
                              At(folder.path()));
  ASSERT_EQ(0, run.status) << run.err;
  struct stat st {};
  ASSERT_EQ(0, ::stat((folder / "setid.csv").c_str(), &st));
  EXPECT_EQ(0750u, st.st_mode & 07777);
  EXPECT_NE("old", ReadFile(folder / "setid.csv"));
  if (root) {
    ASSERT_EQ(0, ::stat((folder / "given.png").c_str(), &st));
    EXPECT_EQ(kNobody, st.st_uid);
    EXPECT_EQ(kNobody, st.st_gid);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.gif"));
  EXPECT_TRUE(ReadFile(folder / "data" / "new.gif").starts_with("GIF89a"));
  EXPECT_EQ((std::vector<std::string>{"new.gif"}), EntriesOf(folder / "data"));

  std::filesystem::create_symlink("loop2", folder / "loop1");
  std::filesystem::create_symlink("loop1", folder / "loop2");
  const auto before = folder.Entries();
  const ToolRun loop = RunTool({"--csv", "loop1"}, At(folder.path()));
  EXPECT_EQ(1, loop.status);
  EXPECT_EQ("feeder-export: cannot write 'loop1': its symbolic links form a loop\n", loop.err);
  EXPECT_EQ(before, folder.Entries());
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "loop1"));
}

}  // namespace
