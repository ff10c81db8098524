/*
 * Checks a folder's permissions without creating anything in it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_access.h"

int folder_writing_error(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISDIR(status.st_mode)) return ENOTDIR;
  // Adding a name needs search permission besides write.
  return ::access(path.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}
