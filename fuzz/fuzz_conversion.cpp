// Coverage-guided fuzz target: arbitrary bytes as a source map file through the
// whole per-file conversion.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "conversion_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("dcw2dmf-fuzz-" + std::to_string(getpid()));
  convert_bytes(data, size, scratch);
  return 0;
}
