#include "platform/memory_for_jobs.h"

#include <unistd.h>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void prepare_memory_for_jobs() {
#ifdef M_TOP_PAD
  // A heap grows 64 MiB at a time (address space only: pages are taken when first
  // written); buffers of up to 32 MiB come from the heaps, and freed memory stays
  // there for the next tile's index.
  constexpr int kMiB = 1 << 20;
  mallopt(M_TOP_PAD, 64 * kMiB);
  mallopt(M_MMAP_THRESHOLD, 32 * kMiB);
  mallopt(M_TRIM_THRESHOLD, 1024 * kMiB);
#endif
}

uint64_t physical_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}
