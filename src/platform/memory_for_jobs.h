#pragma once
#include <cstdint>

// Memory for many jobs that fill large fresh buffers side by side: the system's
// allocator asked to grow its heaps in large steps and to keep what is freed for
// the next buffers, rather than to give it back to the system and fault it in
// anew for every buffer. One form per operating system (memory_for_jobs_posix.cpp,
// memory_for_jobs_windows.cpp). A hint: the program's results do not depend on it.
void prepare_memory_for_jobs();
// The machine's physical memory in bytes; 0 when the system does not tell.
uint64_t physical_memory_bytes();
