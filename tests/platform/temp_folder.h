#pragma once
// A fresh folder under the system's temporary folder, removed with everything in
// it when the test ends; and the message of the fatal error an action raises.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/fatal_error.h"

struct TempFolder {
  std::string path;  // without a trailing "/"

  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dcw-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }

  std::string file(std::string_view name) const { return path + "/" + std::string(name); }

  // Writes the bytes into the file of that name inside the folder; returns its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file(name);
  }
};

// The message of the FatalError that action raises, or "(no fatal error)".
template <typename Action>
std::string fatal_message_of(Action&& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "(no fatal error)";
}
