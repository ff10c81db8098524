#pragma once
// dcw2dmf import and dcw2dmf export: the commands that join the program to GIS
// data. The batch command line never calls them; main dispatches to them.
#include <string>
#include <vector>

// The arguments after "import". Returns the exit status.
int run_import_command(const std::vector<std::string>& arguments);

// The arguments after "export". Returns the exit status.
int run_export_command(const std::vector<std::string>& arguments);
