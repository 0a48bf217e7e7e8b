#include "tools/export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace feeder_export {
namespace {

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

std::string OutputFile::Describe(int error) const {
  const std::string name = standardOutput_ ? "standard output" : "'" + path_ + "'";
  return "cannot write " + name + ": " + std::strerror(error);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  destination_ = path;
  buffer_ = std::make_unique<char[]>(kBufferSize);
  used_ = 0;
  errno_ = 0;
  if (path == "-") {
    standardOutput_ = true;
    streamed_ = true;
    fd_ = STDOUT_FILENO;
    return true;
  }

  // The finished file gets the mode of the file it replaces, or the mode a new file would get.
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      error = Describe(EISDIR);
      return false;
    }
    if (!S_ISREG(existing.st_mode)) {
      // A rename would put a regular file in place of the device or pipe: write into it.
      fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd_ < 0) {
        error = Describe(errno);
        return false;
      }
      streamed_ = true;
      return true;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      error = Describe(errno);
      return false;
    }
    mode = existing.st_mode & 07777;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      std::error_code ec;
      const auto target = std::filesystem::canonical(path, ec);
      if (ec) {
        error = Describe(ec.value());
        return false;
      }
      destination_ = target.string();
    }
  }

  const std::filesystem::path destination(destination_);
  const std::string name = destination.filename().string();
  if (name.empty() || name == "." || name == "..") {
    error = Describe(EISDIR);
    return false;
  }
  const std::string folder = destination.parent_path().string();
  // Hidden, recognisably ours, and short enough for a name at the file system's limit.
  std::string pattern =
      (folder.empty() ? std::string() : folder + "/") + "." + name.substr(0, 200) + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Describe(errno);
    return false;
  }
  fd_ = fd;
  temporary_ = pattern;
  if (::fchmod(fd_, mode) != 0) {
    error = Describe(errno);
    Discard();
    return false;
  }
  return true;
}

bool OutputFile::Drain() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      errno_ = errno;
      used_ = 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  used_ = 0;
  return true;
}

void OutputFile::Write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && !failed()) {
    const std::size_t room = kBufferSize - used_;
    const std::size_t part = size < room ? size : room;
    std::memcpy(buffer_.get() + used_, bytes, part);
    used_ += part;
    bytes += part;
    size -= part;
    if (used_ == kBufferSize) {
      Drain();
    }
  }
}

bool OutputFile::Finish(std::string& error) {
  if (!failed()) {
    Drain();
  }
  if (failed()) {
    error = Describe(errno_);
    return false;
  }
  if (streamed_) {
    if (!standardOutput_) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) {
        errno_ = errno;
        error = Describe(errno_);
        return false;
      }
    }
    return true;
  }
  // The data must be on the disk before the rename makes it the file's contents.
  if (::fsync(fd_) != 0) {
    errno_ = errno;
    error = Describe(errno_);
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    errno_ = errno;
    error = Describe(errno_);
    return false;
  }
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (streamed_) {
    return true;
  }
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
    error = Describe(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::Discard() {
  if (fd_ >= 0 && !standardOutput_) {
    ::close(fd_);
  }
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

}  // namespace feeder_export
