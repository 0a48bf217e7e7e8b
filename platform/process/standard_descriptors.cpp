#include "platform/process/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // The lower ones are open by now, so /dev/null gets the number that is free.
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int opened = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      if (opened != fd) {
        if (opened >= 0) {
          ::close(opened);
          errno = EBADF;
        }
        return false;
      }
    }
  }
  return true;
}
