/*
 * Runs the export program as a child process for the tests and collects its exit status, signal
 * and output. StartTool forks and redirects the child's output into a capture folder of its own,
 * outside the test's scratch folder, so listings of that folder show only what the tool left.
 * FinishTool must follow once for each started tool: it reaps the process, reads the captures and
 * deletes them. Between the two a test may act on the running tool, for example after
 * WaitUntilAsleep.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "feeder-export-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A folder a test made read-only must become writable again to be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_directory(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Entries() const {
  return EntriesOf(path_);
}

// Sorted because the order of a directory listing is unspecified and tests compare whole lists.
// Hidden names are included, so leftover temporary files show up.
std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened gives an empty string, the same as an empty file. On a named pipe
// it blocks until the writers have closed it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

StartedTool StartTool(const std::vector<std::string>& args, const ToolSetup& setup) {
  StartedTool started;
  char pattern[] = "/tmp/feeder-export-capture-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  started.captureFolder = pattern;
  started.outPath = started.captureFolder / "out";
  started.errPath = started.captureFolder / "err";

  std::vector<std::string> argvStrings = setup.prefix;
  argvStrings.push_back(FEEDER_EXPORT_EXE);
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  // Pointers are taken only once argvStrings is complete, since adding a string later could move
  // the others and leave them dangling.
  std::vector<char*> argv;
  for (std::string& s : argvStrings) {
    argv.push_back(s.data());
  }
  argv.push_back(nullptr);
  const std::string outTarget =
      setup.stdoutPath.empty() ? started.outPath.string() : setup.stdoutPath;

  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    // The child: only async-signal-safe calls until exec.
    if (::chdir(setup.folder.c_str()) != 0) {
      ::_exit(126);
    }
    // A descriptor given in stdoutFd wins over any path. The open comes after chdir, so a relative
    // stdoutPath is looked up in setup.folder.
    const int out = setup.stdoutFd >= 0
                        ? setup.stdoutFd
                        : ::open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(started.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
      ::_exit(126);
    }
    // The limit survives exec and also covers the capture files; 0 leaves it unset.
    if (setup.fileSizeLimit != 0) {
      const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  started.pid = pid;
  return started;
}

bool WaitUntilAsleep(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  const std::string statPath = "/proc/" + std::to_string(pid) + "/stat";
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string stat = ReadFile(statPath);
    // The state follows the command name, which is in parentheses and may hold any character.
    const std::size_t end = stat.rfind(')');
    // In "12 (a) b) S 1" the last parenthesis is found and the state is two characters on. A
    // process that is gone gives no text, so the loop runs to the deadline.
    if (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'S') {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

ToolRun FinishTool(const StartedTool& started, std::chrono::milliseconds timeout) {
  int wstatus = 0;
  ToolRun run;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pid_t ended = 0;
  // Zero means still running. An error gives -1, which ends the loop and leaves the status and
  // signal at their defaults.
  while ((ended = ::waitpid(started.pid, &wstatus, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(started.pid, SIGKILL);
      // Waits without WNOHANG so that the killed child is reaped before its output is read.
      ended = ::waitpid(started.pid, &wstatus, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (ended == started.pid && WIFEXITED(wstatus)) {
    run.status = WEXITSTATUS(wstatus);
  }
  // After a timeout the SIGKILL is this function's own, so it is not reported as the tool's
  // signal.
  if (ended == started.pid && WIFSIGNALED(wstatus) && !run.timedOut) {
    run.signal = WTERMSIG(wstatus);
  }
  // The captures must be read before their folder is removed. With stdout sent elsewhere, out
  // stays empty.
  run.out = ReadFile(started.outPath);
  run.err = ReadFile(started.errPath);
  std::error_code ignored;
  std::filesystem::remove_all(started.captureFolder, ignored);
  return run;
}

ToolRun RunTool(const std::vector<std::string>& args, const ToolSetup& setup) {
  return FinishTool(StartTool(args, setup));
}
