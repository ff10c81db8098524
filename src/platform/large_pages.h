#pragma once
// Large pages for large buffers that are filled at once: many jobs filling fresh
// memory side by side spend much of their time in the system's page faults, one
// for every small page, where a large page takes one fault for hundreds of them.
// One form per operating system (large_pages_posix.cpp, large_pages_windows.cpp).
#include <cstddef>

// Asks the system to back the whole large pages that lie within the buffer with
// large pages, where it keeps them for the asking. A hint: nothing else changes,
// and a buffer smaller than one large page is left as it is.
void prefer_large_pages(void* data, std::size_t bytes);
