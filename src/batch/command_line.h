#pragma once
// dcw2dmf with arguments: --help, --version, or convert (the batch conversion).
#include <string>
#include <vector>

// The arguments after the program's name (at least one). Returns the exit status.
int run_command_line(const std::vector<std::string>& arguments);
