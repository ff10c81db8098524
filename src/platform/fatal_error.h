#pragma once
// A run-time error of the system: it ends the program with the run-time error
// display. The message is the system's own text ("Overflow", "Disk full", ...);
// the location names the place in the code that raised it.
#include <stdexcept>
#include <string>
#include <string_view>

inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kOverflow = "Overflow";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kPathFileAccessError = "Path/File access error";
inline constexpr const char* kTypeMismatch = "Type mismatch";
inline constexpr const char* kDeviceIoError = "Device I/O error";

struct FatalError : std::runtime_error {
  std::string location;  // code location shown after " at address "
  FatalError(std::string_view message, std::string where)
      : std::runtime_error(std::string(message)), location(std::move(where)) {}
};

// Throws FatalError with the message and a location derived from the caller's
// source file and line (filled in at the call by the default arguments).
[[noreturn]] void raise_fatal(std::string_view message, const char* file = __builtin_FILE(),
                              unsigned line = __builtin_LINE());
