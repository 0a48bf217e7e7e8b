#include "tools/export/path_identity.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/value_rules.h"

namespace feeder_export {
namespace {

// As many links as the kernel follows in one path before it reports a loop.
constexpr int kMaxLinks = 40;
// The file system type of /proc.
constexpr long kProcFileSystem = 0x9fa0;
// Where /proc/self/fd cannot be listed, the descriptors below this number are looked at.
constexpr int kDescriptorsWithoutProc = 1024;

// The text of link `path`. The size a link reports may be 0 (in /proc) or out of date: read
// until it fits. False with errno set when it cannot be read.
bool ReadLink(const std::string& path, std::string& text) {
  text.assign(256, '\0');
  ssize_t n = 0;
  while ((n = ::readlink(path.c_str(), text.data(), text.size())) >= 0 &&
         static_cast<std::size_t>(n) == text.size()) {
    text.resize(text.size() * 2);
  }
  if (n < 0) {
    return false;
  }
  text.resize(static_cast<std::size_t>(n));
  return true;
}

// The descriptor number a name in an fd folder stands for, if it is one; as for the kernel,
// "01" is none.
std::optional<int> DescriptorNumber(std::string_view name) {
  const auto n = name.size() > 1 && name.front() == '0' ? std::nullopt : ParseDigits(name);
  if (n && *n <= static_cast<std::uint64_t>(INT_MAX)) {
    return static_cast<int>(*n);
  }
  return std::nullopt;
}

std::string_view LastPart(std::string_view folder) {
  const std::size_t slash = folder.rfind('/');
  return slash == std::string_view::npos ? folder : folder.substr(slash + 1);
}

std::string_view DropLastPart(std::string_view folder) {
  const std::size_t slash = folder.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash);
}

// Whether `folder` (absolute, free of links) is the fd folder of this process or of one of its
// threads on a /proc file system, wherever it is mounted: PID/fd or PID/task/TID/fd.
bool IsOwnDescriptorFolder(std::string_view folder) {
  if (LastPart(folder) != "fd") {
    return false;
  }
  std::string_view up = DropLastPart(folder);
  const std::string pid = std::to_string(::getpid());
  bool own = LastPart(up) == pid;
  if (!own && ParseDigits(LastPart(up))) {
    up = DropLastPart(up);
    own = LastPart(up) == "task" && LastPart(DropLastPart(up)) == pid;
  }
  struct statfs fs {};
  const std::string name(folder);
  return own && ::statfs(name.c_str(), &fs) == 0 && fs.f_type == kProcFileSystem;
}

// Follows `path` one part at a time, every link by its text and `..` after the links before
// it, as the kernel does, and finds the descriptor of this process it reaches through an fd
// folder of /proc (-1 when it reaches none). The links of /proc are seen for what they point
// at: /proc/self names this process, /dev/fd its fd folder, an entry there a descriptor. False
// with errno ELOOP when the links loop.
bool DescriptorRoute(const std::string& path, int& descriptor) {
  descriptor = -1;
  std::string done;  // the part followed so far, absolute and free of links; "" is the root
  if (!path.starts_with('/')) {
    std::error_code failed;
    done = std::filesystem::current_path(failed).string();
    if (failed || done == "/") {
      done.clear();
    }
    if (failed) {
      return true;  // a folder that has gone: only the file's identity can tell
    }
  }
  std::vector<std::string> rest;  // the parts still to follow, the next one last
  const auto push = [&rest](std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t slash = std::min(text.find('/', start), text.size());
      parts.emplace_back(text.substr(start, slash - start));
      start = slash + 1;
    }
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
  };
  push(path);
  const auto onlyDots = [&rest] {
    return std::all_of(rest.begin(), rest.end(),
                       [](const std::string& part) { return part.empty() || part == "."; });
  };
  int links = 0;
  while (!rest.empty()) {
    const std::string part = std::move(rest.back());
    rest.pop_back();
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      done = std::string(DropLastPart(done));
      continue;
    }
    if (onlyDots() && IsOwnDescriptorFolder(done)) {
      if (const auto fd = DescriptorNumber(part)) {
        descriptor = *fd;
        return true;
      }
    }
    const std::string next = done + "/" + part;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) {
      return true;  // missing: to be made, or a fault that shows when it is opened
    }
    if (!S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    std::string text;
    if (++links > kMaxLinks) {
      errno = ELOOP;
      return false;
    }
    if (!ReadLink(next, text) || text.empty()) {
      return true;
    }
    if (text.starts_with('/')) {
      done.clear();
    }
    push(text);
  }
  return true;
}

// The file a path names once its symbolic links are followed by their text: `path` itself when
// it is no link, the final target otherwise (which need not exist). False with errno set (ELOOP
// for a loop) when the links cannot be followed.
bool FollowLinks(const std::string& path, std::string& target) {
  std::string current = path;
  for (int step = 0; step <= kMaxLinks; ++step) {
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
    std::string link;
    if (!ReadLink(current, link)) {
      return false;
    }
    const std::filesystem::path parent = std::filesystem::path(current).parent_path();
    current = link.starts_with('/') || parent.empty() ? link : (parent / link).string();
  }
  errno = ELOOP;
  return false;
}

// Whether `fd` is a descriptor this process was given (not close-on-exec) open on `file`.
bool Holds(int fd, const struct stat& file) {
  struct stat st {};
  const int flags = ::fcntl(fd, F_GETFD);
  return flags >= 0 && (flags & FD_CLOEXEC) == 0 && ::fstat(fd, &st) == 0 &&
         st.st_dev == file.st_dev && st.st_ino == file.st_ino;
}

bool Writable(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  return status >= 0 && (status & O_ACCMODE) != O_RDONLY;
}

// The inherited descriptor open on `file`, one open for writing if there is one; -1 if none.
int InheritedDescriptorOn(const struct stat& file) {
  std::vector<int> open;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(folder)) {
      const auto fd = DescriptorNumber(entry->d_name);
      if (fd && *fd != ::dirfd(folder)) {
        open.push_back(*fd);
      }
    }
    ::closedir(folder);
  } else {
    for (int fd = 0; fd < kDescriptorsWithoutProc; ++fd) {
      open.push_back(fd);
    }
  }
  std::sort(open.begin(), open.end());
  int found = -1;
  for (const int fd : open) {
    if (Holds(fd, file)) {
      if (Writable(fd)) {
        return fd;
      }
      found = found < 0 ? fd : found;
    }
  }
  return found;
}

}  // namespace

Destination Locate(const std::string& path) {
  Destination d;
  if (path == "-") {
    d.descriptor = STDOUT_FILENO;
  } else if (!DescriptorRoute(path, d.descriptor) ||
             (d.descriptor < 0 && !FollowLinks(path, d.target))) {
    d.error = errno;
    return d;
  }
  if (d.descriptor >= 0) {
    d.exists = ::fstat(d.descriptor, &d.file) == 0;
  } else if (::stat(path.c_str(), &d.file) == 0) {
    d.exists = true;
    // A device is opened by its name, which harms nobody; any other file open on a descriptor
    // the export was given is that descriptor's, whatever name reaches it.
    if (!S_ISCHR(d.file.st_mode) && !S_ISBLK(d.file.st_mode) && !S_ISDIR(d.file.st_mode)) {
      d.descriptor = InheritedDescriptorOn(d.file);
      d.heldOpen = d.descriptor >= 0;
    }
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
  if (!Writable(fd) && ::fcntl(fd, F_GETFL) >= 0) {
    return "it is open for reading only";
  }
  return {};
}

}  // namespace feeder_export
