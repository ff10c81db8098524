#include <string>
#include <vector>

#include "batch/command_line.h"
#include "driver/run_program.h"

// No arguments: the interactive program. Any argument: the command line.
int main(int argc, char** argv) {
  if (argc <= 1) return run_program();
  return run_command_line(std::vector<std::string>(argv + 1, argv + argc));
}
