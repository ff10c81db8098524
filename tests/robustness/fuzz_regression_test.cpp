// Every input of the fuzz corpus and every regression input found by fuzzing
// runs through the whole conversion and ends normally or with a system message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../fuzz/conversion_harness.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> fuzz_inputs() {
  std::vector<fs::path> inputs;
  for (const char* folder : {"fuzz/corpus", "fuzz/regressions"}) {
    const fs::path root = fs::path(DCW_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
        inputs.push_back(entry.path());
      }
    }
  }
  return inputs;
}

}  // namespace

TEST(FuzzRegression, EveryStoredInputEndsCleanly) {
  const fs::path scratch =
      fs::temp_directory_path() / ("dcw2dmf-regress-" + std::to_string(getpid()));
  const std::vector<fs::path> inputs = fuzz_inputs();
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    SCOPED_TRACE(input.filename().string());
    const std::string outcome =
        convert_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), scratch);
    EXPECT_TRUE(outcome.empty() || is_system_message(outcome)) << outcome;
  }
  fs::remove_all(scratch);
}
