// Output files that appear complete or not at all. A file is written to a temporary file in
// its destination folder and put in place only on Commit, so a failed or interrupted export
// never leaves a partial file and never harms one that existed. Until Release the replaced
// file is kept under the temporary name, so that Revert can put it back when a later output of
// the same export cannot be committed. A symbolic link is followed: the file it points to is
// replaced (or created, when the link dangles), the link stays; a loop of links is refused.
// A destination that is no regular file (a device such as /dev/null, a named pipe) cannot be
// replaced by a rename and is written directly. A path that names a descriptor of the process,
// or the file one it was given is open on, however it is spelled (path_identity.h), is written
// through that descriptor, as "-" is through the standard output: it is the shell's
// redirection, which may append, and another program may write before and after the export.
// Undoing a Commit touches only what this export put there: a destination that another process
// has replaced since is left as it is.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/export/path_identity.h"

namespace feeder_export {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discards an uncommitted temporary file, releases a committed one

  // Checks that the destination can be replaced (its folder writable, a sticky folder's rule
  // on owners met) and creates the temporary file beside it; for "-" writes to the standard
  // output (fd 1), for a path that names a descriptor through it, for an existing device or
  // pipe to it directly. A blocked open or write gives up with EINTR once `*interrupted` is
  // set. False with a message naming the file and the reason when it cannot.
  bool Open(const std::string& path, std::string& error,
            const volatile std::sig_atomic_t* interrupted = nullptr);

  // Buffered; a failure is remembered and reported by failed() and by Finish.
  void Write(const void* data, std::size_t size);
  bool failed() const { return errno_ != 0; }
  int failure() const { return errno_; }  // the errno of the first failure, 0 if none

  // Writes out the buffer and, for a file, syncs and closes the temporary file. After it
  // returns true only Commit or Discard remain.
  bool Finish(std::string& error);
  // Puts the finished temporary file in place of the destination; the file it replaces stays
  // under the temporary name until Release or Revert.
  bool Commit(std::string& error);
  // Undoes a Commit: the replaced file (or none, if there was none) is the destination again.
  // False with a message when it cannot, or when another process has put a file of its own
  // there since, which is then left alone (a destination it removed gets the old file back).
  bool Revert(std::string& error);
  // Ends a Commit: removes the replaced file and syncs the folder, so the rename is durable.
  void Release();
  // Closes and removes the temporary file; nothing happens to the destination.
  void Discard();

  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporary_; }
  bool toStandardOutput() const { return standardOutput_; }  // "-" or a name of fd 1
  bool streamed() const { return streamed_; }                // written in place, without a rename
  // The folder the destination is in ("." for a bare name); empty when streamed.
  const std::string& folder() const { return folder_; }
  // The file system the data goes to and its free space, until Finish; false for a pipe or a
  // device, which have no size to check.
  bool FreeSpace(dev_t& device, std::uint64_t& free) const;

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  // What Commit did, so that Revert can undo it.
  enum class Replaced { None, Created, Exchanged, MovedAside };

  bool Drain();
  bool Interrupted() const { return interrupted_ != nullptr && *interrupted_ != 0; }
  std::string Describe(int error) const;
  std::string Describe(const std::string& reason) const;
  std::string DescribeReplace(int error) const;
  bool OpenStreamed(const std::string& path, std::string& error);
  std::string HiddenPattern(const std::string& name, const char* tag) const;
  static int MakeHidden(std::string& pattern, int& slot);
  enum class Holder { Ours, Nothing, Other };
  Holder DestinationHolder() const;
  void ForgetTemporary();
  void ForgetAside();

  std::string path_;
  std::string destination_;  // what the rename replaces: path_, or the file a link points to
  std::string folder_;
  std::string temporary_;     // empty when streamed and once discarded or released
  std::string asidePattern_;  // the name Commit moves the old file to, before mkostemp
  std::string aside_;         // Replaced::MovedAside: where the replaced file waits
  int temporarySlot_ = -1;    // the temporary file and the aside file, remembered for a signal
  int asideSlot_ = -1;
  dev_t newDevice_ = 0;  // the finished file, to know it again when undoing
  ino_t newInode_ = 0;
  int fd_ = -1;
  bool standardOutput_ = false;
  bool streamed_ = false;  // a descriptor the export was given, a device or a pipe
  bool owned_ = false;     // fd_ was opened here and is closed here
  Replaced replaced_ = Replaced::None;
  int errno_ = 0;  // first write failure
  const volatile std::sig_atomic_t* interrupted_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace feeder_export
