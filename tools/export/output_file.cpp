#include "tools/export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "settings/quote.h"
#include "settings/value_rules.h"

namespace feeder_export {
namespace {

// As many links as the kernel follows in one path before it reports a loop.
constexpr int kMaxLinks = 40;

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// renameat2 with `flags`, or -1 with errno EINVAL where the file system cannot honour them.
int RenameWith(const std::string& from, const std::string& to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

bool NoSuchFlag(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);  // some file systems cannot sync a folder; the rename itself has happened
    ::close(fd);
  }
}

// The descriptor of this process that a path names by one of the kernel's names for it, or -1.
int NamedDescriptor(const std::string& path) {
  std::error_code failed;
  const std::string name = std::filesystem::absolute(path, failed).lexically_normal().string();
  if (failed) {
    return -1;
  }
  const std::string_view standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int fd = 0; fd < 3; ++fd) {
    if (name == standard[fd]) {
      return fd;
    }
  }
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string_view folder :
       {std::string_view("/dev/fd/"), std::string_view(own), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/")}) {
    const auto fd = name.starts_with(folder) ? ParseDigits(name.substr(folder.size()))
                                             : std::optional<std::uint64_t>();
    if (fd && *fd <= static_cast<std::uint64_t>(INT_MAX)) {
      return static_cast<int>(*fd);
    }
  }
  return -1;
}

// The file a path names once its symbolic links are followed by their text: `path` itself when
// it is no link, the final target otherwise (which need not exist); or the descriptor that the
// path or a link on the way names (`descriptor`, else -1). False with errno set (ELOOP for a
// loop) when the links cannot be followed.
bool FollowLinks(const std::string& path, std::string& target, int& descriptor) {
  std::string current = path;
  for (int step = 0; step <= kMaxLinks; ++step) {
    descriptor = NamedDescriptor(current);
    if (descriptor >= 0) {
      return true;
    }
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ELOOP) {
        return false;  // a folder on the way loops
      }
      target = current;  // missing: it is created; other faults show when it is opened
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = current;
      return true;
    }
    // The size a link reports may be 0 (in /proc) or out of date: read until it fits.
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = 0;
    while ((n = ::readlink(current.c_str(), link.data(), link.size())) >= 0 &&
           static_cast<std::size_t>(n) == link.size()) {
      link.resize(link.size() * 2);
    }
    if (n < 0) {
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    const std::filesystem::path parent = std::filesystem::path(current).parent_path();
    current = link.starts_with('/') || parent.empty() ? link : (parent / link).string();
  }
  errno = ELOOP;
  return false;
}

}  // namespace

Destination Locate(const std::string& path) {
  Destination d;
  if (path == "-") {
    d.descriptor = STDOUT_FILENO;
  } else if (!FollowLinks(path, d.target, d.descriptor)) {
    d.error = errno;
    return d;
  }
  if (d.descriptor >= 0) {
    d.exists = ::fstat(d.descriptor, &d.file) == 0;
  } else if (::stat(path.c_str(), &d.file) == 0) {
    d.exists = true;
  } else if (errno == ELOOP) {
    d.error = ELOOP;
  } else {
    const std::filesystem::path target(d.target);
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    d.folderKnown = ::stat(folder.c_str(), &d.file) == 0;
  }
  return d;
}

bool SameFile(const std::string& a, const std::string& b) {
  const Destination da = Locate(a);
  const Destination db = Locate(b);
  if (!(da.exists || da.folderKnown) || !(db.exists || db.folderKnown)) {
    return a == b;  // a file that cannot be looked at fails when it is opened
  }
  // A file to be made is known by its folder and its name there.
  const auto name = [](const Destination& d) {
    return d.exists ? std::string() : std::filesystem::path(d.target).filename().string();
  };
  const auto shared = [](const Destination& d, const std::string& path) {
    return d.exists && S_ISCHR(d.file.st_mode) && !(path == "-" && ::isatty(STDOUT_FILENO) == 1);
  };
  return da.file.st_dev == db.file.st_dev && da.file.st_ino == db.file.st_ino &&
         name(da) == name(db) && !(shared(da, a) && shared(db, b));
}

std::string DescriptorProblem(int fd) {
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags < 0 || (flags & FD_CLOEXEC) != 0) {
    return "it is closed";
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0 && (status & O_ACCMODE) == O_RDONLY) {
    return "it is open for reading only";
  }
  return {};
}

OutputFile::~OutputFile() {
  if (replaced_ != Replaced::None) {
    Release();
  } else {
    Discard();
  }
}

std::string OutputFile::Describe(int error) const {
  return Describe(std::string(std::strerror(error)));
}

