#include "platform/memory_for_jobs.h"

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
