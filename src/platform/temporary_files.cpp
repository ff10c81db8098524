/*
 * Builds temporary names from the process number and a running count, and recognises them later by
 * prefix and suffix alone, so the sweep also finds those of earlier processes.
 */
#include "platform/temporary_files.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/dos_path.h"

namespace {

constexpr std::string_view kPrefix = ".dcw2dmf-";
constexpr std::string_view kSuffix = ".tmp";

// Atomic, so that threads asking at once get different numbers.
std::atomic<unsigned long> g_made{0};

}  // namespace

std::string temporary_name_for(const std::string& name) {
  std::string temporary = name.substr(0, folder_part_length(name));
  temporary += kPrefix;
  temporary += std::to_string(current_process_number());
  temporary += '-';
  temporary += std::to_string(++g_made);
  temporary += kSuffix;
  return temporary;
}

bool is_temporary_file_name(std::string_view file_name) {
  // Strictly longer than both parts together (9 + 4 = 13 characters): ".dcw2dmf-.tmp" itself is
  // refused.
  return file_name.size() > kPrefix.size() + kSuffix.size() && file_name.starts_with(kPrefix) &&
         file_name.ends_with(kSuffix);
}

void remove_leftover_temporaries(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  // A folder that cannot be opened sets error, and the sweep ends silently.
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& path = entries->path();
    if (is_temporary_file_name(path.filename().string()) && entries->is_regular_file(error)) {
      remove_file(path.string());
    }
  }
}
