// The Windows form maps no source map (platform/file_mapping_windows.cpp): there
// is no mapping to guard, and a guard asked for is refused, so that the reader
// keeps to its read-ahead buffer.
#include "platform/mapped_read_guard.h"

bool guard_mapping(const void*, int64_t, int, int64_t) {
  return false;
}

void unguard_mapping(const void*) {}

bool take_mapping_patched(const void*) {
  return false;
}

bool mapped_read_failed(const void*) {
  return false;
}
