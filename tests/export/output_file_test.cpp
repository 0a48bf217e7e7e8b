// Output files on a failing system: the system calls that put a file in place are made to fail
// through their table, to reach the rename fallback, a failed sync or close, and the undo of
// the outputs already in place, also when another process has replaced one of them meanwhile.
#include "tools/export/output_file.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_runner.h"
#include "tools/export/export.h"
#include "tools/export/system_calls.h"

namespace {

using feeder_export::ExportStatus;
using feeder_export::OutputFile;
using feeder_export::System;

// What the failing calls do: renameat2 as on a file system without its flags, and the calls
// of a kind whose numbers (counted from 1) are in a mask failing with EIO.
struct Failures {
  bool noRenameFlags = false;
  unsigned renameat2Fail = 0;  // bit n: call n fails
  unsigned renameFail = 0;
  int fsyncFails = 0;  // the n-th call fails
  int closeFails = 0;
  void (*beforeFailing)() = nullptr;  // what "another process" does just before a failure
  int renameat2Calls = 0;
  int renameCalls = 0;
};
Failures failures;

int Fail() {
  if (failures.beforeFailing != nullptr) {
    failures.beforeFailing();
    failures.beforeFailing = nullptr;
  }
  errno = EIO;
  return -1;
}

bool Fails(unsigned mask, int& calls) {
  ++calls;
  return calls < 32 && (mask & (1u << calls)) != 0;
}

int FailingRenameat2(int from, const char* a, int to, const char* b, unsigned flags) {
  if (failures.noRenameFlags && flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return Fails(failures.renameat2Fail, failures.renameat2Calls)
             ? Fail()
             : ::renameat2(from, a, to, b, flags);
}

int FailingRename(const char* a, const char* b) {
  return Fails(failures.renameFail, failures.renameCalls) ? Fail() : ::rename(a, b);
}

int FailingFsync(int fd) {
  return --failures.fsyncFails == 0 ? Fail() : ::fsync(fd);
}

int FailingClose(int fd) {
  if (--failures.closeFails == 0) {
    ::close(fd);
    return Fail();
  }
  return ::close(fd);
}

// Puts the failing calls in place for one test and the real ones back after it.
class ExportOutputFileFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    failures = Failures();
    System().renameat2 = FailingRenameat2;
    System().rename = FailingRename;
    System().fsync = FailingFsync;
    System().close = FailingClose;
  }
  void TearDown() override { System() = feeder_export::SystemCalls(); }

  // Writes `text` to `path` through an OutputFile up to its Commit; the result of the Commit.
  static bool WriteAndCommit(OutputFile& file, const std::filesystem::path& path,
                             const std::string& text, std::string& error) {
    if (!file.Open(path.string(), error)) {
      return false;
    }
    file.Write(text.data(), text.size());
    return file.Finish(error) && file.Commit(error);
  }

  ScratchFolder folder_;
};

// Where the file system cannot swap two names, the old file is moved aside first; its name
// must fit beside the longest name the folder can hold. A Revert puts it back.
TEST_F(ExportOutputFileFailures, RenameFallbackReplacesAndRevertsAtTheLongestName) {
  failures.noRenameFlags = true;
  for (const std::string& name : {std::string("a.csv"), std::string(255, 'n')}) {
    for (const bool revert : {false, true}) {
      const auto path = folder_ / name;
      WriteFile(path, "old");
      {
        OutputFile file;
        std::string error;
        ASSERT_TRUE(WriteAndCommit(file, path, "new", error)) << error;
        EXPECT_EQ("new", ReadFile(path));
        if (revert) {
          EXPECT_TRUE(file.Revert(error)) << error;
        } else {
          file.Release();
        }
      }
      EXPECT_EQ(revert ? "old" : "new", ReadFile(path)) << name.size();
      EXPECT_EQ(std::vector<std::string>{name}, folder_.Entries()) << name.size();
    }
    // A new file is made by a plain rename.
    std::filesystem::remove(folder_ / name);
    OutputFile file;
    std::string error;
    ASSERT_TRUE(WriteAndCommit(file, folder_ / name, "made", error)) << error;
    file.Release();
    EXPECT_EQ("made", ReadFile(folder_ / name));
    std::filesystem::remove(folder_ / name);
  }
}

// The data is not known to be on the disk when fsync or close fails: the old file stays.
TEST_F(ExportOutputFileFailures, FailedSyncOrCloseKeepsTheOldFile) {
  for (int* call : {&failures.fsyncFails, &failures.closeFails}) {
    const auto path = folder_ / "a.csv";
    WriteFile(path, "old");
    *call = 1;
    {
      OutputFile file;
      std::string error;
      ASSERT_TRUE(file.Open(path.string(), error)) << error;
      file.Write("new", 3);
      EXPECT_FALSE(file.Finish(error));
      EXPECT_EQ("cannot write '" + path.string() + "': Input/output error", error);
      file.Discard();
    }
    EXPECT_EQ("old", ReadFile(path));
    EXPECT_EQ(std::vector<std::string>{"a.csv"}, folder_.Entries());
    *call = 0;
  }
}

struct Outputs {
  std::filesystem::path png;
  std::filesystem::path csv;
};
Outputs exportOutputs;

// Another process removes our picture: the old one can go back.
void AnotherProcessRemovesThePicture() {
  std::filesystem::remove(exportOutputs.png);
}

// Another export's picture takes the place of ours, as a second run on the same outputs does.
void AnotherProcessReplacesThePicture() {
  const auto theirs = exportOutputs.png.parent_path() / "theirs";
  WriteFile(theirs, "their picture");
  ::rename(theirs.c_str(), exportOutputs.png.c_str());
}

