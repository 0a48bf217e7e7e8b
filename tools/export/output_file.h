// Output files that appear complete or not at all. A file is written to a temporary file in
// its destination folder and renamed over the destination only on Commit, so a failed or
// interrupted export never leaves a partial file and never harms one that existed. A symbolic
// link is followed: the file it points to is replaced, the link stays. A destination that is
// no regular file (a device such as /dev/null, a named pipe) cannot be replaced by a rename
// and is written directly, as the standard output is.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace feeder_export {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discards an uncommitted temporary file

  // Creates the temporary file beside `path` (beside the file a link points to); for "-"
  // writes to the standard output (fd 1), for an existing device or pipe to it directly.
  // False with a message naming the file and the reason when it cannot.
  bool Open(const std::string& path, std::string& error);

  // Buffered; a failure is remembered and reported by failed() and by Finish.
  void Write(const void* data, std::size_t size);
  bool failed() const { return errno_ != 0; }

  // Writes out the buffer and, for a file, syncs and closes the temporary file. After it
  // returns true only Commit or Discard remain.
  bool Finish(std::string& error);
  // Renames the finished temporary file over the destination.
  bool Commit(std::string& error);
  // Closes and removes the temporary file; nothing happens to the destination.
  void Discard();

  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporary_; }
  bool toStandardOutput() const { return standardOutput_; }
  bool streamed() const { return streamed_; }  // written in place, without a rename

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  bool Drain();
  std::string Describe(int error) const;

  std::string path_;
  std::string destination_;  // what the rename replaces: path_, or the file a link points to
  std::string temporary_;    // empty when streamed and once committed or discarded
  int fd_ = -1;
  bool standardOutput_ = false;
  bool streamed_ = false;  // the standard output, a device or a pipe
  int errno_ = 0;          // first write failure
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace feeder_export
