// What an output path names, decided by what it opens rather than by how it is spelled. A
// path that reaches a descriptor of this process (/dev/stdout, /dev/fd/N, /proc/self/fd/N, the
// fd folder of a thread, through any chain of links, `..` and `.`) names that descriptor; a path
// that reaches the file an inherited descriptor is open on (a hard link, a bind, /proc/N/root)
// names that descriptor too, as that file belongs to the shell's redirection and a rename would
// take it away from it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace feeder_export {

// What an output path names on the disk. The kernel follows the links first, which also sees
// through those of /proc (/dev/stdout), whose text names no file; a link that leads nowhere is
// followed by its text and names the file to be made.
struct Destination {
  int error = 0;             // errno when the links cannot be followed (ELOOP: they loop)
  int descriptor = -1;       // the descriptor of the process the path names ("-": 1), or -1
  bool heldOpen = false;     // `descriptor` was found as the file open on it, not by its name
  bool exists = false;       // `file` is the file the path leads to (or the descriptor)
  bool folderKnown = false;  // no file yet: `file` is the folder it is to be made in
  struct stat file {};
  std::string target;  // the path with its links followed by their text: what a rename replaces
};
Destination Locate(const std::string& path);

// Whether two output paths are one file, however they are named (a link, a hard link,
// /dev/stdout beside "-", the standard output). A character device such as /dev/null may take
// several outputs, but not the terminal that shows the standard output.
bool SameFile(const std::string& a, const std::string& b);

// Why the export may not write through descriptor `fd`, which it did not open itself, or an
// empty string when it may. Every descriptor the export opens is close-on-exec, also the
// /dev/null that main() puts in place of a standard descriptor the shell left closed; the
// descriptors the shell hands over never are, as exec closes those that are.
std::string DescriptorProblem(int fd);

}  // namespace feeder_export