ExportStatus ExportPictureAndData(std::string& message) {
  feeder_export::Options o;
  o.frames = 3;
  o.pngPath = exportOutputs.png.string();
  o.csvPath = exportOutputs.csv.string();
  feeder_export::ExportEnvironment environment;
  return feeder_export::RunExport(o, environment, message);
}

// The data's rename fails after the picture is in place: the picture is put back, by a swap or
// from the name it was moved aside to; when even that fails, the message says where the old
// picture is; a picture that another process has put there since is left alone, and one it
// removed is the old picture again.
TEST_F(ExportOutputFileFailures, UndoPutsBackOnlyWhatThisExportPutThere) {
  exportOutputs = {folder_ / "a.png", folder_ / "a.csv"};
  const std::string csvFails =
      "cannot replace '" + exportOutputs.csv.string() + "': Input/output error; ";
  const std::string putBack = "the outputs already in place were put back, no file was replaced";
  const std::string replaced =
      "cannot put back '" + exportOutputs.png.string() + "': another process has replaced it since";
  const std::string notPutBack =
      "cannot put back '" + exportOutputs.png.string() + "' (its old contents are in '";
  // With the swap: the picture's, the data's, the undo's. Without it, two renames each (the old
  // file aside, the new one in place), the data's old file back, the undo's.
  constexpr unsigned kData = 1u << 2;
  constexpr unsigned kSwapBack = 1u << 3;
  constexpr unsigned kDataInPlace = 1u << 4;
  constexpr unsigned kMoveBack = 1u << 6;
  struct Case {
    const char* what;
    bool noRenameFlags;
    unsigned renameat2Fail;
    unsigned renameFail;
    void (*beforeFailing)();
    std::string message;  // after the data's failure
    std::string picture;  // what a.png starts with afterwards
    bool oldKept;         // one hidden file is left: the old picture, named in the message
  };
  const Case cases[] = {
      {"swap", false, kData, 0, nullptr, putBack, "old picture", false},
      {"moved aside", true, 0, kDataInPlace, nullptr, putBack, "old picture", false},
      {"swap back fails", false, kData | kSwapBack, 0, nullptr, notPutBack, "\x89PNG", true},
      {"move back fails", true, 0, kDataInPlace | kMoveBack, nullptr, notPutBack, "\x89PNG", true},
      {"swap, replaced by another", false, kData, 0, AnotherProcessReplacesThePicture, replaced,
       "their picture", false},
      {"moved aside, replaced by another", true, 0, kDataInPlace, AnotherProcessReplacesThePicture,
       replaced, "their picture", false},
      {"swap, removed by another", false, kData, 0, AnotherProcessRemovesThePicture, putBack,
       "old picture", false},
      {"moved aside, removed by another", true, 0, kDataInPlace, AnotherProcessRemovesThePicture,
       putBack, "old picture", false},
  };
  for (const Case& c : cases) {
    WriteFile(exportOutputs.png, "old picture");
    WriteFile(exportOutputs.csv, "old data");
    failures = Failures();
    failures.noRenameFlags = c.noRenameFlags;
    failures.renameat2Fail = c.renameat2Fail;
    failures.renameFail = c.renameFail;
    failures.beforeFailing = c.beforeFailing;
    std::string message;
    EXPECT_EQ(ExportStatus::Failed, ExportPictureAndData(message)) << c.what;
    EXPECT_EQ(csvFails + c.message, message.substr(0, csvFails.size() + c.message.size()))
        << c.what;
    EXPECT_EQ("old data", ReadFile(exportOutputs.csv)) << c.what;
    EXPECT_TRUE(ReadFile(exportOutputs.png).starts_with(c.picture)) << c.what;
    std::vector<std::string> hidden;
    for (const std::string& name : folder_.Entries()) {
      if (name.starts_with(".")) {
        hidden.push_back(name);
      }
    }
    ASSERT_EQ(c.oldKept ? 1u : 0u, hidden.size()) << c.what;
    if (c.oldKept) {
      EXPECT_NE(std::string::npos, message.find(hidden[0])) << message;
      EXPECT_EQ("old picture", ReadFile(folder_ / hidden[0]));
    }
    for (const std::string& name : folder_.Entries()) {
      std::filesystem::remove(folder_ / name);
    }
  }
}

// A signal that comes while the outputs are put in place waits until they all are, and is
// then seen by the caller, with the outputs complete.
volatile std::sig_atomic_t held = 0;
extern "C" void OnHeld(int signal) {
  held = signal;
}
int RenameWithASignal(int from, const char* a, int to, const char* b, unsigned flags) {
  ::raise(SIGUSR1);
  return ::renameat2(from, a, to, b, flags);
}

TEST_F(ExportOutputFileFailures, SignalDuringTheRenamesIsHeldUntilTheyAreDone) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = OnHeld;
  ::sigaction(SIGUSR1, &action, &previous);
  System().renameat2 = RenameWithASignal;
  exportOutputs = {folder_ / "a.png", folder_ / "a.csv"};
  WriteFile(exportOutputs.png, "old picture");
  held = 0;
  feeder_export::Options o;
  o.frames = 3;
  o.pngPath = exportOutputs.png.string();
  o.csvPath = exportOutputs.csv.string();
  feeder_export::ExportEnvironment environment;
  environment.interrupted = &held;
  std::string message;
  EXPECT_EQ(ExportStatus::Written, feeder_export::RunExport(o, environment, message)) << message;
  EXPECT_EQ(SIGUSR1, held);
  EXPECT_TRUE(ReadFile(exportOutputs.png).starts_with("\x89PNG"));
  EXPECT_TRUE(ReadFile(exportOutputs.csv).starts_with("frame,"));
  EXPECT_EQ((std::vector<std::string>{"a.csv", "a.png"}), folder_.Entries());
  ::sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
