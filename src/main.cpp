#include <string>
#include <vector>

#include "batch/command_line.h"
#include "driver/run_program.h"
#include "gis/gis_commands.h"
#include "platform/standard_streams.h"

// No arguments: the interactive program. import and export: the GIS commands.
// Any other argument: the command line.
int main(int argc, char** argv) {
  open_missing_standard_streams();
  if (argc <= 1) return run_program();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (arguments.front() == "import") return run_import_command(rest);
  if (arguments.front() == "export") return run_export_command(rest);
  return run_command_line(arguments);
}
