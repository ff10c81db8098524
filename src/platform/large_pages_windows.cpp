#include "platform/large_pages.h"

// Large pages on Windows need a privilege that users seldom hold: the buffer
// keeps the usual pages.
void prefer_large_pages(void* data, std::size_t bytes) {
  (void)data;
  (void)bytes;
}
