// The lock is a byte range locked in the lock file; a wait polls for it, so that
// a console control event (whose handler only remembers it) ends the wait. The
// file is shared for reading and writing only, so that it is removed at the end
// only when no other batch has it open (one waiting for it keeps it).
#include <windows.h>

#include "platform/folder_lock.h"
#include "platform/signals.h"

namespace {

bool try_lock(HANDLE file) {
  OVERLAPPED whole{};
  return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) !=
         0;
}

}  // namespace

LockResult lock_folder(const std::string& folder, bool wait, FolderLock& lock) {
  std::string name = folder;
  if (!name.empty() && name.back() != '\\' && name.back() != '/' && name.back() != ':') {
    name += '\\';
  }
  name += kFolderLockName;
  const HANDLE file =
      ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LockResult::refused;
  while (!try_lock(file)) {
    const bool busy = ::GetLastError() == ERROR_LOCK_VIOLATION;
    if (!busy || !wait || stop_signal_caught() != 0) {
      ::CloseHandle(file);
      return !busy ? LockResult::refused : wait ? LockResult::stopped : LockResult::in_use;
    }
    ::Sleep(50);
  }
  lock.handle = reinterpret_cast<std::intptr_t>(file);
  lock.name = name;
  return LockResult::locked;
}

void unlock_folder(FolderLock& lock) {
  if (lock.handle == -1) return;
  ::CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
  ::DeleteFileA(lock.name.c_str());  // fails, leaving it, while another batch has it open
  lock.handle = -1;
}
