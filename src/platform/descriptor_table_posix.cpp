#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "platform/descriptor_table.h"

// A copy of standard input (open from the start) put at the highest place
// wanted makes the system grow the table to hold it; the copy is closed at
// once, and the table keeps its size.
void reserve_descriptor_table(int descriptors) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == 0) return;
  const rlim_t most =
      std::min<rlim_t>(static_cast<rlim_t>(std::max(descriptors, 1)), limit.rlim_cur);
  const int copy = ::fcntl(0, F_DUPFD_CLOEXEC, static_cast<int>(most - 1));
  if (copy >= 0) ::close(copy);
}
