// The lock file is removed by the batch that holds it when it is done, so that
// the folder keeps only the files of the conversion; a batch that waited on a
// lock file since removed (or replaced) takes the lock anew on the file that
// has the name now.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_lock.h"
#include "platform/signals.h"

namespace {

std::string lock_file_name(const std::string& folder) {
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  return name + kFolderLockName;
}

// Whether the locked descriptor is still the file of that name.
bool still_named(int fd, const std::string& name) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && ::stat(name.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

LockResult lock_folder(const std::string& folder, bool wait, FolderLock& lock) {
  const std::string name = lock_file_name(folder);
  for (;;) {
    int fd;
    do {
      fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LockResult::refused;
    // The stop signals' handlers do not restart calls: a signal ends the wait.
    int error = 0;
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
      error = errno;
      if (error != EINTR || stop_signal_caught() != 0) break;
      error = 0;
    }
    if (error == 0 && still_named(fd, name)) {
      lock.handle = fd;
      lock.name = name;
      return LockResult::locked;
    }
    ::close(fd);
    if (error == EWOULDBLOCK) return LockResult::in_use;
    if (error == EINTR) return LockResult::stopped;
    if (error != 0) return LockResult::refused;
  }
}

void unlock_folder(FolderLock& lock) {
  if (lock.handle < 0) return;
  ::unlink(lock.name.c_str());  // while it is held: no other batch holds it meanwhile
  ::close(static_cast<int>(lock.handle));
  lock.handle = -1;
}
