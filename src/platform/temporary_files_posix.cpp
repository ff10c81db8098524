#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/dos_path.h"
#include "platform/temporary_files.h"

// Where a file has the name, the two are exchanged and the earlier one then
// removed under the temporary name: ext4 starts writing a file that a plain
// rename puts over another out to the disk at once (for programs that rename
// without syncing), which made a plain rename over a small file cost about a
// third more, and leaves an exchanged one to the usual write-back. Killed in
// between, the earlier file stays under the temporary name, which the next
// batch removes.
// Where nothing has the name (ENOENT) or the file system cannot exchange
// (EINVAL), a plain rename.
bool rename_file_over(const std::string& from, const std::string& to) {
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    // Not a file that can be removed (a folder that took the name meanwhile):
    // put back as it was.
    const int error = errno;
    ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
    errno = error;
    return false;
  }
#endif
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// The earlier entry, exchanged, stays under from where a removal can take it
// (a file, or a link as rename_file_over replaces one); a folder that took the
// name meanwhile, which no removal takes, is put back.
bool rename_file_over_keeping(const std::string& from, const std::string& to, bool& kept) {
  kept = false;
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0) return true;  // removed meanwhile
    if (!S_ISDIR(status.st_mode)) {
      kept = true;
      return true;
    }
    ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
    errno = EISDIR;
    return false;
  }
#endif
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// O_TMPFILE on the folder, where the kernel and the file system have it. Such a
// file is given its name by linkat of its descriptor with AT_EMPTY_PATH where
// the kernel lets the process that opened it do that (newer kernels do; older
// ones ask for a privilege), else through /proc/self/fd, so none is made where
// /proc is not there.
int open_unnamed_file_beside(const std::string& name) {
#ifdef O_TMPFILE
  static const bool nameable = ::access("/proc/self/fd", X_OK) == 0;
  if (nameable) {
    const std::size_t folder_length = folder_part_length(name);
    const std::string folder = folder_length == 0 ? "." : name.substr(0, folder_length);
    int fd;
    do {
      fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }
#endif
  errno = EOPNOTSUPP;
  return -1;
}

// The descriptor itself first (a quarter cheaper than the walk of a /proc
// path); once the kernel has refused that (ENOENT without the privilege) where
// the /proc path worked, the /proc path only.
bool name_unnamed_file(int fd, const std::string& name) {
  static std::atomic<bool> by_descriptor{true};
  if (by_descriptor && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (by_descriptor && errno != ENOENT && errno != EPERM) return false;
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, path, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
  by_descriptor = false;
  return true;
}

bool remove_file(const std::string& name) {
  return ::unlink(name.c_str()) == 0;
}

unsigned long current_process_number() {
  return static_cast<unsigned long>(::getpid());
}
