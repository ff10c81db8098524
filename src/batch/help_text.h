#pragma once
// What dcw2dmf --help and --version print, kept in one place (docs/batch.md
// quotes the help text whole).
#include <string_view>

// The whole help text, ending with a line end.
std::string_view help_text();
// "dcw2dmf 1.2" and a line end.
std::string_view version_text();
// The second line of every usage error.
inline constexpr std::string_view kUsageHint = "Try 'dcw2dmf --help' for more information.";
