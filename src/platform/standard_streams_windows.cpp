#include <fcntl.h>
#include <io.h>

#include "platform/standard_streams.h"

// A descriptor without a handle behind it (-1, or -2 for a stream the process
// was started without) is given the null device.
void open_missing_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) >= 0) continue;
    const int opened = ::_open("NUL", _O_RDWR | _O_BINARY);
    if (opened >= 0 && opened != fd) {
      ::_dup2(opened, fd);
      ::_close(opened);
    }
  }
}

// Windows has no SIGPIPE: a write into a closed pipe fails and is ignored.
void ignore_broken_pipes() {}
