#include "tools/export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "settings/quote.h"
#include "tools/export/abrupt_end.h"
#include "tools/export/system_calls.h"

namespace feeder_export {
namespace {

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// renameat2 with `flags`, or -1 with errno EINVAL where the file system cannot honour them.
int RenameWith(const std::string& from, const std::string& to, unsigned flags) {
  return System().renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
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

}  // namespace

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
      // A file open for reading on a descriptor is still refused: a rename would take from
      // that descriptor's holder the file the shell gave it.
      error = Describe(where.heldOpen ? "it is the file open for reading on descriptor " +
                                            std::to_string(where.descriptor)
                                      : problem);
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

  temporary_ = HiddenPattern(name, "");
  fd_ = MakeHidden(temporary_, temporarySlot_);
  if (fd_ < 0) {
    temporary_.clear();
    error = Describe(errno);
    return false;
  }
  // Made now, as the renames that may need it must not allocate.
  asidePattern_ = HiddenPattern(name, ".old");
  owned_ = true;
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

// A hidden name beside the destination, recognisably ours, for mkostemp: ".NAME" + tag +
// ".XXXXXX", no longer than NAME where NAME is long, so that it fits wherever the name does.
std::string OutputFile::HiddenPattern(const std::string& name, const char* tag) const {
  const std::string suffix = std::string(tag) + ".XXXXXX";
  constexpr std::size_t kShortName = 32;
  const std::size_t room = std::max(name.size(), kShortName) - 1 - suffix.size();
  return folder_ + "/." + name.substr(0, std::min(room, name.size())) + suffix;
}

// Makes the file `pattern` names, in place and without allocating, and remembers it for a
// signal with every signal held, so that it never exists unknown. Its descriptor, or -1 with
// errno set.
int OutputFile::MakeHidden(std::string& pattern, int& slot) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  const int reason = errno;
  if (fd >= 0) {
    slot = RememberToRemove(pattern);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = reason;
  return fd;
}

void OutputFile::ForgetTemporary() {
  temporary_.clear();
  ForgetToRemove(temporarySlot_);
}

void OutputFile::ForgetAside() {
  aside_.clear();
  ForgetToRemove(asideSlot_);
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
      if (System().close(fd) != 0) {
        errno_ = errno;
        error = Describe(errno_);
        return false;
      }
    }
    return true;
  }
  // The data must be on the disk before the rename makes it the file's contents.
  struct stat made {};
  if (::fstat(fd_, &made) != 0 || System().fsync(fd_) != 0) {
    errno_ = errno;
    error = Describe(errno_);
    return false;
  }
  newDevice_ = made.st_dev;
  newInode_ = made.st_ino;
  const int fd = fd_;
  fd_ = -1;
  owned_ = false;
  if (System().close(fd) != 0) {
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
  if (System().lstat(destination_.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = DescribeReplace(errno);
      return false;
    }
    // Nothing to keep: a plain rename, which must not replace what appeared meanwhile.
    int result = RenameWith(temporary_, destination_, RENAME_NOREPLACE);
    if (result != 0 && NoSuchFlag(errno)) {
      result = System().rename(temporary_.c_str(), destination_.c_str());
    }
    if (result != 0) {
      error = DescribeReplace(errno);
      return false;
    }
    ForgetTemporary();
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
    if (System().lstat(temporary_.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) {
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
  std::string& aside = asidePattern_;
  const int fd = MakeHidden(aside, asideSlot_);
  if (fd < 0) {
    error = DescribeReplace(errno);
    return false;
  }
  ::close(fd);
  if (System().rename(destination_.c_str(), aside.c_str()) != 0) {
    error = DescribeReplace(errno);
    System().unlink(aside.c_str());
    ForgetToRemove(asideSlot_);
    return false;
  }
  if (System().rename(temporary_.c_str(), destination_.c_str()) != 0) {
    const int reason = errno;
    if (System().rename(aside.c_str(), destination_.c_str()) == 0) {
      ForgetToRemove(asideSlot_);
      error = DescribeReplace(reason);
    } else {
      // The old file stays where it is, and is no longer removed on a signal.
      ForgetToRemove(asideSlot_);
      error = DescribeReplace(reason) + "; its old contents are in " + Quote(aside);
    }
    return false;
  }
  aside_.swap(aside);
  ForgetTemporary();
  replaced_ = Replaced::MovedAside;
  return true;
}

// What the destination holds now: the file this export put there, nothing (another process
// removed it), or a file of another process.
OutputFile::Holder OutputFile::DestinationHolder() const {
  struct stat st {};
  if (System().lstat(destination_.c_str(), &st) != 0) {
    return errno == ENOENT ? Holder::Nothing : Holder::Other;
  }
  return st.st_dev == newDevice_ && st.st_ino == newInode_ ? Holder::Ours : Holder::Other;
}

bool OutputFile::Revert(std::string& error) {
  if (replaced_ == Replaced::None) {
    return true;
  }
  const std::string& old = replaced_ == Replaced::Exchanged ? temporary_ : aside_;
  const Holder holder = DestinationHolder();
  int result = 0;
  if (holder == Holder::Ours) {
    switch (replaced_) {
      case Replaced::None:
        break;
      case Replaced::Created:
        result = System().unlink(destination_.c_str());
        break;
      case Replaced::Exchanged:
        result = RenameWith(temporary_, destination_, RENAME_EXCHANGE);
        break;
      case Replaced::MovedAside:
        result = System().rename(aside_.c_str(), destination_.c_str());
        break;
    }
  } else if (holder == Holder::Nothing && !old.empty()) {
    // Removed since: the old file goes back, unless a file appears there meanwhile.
    result = RenameWith(old, destination_, RENAME_NOREPLACE);
    if (result != 0 && NoSuchFlag(errno)) {
      result = System().rename(old.c_str(), destination_.c_str());
    }
  }
  const int reason = errno;
  if (holder == Holder::Other) {
    // Another process has put its own file there since: that file is left alone, and what this
    // export kept of the old one is removed, as that process's rename would have done.
    error = "cannot put back " + Quote(path_) + ": another process has replaced it since";
    if (!old.empty()) {
      System().unlink(old.c_str());
    }
  } else if (result != 0) {
    // Nothing more is removed: whatever is left on the disk is the user's to sort out.
    if (replaced_ == Replaced::Created) {
      error = "cannot remove the new " + Quote(path_) + ": " + std::strerror(reason);
    } else {
      error = "cannot put back " + Quote(path_) + " (its old contents are in " + Quote(old) +
              "): " + std::strerror(reason);
    }
  } else if (holder == Holder::Ours && replaced_ == Replaced::Exchanged) {
    System().unlink(temporary_.c_str());  // now the new file again
  }
  ForgetTemporary();
  ForgetAside();
  replaced_ = Replaced::None;
  return holder != Holder::Other && result == 0;
}

void OutputFile::Release() {
  if (replaced_ == Replaced::Exchanged) {
    System().unlink(temporary_.c_str());  // the old file
  } else if (replaced_ == Replaced::MovedAside) {
    System().unlink(aside_.c_str());
  }
  if (replaced_ != Replaced::None) {
    SyncFolder(folder_);
  }
  ForgetTemporary();
  ForgetAside();
  replaced_ = Replaced::None;
}

void OutputFile::Discard() {
  if (owned_) {
    System().close(fd_);
  }
  fd_ = -1;
  owned_ = false;
  if (!temporary_.empty() && replaced_ == Replaced::None) {
    System().unlink(temporary_.c_str());
    ForgetTemporary();
  }
}

}  // namespace feeder_export
