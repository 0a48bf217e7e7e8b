// The system calls that put an output file in place, taken from a table rather than called
// directly, so that a test can make a rename, a sync, a close or an unlink fail as only a
// failing system does, and reach the fallbacks and the undo that depend on it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace feeder_export {

struct SystemCalls {
  int (*renameat2)(int, const char*, int, const char*, unsigned) = ::renameat2;
  int (*rename)(const char*, const char*) = ::rename;
  int (*fsync)(int) = ::fsync;
  int (*close)(int) = ::close;
  int (*unlink)(const char*) = ::unlink;
  int (*lstat)(const char*, struct stat*) = ::lstat;
};

// The table every output file calls through; it holds the real calls unless a test changed it.
SystemCalls& System();

}  // namespace feeder_export
