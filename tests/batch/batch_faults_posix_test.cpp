// The batch when something goes wrong around it, run as the built program: what
// is in the output folder afterwards (every entry, compared byte for byte with
// what a one-job run leaves), its messages and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/program_binary.h"
#include "batch/random_tiles.h"

namespace {

namespace fs = std::filesystem;
using program_fixture::ScratchFolder;
using Folder = std::map<std::string, std::string>;

// Every entry of the folder by name: a regular file's bytes (a log's date and
// time, read from the real clock, cut off), anything else by its kind.
Folder folder_entries(const fs::path& folder) {
  Folder entries;
  if (!fs::is_directory(folder)) return entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const fs::file_status status = fs::symlink_status(entry.path());
    if (fs::is_symlink(status)) {
      entries[name] = "(link to " + fs::read_symlink(entry.path()).string() + ")";
    } else if (fs::is_fifo(status)) {
      entries[name] = "(fifo)";
    } else if (fs::is_directory(status)) {
      entries[name] = "(folder)";
    } else {
      std::string bytes = program_fixture::read_file(entry.path());
      if (name.ends_with(".log") && bytes.size() > 42) bytes.erase(42, bytes.find("\r\n") - 42);
      entries[name] = bytes;
    }
  }
  return entries;
}

void expect_same_folder(const Folder& expected, const Folder& actual) {
  for (const auto& [name, bytes] : expected) {
    if (!actual.count(name)) ADD_FAILURE() << name << " missing";
  }
  for (const auto& [name, bytes] : actual) {
    if (!expected.count(name)) {
      ADD_FAILURE() << name << " should not be there";
    } else if (expected.at(name) != bytes) {
      ADD_FAILURE() << name << " differs";
    }
  }
}

enum class ErrorStream { file, closed, broken_pipe };

// The built program in the folder, standard input from /dev/null, standard
// output into a file, standard error as asked.
batch_fixture::ProgramRun run_with_error_stream(const std::vector<std::string>& arguments,
                                                const fs::path& folder, ErrorStream stream) {
  if (stream == ErrorStream::file) return batch_fixture::run_program_binary(arguments, folder);
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  ::close(pipe_ends[0]);  // no reader: every write into it fails
  const pid_t child = fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) _exit(127);
    std::signal(SIGPIPE, SIG_DFL);
    const int null_device = open("/dev/null", O_RDWR);
    dup2(null_device, STDIN_FILENO);
    dup2(null_device, STDOUT_FILENO);
    if (stream == ErrorStream::closed) {
      ::close(STDERR_FILENO);
    } else {
      dup2(pipe_ends[1], STDERR_FILENO);
    }
    std::vector<std::string> argv_text = {DCW_BINARY};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argv_text) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::alarm(120);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ::close(pipe_ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  batch_fixture::ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Three random tiles in the folder "tiles".
void write_random_tiles(int count = 3, int points = 1500) {
  fs::create_directories("tiles");
  for (int i = 1; i <= count; ++i) {
    program_fixture::write_file(
        "tiles/TLA0000" + std::to_string(i) + ".MAP",
        random_tiles::random_tile(70u + static_cast<uint32_t>(i), {}, points));
  }
}

// A FIFO (no reader), a link to a device and a folder under a target's name, a
// cell's or a log's: the batch ends at once with "Path/File access error" for
// that name, leaves it as it was, and leaves what the one-job run leaves.
TEST(BatchFaults, ATargetNameThatIsNotAFileIsRefusedAtOnce) {
  ScratchFolder scratch;
  write_random_tiles();
  struct Obstacle {
    const char* name;
    const char* kind;
  };
  const Obstacle obstacles[] = {{"00002ba.dmf", "fifo"},
                                {"00002.log", "fifo"},
                                {"00001ab.dmf", "device"},
                                {"00003aa.dmf", "folder"}};
  for (const Obstacle& obstacle : obstacles) {
    SCOPED_TRACE(std::string(obstacle.name) + " a " + obstacle.kind);
    const std::string kind = obstacle.kind;
    Folder one_job;
    for (const std::string jobs : {"1", "8"}) {
      SCOPED_TRACE("jobs " + jobs);
      const fs::path out = scratch.path / ("out" + jobs);
      fs::remove_all(out);
      fs::create_directories(out);
      const fs::path blocked = out / obstacle.name;
      if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(blocked.c_str(), 0600), 0);
      } else if (kind == "device") {
        fs::create_symlink("/dev/null", blocked);
      } else {
        fs::create_directory(blocked);
      }
      const batch_fixture::ProgramRun run = batch_fixture::run_program_binary(
          {"convert", "-q", "-j", jobs, "-r", "15", "-o", out.string(), "tiles"}, scratch.path);
      EXPECT_EQ(run.status, 1);
      const std::string tile = std::string("TLA0000") + obstacle.name[4] + ".MAP";
      EXPECT_EQ(run.err,
                "dcw2dmf: tiles/" + tile + ": " + blocked.string() + ": Path/File access error\n");
      const Folder left = folder_entries(out);
      if (jobs == "1") one_job = left;
      EXPECT_EQ(left.at(obstacle.name), one_job.at(obstacle.name));
    }
  }
}

// Standard error closed, or a pipe with no reader: the logs get none of the
// messages, and a run that converted everything ends with status 0.
TEST(BatchFaults, StandardErrorClosedOrABrokenPipe) {
  ScratchFolder scratch;
  write_random_tiles();
  const std::vector<std::string> convert = {"convert", "-j", "4", "-r", "15", "-o"};
  std::vector<std::string> arguments = convert;
  arguments.insert(arguments.end(), {"reference", "tiles"});
  const batch_fixture::ProgramRun reference =
      batch_fixture::run_program_binary(arguments, scratch.path);
  ASSERT_EQ(reference.status, 0) << reference.err;
  for (const ErrorStream stream : {ErrorStream::closed, ErrorStream::broken_pipe}) {
    const std::string out = stream == ErrorStream::closed ? "closed" : "broken";
    arguments = convert;
    arguments.insert(arguments.end(), {out, "tiles"});
    EXPECT_EQ(run_with_error_stream(arguments, scratch.path, stream).status, 0) << out;
    expect_same_folder(folder_entries(scratch.path / "reference"),
                       folder_entries(scratch.path / out));
  }
}

}  // namespace