std::string OutputFile::Describe(const std::string& reason) const {
  return "cannot write " + (path_ == "-" ? std::string("standard output") : Quote(path_)) + ": " +
         reason;
}

std::string OutputFile::DescribeReplace(int error) const {
  return "cannot replace " + Quote(path_) + ": " + std::strerror(error);
}

bool OutputFile::OpenStreamed(const std::string& path, std::string& error) {
  // A named pipe blocks here until a reader comes; a signal ends the wait.
  while ((fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)) < 0) {
    if (errno != EINTR || Interrupted()) {
      error = Describe(errno);
      return false;
    }
  }
  streamed_ = true;
  owned_ = true;
  return true;
}

bool OutputFile::Open(const std::string& path, std::string& error,
                      const volatile std::sig_atomic_t* interrupted) {
  path_ = path;
  destination_ = path;
  interrupted_ = interrupted;
  buffer_ = std::make_unique<char[]>(kBufferSize);
  used_ = 0;
  errno_ = 0;
  const Destination where = Locate(path);
  if (where.descriptor >= 0) {
    // Written through, as a shell's redirection means: what it appends to keeps what came
    // before, and what comes after the export in the same file follows its data.
    const std::string problem = DescriptorProblem(where.descriptor);
    if (!problem.empty()) {
      error = Describe(problem);
      return false;
    }
    fd_ = where.descriptor;
    streamed_ = true;
    standardOutput_ = fd_ == STDOUT_FILENO;
    return true;
  }
  if (where.error != 0) {
    error = where.error == ELOOP
                ? "cannot write " + Quote(path) + ": its symbolic links form a loop"
                : Describe(where.error);
    return false;
  }
  const bool exists = where.exists;
  const struct stat& existing = where.file;
  if (exists && S_ISDIR(existing.st_mode)) {
    error = Describe(EISDIR);
    return false;
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    // A rename would put a regular file in place of the device or pipe: write into it.
    return OpenStreamed(path, error);
  }
  destination_ = where.target;
  struct stat target {};
  if (exists && (::stat(destination_.c_str(), &target) != 0 || target.st_dev != existing.st_dev ||
                 target.st_ino != existing.st_ino)) {
    error = "cannot write " + Quote(path) + ": the file its link leads to has no name to replace";
    return false;
  }

  // The finished file gets the permissions of the file it replaces (without the set-id and
  // sticky bits, which belong to that file alone), or those a new file would get.
  mode_t mode = 0666 & ~CurrentUmask();
  if (exists) {
    if (::faccessat(AT_FDCWD, destination_.c_str(), W_OK, AT_EACCESS) != 0) {
      error = Describe(errno);
      return false;
    }
    mode = existing.st_mode & 0777;
  }

  const std::filesystem::path destination(destination_);
  const std::string name = destination.filename().string();
  if (name.empty() || name == "." || name == "..") {
    error = Describe(EISDIR);
    return false;
  }
  folder_ = destination.parent_path().empty() ? "." : destination.parent_path().string();
  // The rename needs a folder that can be written; in a sticky folder (such as /tmp) only the
  // owner of a file or of the folder may replace it. Checked now, so that a failing rename
  // cannot come after the other outputs are in place.
  struct stat folderStat {};
  if (::stat(folder_.c_str(), &folderStat) != 0) {
    error = Describe(errno);
    return false;
  }
  if (!S_ISDIR(folderStat.st_mode)) {
    error = Describe(ENOTDIR);
    return false;
  }
  if (::faccessat(AT_FDCWD, folder_.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    // A file that may be written does not help when its folder forbids the rename.
    error = std::string(exists ? "cannot replace " : "cannot write ") + Quote(path_) + ": " +
            (folder_ == "." ? std::string("the current folder") : "the folder " + Quote(folder_)) +
            " does not allow it (" + std::strerror(errno) + ")";
    return false;
  }
  const uid_t me = ::geteuid();
  if (exists && (folderStat.st_mode & S_ISVTX) != 0 && me != 0 && existing.st_uid != me &&
      folderStat.st_uid != me) {
    error = "cannot replace " + Quote(path_) +
            ": the folder is sticky and the file belongs to another user";
    return false;
  }

  // Hidden, recognisably ours, and short enough for a name at the file system's limit.
  std::string pattern = folder_ + "/." + name.substr(0, 200) + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Describe(errno);
    return false;
  }
  fd_ = fd;
  owned_ = true;
  temporary_ = pattern;
  if (exists && ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
    // Only a privileged user gives a file away; the group may still be one of ours.
    [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
  }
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
    // A signal that cuts short a write which has moved some bytes makes it return their count,
    // not EINTR: the next write would wait again, so the signal is looked for before each one.
    const ssize_t n = Interrupted() ? -1 : ::write(fd_, buffer_.get() + done, used_ - done);
    if (n < 0) {
      if (Interrupted()) {
        errno = EINTR;
      } else if (errno == EINTR) {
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
    if (owned_) {
      const int fd = fd_;
      fd_ = -1;
      owned_ = false;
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
  owned_ = false;
  if (::close(fd) != 0) {
    errno_ = errno;
    error = Describe(errno_);
    return false;
  }
  return true;
}

bool OutputFile::FreeSpace(dev_t& device, std::uint64_t& free) const {
  struct stat st {};
  struct statvfs vfs {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || ::fstatvfs(fd_, &vfs) != 0) {
    return false;
  }
  device = st.st_dev;
  free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (streamed_) {
    return true;
  }
  struct stat st {};
  if (::lstat(destination_.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = DescribeReplace(errno);
      return false;
    }
    // Nothing to keep: a plain rename, which must not replace what appeared meanwhile.
    int result = RenameWith(temporary_, destination_, RENAME_NOREPLACE);
    if (result != 0 && NoSuchFlag(errno)) {
      result = ::rename(temporary_.c_str(), destination_.c_str());
    }
    if (result != 0) {
      error = DescribeReplace(errno);
      return false;
    }
    temporary_.clear();
    replaced_ = Replaced::Created;
    return true;
  }
  if (S_ISDIR(st.st_mode)) {
    error = DescribeReplace(EISDIR);
    return false;
  }
  // The old file and the new one swap names in one step: the old one stays at hand.
  if (RenameWith(temporary_, destination_, RENAME_EXCHANGE) == 0) {
    replaced_ = Replaced::Exchanged;
    struct stat old {};
    if (::lstat(temporary_.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) {
      // The destination became a folder after the check above: swap back.
      std::string ignored;
      Revert(ignored);
      error = DescribeReplace(EISDIR);
      return false;
    }
    return true;
  }
  if (!NoSuchFlag(errno)) {
    error = DescribeReplace(errno);
    return false;
  }
  // A file system that cannot swap: the old file is first moved to a name of its own.
  std::string aside =
      folder_ + "/." + std::filesystem::path(destination_).filename().string() + ".old.XXXXXX";
  const int fd = ::mkostemp(aside.data(), O_CLOEXEC);
  if (fd < 0) {
    error = DescribeReplace(errno);
    return false;
  }
  ::close(fd);
  if (::rename(destination_.c_str(), aside.c_str()) != 0) {
    error = DescribeReplace(errno);
    ::unlink(aside.c_str());
    return false;
  }
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
    error = DescribeReplace(errno);
    ::rename(aside.c_str(), destination_.c_str());
    return false;
  }
  aside_ = aside;
  temporary_.clear();
  replaced_ = Replaced::MovedAside;
  return true;
}

bool OutputFile::Revert(std::string& error) {
  int result = 0;
  switch (replaced_) {
    case Replaced::None:
      return true;
    case Replaced::Created:
      result = ::unlink(destination_.c_str());
      break;
    case Replaced::Exchanged:
      result = RenameWith(temporary_, destination_, RENAME_EXCHANGE);
      break;
    case Replaced::MovedAside:
      result = ::rename(aside_.c_str(), destination_.c_str());
      break;
  }
  if (result != 0) {
    const int reason = errno;
    // Nothing more is removed: whatever is left on the disk is the user's to sort out.
    if (replaced_ == Replaced::Created) {
      error = "cannot remove the new " + Quote(path_) + ": " + std::strerror(reason);
    } else {
      const std::string& old = replaced_ == Replaced::Exchanged ? temporary_ : aside_;
      error = "cannot put back " + Quote(path_) + " (its old contents are in " + Quote(old) +
              "): " + std::strerror(reason);
    }
    temporary_.clear();
    aside_.clear();
    replaced_ = Replaced::None;
    return false;
  }
  if (replaced_ == Replaced::Exchanged) {
    ::unlink(temporary_.c_str());  // now the new file again
  }
  temporary_.clear();
  aside_.clear();
  replaced_ = Replaced::None;
  return true;
}

void OutputFile::Release() {
  if (replaced_ == Replaced::Exchanged) {
    ::unlink(temporary_.c_str());  // the old file
  } else if (replaced_ == Replaced::MovedAside) {
    ::unlink(aside_.c_str());
  }
  if (replaced_ != Replaced::None) {
    SyncFolder(folder_);
  }
  temporary_.clear();
  aside_.clear();
  replaced_ = Replaced::None;
}

void OutputFile::Discard() {
  if (owned_) {
    ::close(fd_);
  }
  fd_ = -1;
  owned_ = false;
  if (!temporary_.empty() && replaced_ == Replaced::None) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

}  // namespace feeder_export
