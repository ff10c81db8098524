#include "platform/memory_for_jobs.h"

#include <windows.h>

// The Windows heap keeps freed memory for reuse by itself.
void prepare_memory_for_jobs() {}

uint64_t physical_memory_bytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (GlobalMemoryStatusEx(&status) == 0) return 0;
  return status.ullTotalPhys;
}
