#pragma once
// The built program run by the batch tests with its standard streams not a
// terminal: a child process, bounded by timeout(1).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace batch_fixture {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// The built program (or another copy of it) with the arguments, in the folder,
// standard input from /dev/null and standard output and error into files: none
// a terminal.
inline ProgramRun run_program_binary(const std::vector<std::string>& arguments,
                                     const fs::path& folder,
                                     const std::string& program = DCW_BINARY) {
  const fs::path out = folder / ".stdout", err = folder / ".stderr";
  const pid_t child = fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) _exit(127);
    const int null_device = open("/dev/null", O_RDONLY);
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null_device, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    std::vector<std::string> bounded = {"timeout", "-k", "2", "120", program};
    bounded.insert(bounded.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : bounded) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = program_fixture::read_file(out);
  run.err = program_fixture::read_file(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

}  // namespace batch_fixture
