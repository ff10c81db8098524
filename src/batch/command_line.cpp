/*
 * Sends the arguments to the info command, to a printed text, to a usage error or to the batch
 * conversion, and returns the exit status of whichever ran. Only a conversion goes past the switch
 * to set up the process before run_batch.
 */
#include "batch/command_line.h"

#include <cstdio>
#include <thread>

#include "batch/batch_run.h"
#include "batch/help_text.h"
#include "batch/info_command.h"
#include "platform/memory_for_jobs.h"
#include "platform/standard_streams.h"
#include "platform/terminal_io.h"

namespace {

// hardware_concurrency gives 0 when the number is unknown, which counts as one processor;
// kMostJobs caps the rest.
int all_processors() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors == 0 ? 1 : static_cast<int>(std::min<unsigned>(processors, kMostJobs));
}

int print_text(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // The flush brings out a failed write, such as a full disk, while the status can still tell of
  // it.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int run_command_line(const std::vector<std::string>& arguments) {
  if (arguments.at(0) == "info") {
    return run_info_command({arguments.begin() + 1, arguments.end()}, InfoStreams{});
  }
  const ParsedCommand command = parse_command_line(arguments, all_processors());
  switch (command.action) {
    case CommandAction::help:
      return print_text(help_text());
    case CommandAction::version:
      return print_text(version_text());
    case CommandAction::usage_error:
      std::fprintf(stderr, "dcw2dmf: %s\n%.*s\n", command.message.c_str(),
                   static_cast<int>(kUsageHint.size()), kUsageHint.data());
      return 2;
    case CommandAction::convert:
      break;
  }
  BatchContext context;
  context.progress = !command.options.quiet && standard_error_is_terminal();
  ignore_broken_pipes();      // a run that converted everything ends with 0
  prepare_memory_for_jobs();  // the whole process is the batch's from here on
  return run_batch(command.options, context);
}
