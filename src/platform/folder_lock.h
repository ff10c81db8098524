#pragma once
// One batch at a time in an output folder: a lock on a file of the folder whose
// name no target map file, log or picture can have (".dcw2dmf.lock", longer
// than their 12 characters). The system lets the lock go when the process ends,
// however it ends; the batch that held it removes the file when it is done (a
// killed one leaves it, and the next batch takes it over). One form per
// operating system (folder_lock_posix.cpp, folder_lock_windows.cpp).
#include <cstdint>
#include <string>

inline constexpr const char* kFolderLockName = ".dcw2dmf.lock";

struct FolderLock {
  std::intptr_t handle = -1;  // a descriptor, or the Windows handle
  std::string name;           // the lock file's
};

enum class LockResult : uint8_t { locked, in_use, stopped, refused };

// Takes the lock of the folder (the current folder when empty). With wait, waits
// while another process holds it, until it is let go (locked) or a stop signal
// of stop_signals comes (stopped); without, in_use at once. refused when the
// lock file cannot be made or opened.
LockResult lock_folder(const std::string& folder, bool wait, FolderLock& lock);
void unlock_folder(FolderLock& lock);
