// Runs feeder-export as a child process in a folder of its own and collects what it did.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The names of the entries directly inside, sorted (hidden temporary files included).
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

struct ToolRun {
  int status = -1;        // exit status, or -1 when the tool did not exit normally
  int signal = 0;         // the signal that ended the tool, 0 when it exited
  bool timedOut = false;  // it did not end in time and was killed
  std::string out;        // standard output
  std::string err;        // standard error
};

struct ToolSetup {
  std::filesystem::path folder;     // working folder of the tool
  std::string stdoutPath;           // empty: captured; otherwise the standard output goes here
  int stdoutFd = -1;                // when set, the standard output is this descriptor
  std::uint64_t fileSizeLimit = 0;  // RLIMIT_FSIZE in bytes; 0: none
  std::vector<std::string>
      prefix;  // a command the tool runs under, such as setpriv and its options
};

// The tool working in `folder`, its output captured.
inline ToolSetup At(const std::filesystem::path& folder, std::uint64_t fileSizeLimit = 0) {
  ToolSetup setup;
  setup.folder = folder;
  setup.fileSizeLimit = fileSizeLimit;
  return setup;
}

// Runs the tool to its end.
ToolRun RunTool(const std::vector<std::string>& args, const ToolSetup& setup);

// Starts the tool and returns at once; Finish waits for it.
struct StartedTool {
  pid_t pid = -1;
  std::filesystem::path outPath;
  std::filesystem::path errPath;
  std::filesystem::path captureFolder;
};
StartedTool StartTool(const std::vector<std::string>& args, const ToolSetup& setup);
// Waits for the tool; one that has not ended within `timeout` is killed (timedOut).
ToolRun FinishTool(const StartedTool& started,
                   std::chrono::milliseconds timeout = std::chrono::seconds(120));

// Waits until the started tool sleeps in the kernel (state S in /proc/PID/stat), as it does
// while a read or write waits for the other end; a loaded machine can keep a tool that is still
// working from running for a long time, but it is then runnable, never asleep. False when that
// does not happen by the deadline.
bool WaitUntilAsleep(pid_t pid, std::chrono::steady_clock::time_point deadline);

// The names of the entries directly inside `folder`, sorted.
std::vector<std::string> EntriesOf(const std::filesystem::path& folder);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& contents);
