#include "platform/memory_for_jobs.h"

// The Windows heap keeps freed memory for reuse by itself.
void prepare_memory_for_jobs() {}
