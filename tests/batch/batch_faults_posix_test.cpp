// The batch when something goes wrong around it, run as the built program: what
// is in the output folder afterwards (every entry, compared byte for byte with
// what a one-job run leaves), its messages and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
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

// No file under a temporary name (".dcw2dmf-*.tmp") is left.
void expect_no_temporaries(const Folder& folder) {
  for (const auto& [name, bytes] : folder) {
    EXPECT_FALSE(name.starts_with(".dcw2dmf-") && name.ends_with(".tmp")) << name << " left";
  }
}

bool holds_temporary(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".dcw2dmf-") && name.ends_with(".tmp")) return true;
  }
  return false;
}

void expect_same_folder(const Folder& expected, const Folder& actual) {
  expect_no_temporaries(actual);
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

// In the child: the built program with the arguments, ended after two minutes.
[[noreturn]] void exec_program(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv_text = {DCW_BINARY};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::alarm(120);
  execv(argv[0], argv.data());
  _exit(127);
}

// The built program started in the folder, standard input from /dev/null,
// standard output and error into the file, its address space limited to so
// many bytes when asked; its process number.
pid_t start_program(const std::vector<std::string>& arguments, const fs::path& folder,
                    const fs::path& messages, rlim_t address_space = 0) {
  const pid_t child = fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) _exit(127);
    if (address_space != 0) {
      const struct rlimit limit { address_space, address_space };
      if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    const int null_device = open("/dev/null", O_RDONLY);
    const int out = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null_device, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    exec_program(arguments);
  }
  return child;
}

// The exit status of a child, 128 + the signal's number when a signal ended it.
int status_of(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    exec_program(arguments);
  }
  ::close(pipe_ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  batch_fixture::ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Random tiles (three unless told) in the folder "tiles".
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
      if (jobs == "1") {
        one_job = left;
        EXPECT_TRUE(left.count(obstacle.name));
      } else {
        expect_same_folder(one_job, left);
      }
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

// Killed (SIGKILL) at moments spread over a rerun into a folder that holds the
// complete output: every file is its complete self afterwards, never cut or
// emptied (pictures among them); the next run removes the temporary files the killed one left.
TEST(BatchFaults, KilledDuringARerunOverACompleteOutput) {
  ScratchFolder scratch;
  write_random_tiles(3, 30000);
  const fs::path out = scratch.path / "out";
  for (const std::string jobs : {"1", "8"}) {
    SCOPED_TRACE("jobs " + jobs);
    std::vector<std::string> arguments = {"convert", "-q", "-j",         jobs,   "-r",
                                          "10",      "-o", out.string(), "tiles"};
    if (jobs == "8") arguments.insert(arguments.begin() + 1, "--overview");  // pictures too
    ASSERT_EQ(batch_fixture::run_program_binary(arguments, scratch.path).status, 0);
    const Folder complete = folder_entries(out);
    bool some_left = false;
    for (int round = 0; round < 8; ++round) {
      const pid_t child = start_program(arguments, scratch.path, scratch.path / "messages");
      // Killed a while after its first temporary file appears (however slowly the
      // build under test starts).
      for (int polls = 0; polls < 20000 && !holds_temporary(out); ++polls) ::usleep(200);
      ::usleep(static_cast<useconds_t>(round * round * 1500));
      ::kill(child, SIGKILL);
      status_of(child);
      for (const auto& [name, bytes] : folder_entries(out)) {
        if (name == ".dcw2dmf.lock") continue;  // left by the killed run, taken over by the next
        if (name.ends_with(".tmp")) {
          some_left = true;
          continue;
        }
        ASSERT_TRUE(complete.count(name)) << name;
        EXPECT_TRUE(complete.at(name) == bytes) << name << " not whole, round " << round;
      }
    }
    EXPECT_TRUE(some_left) << "no kill came while files were written";
    ASSERT_EQ(batch_fixture::run_program_binary(arguments, scratch.path).status, 0);
    expect_same_folder(complete, folder_entries(out));
  }
}

// Waits (up to a minute) until the file holds the text.
bool wait_for_text(const fs::path& file, const std::string& text) {
  for (int polls = 0; polls < 60000; ++polls) {
    if (fs::exists(file) && program_fixture::read_file(file).find(text) != std::string::npos) {
      return true;
    }
    ::usleep(1000);
  }
  return false;
}

// Two batches of different radii into one folder while a third holds it (the
// test, through the lock file): both wait, saying so, and the folder ends as
// the two run one after the other leave it, the lock file gone. With --no-wait
// a batch refuses at once, with status 2, and writes nothing.
TEST(BatchFaults, TwoBatchesIntoOneFolder) {
  ScratchFolder scratch;
  write_random_tiles(3, 30000);
  const fs::path out = scratch.path / "out";
  const auto convert = [&](const std::string& radius, const fs::path& folder) {
    return std::vector<std::string>{"convert",       "-j",   "4", "-r", radius, "-o",
                                    folder.string(), "tiles"};
  };
  std::map<std::string, Folder> one_after_other;  // by the order of the radii
  for (const auto& [first, second] : {std::pair{"8", "10"}, std::pair{"10", "8"}}) {
    const fs::path folder = scratch.path / (std::string("then") + second);
    ASSERT_EQ(batch_fixture::run_program_binary(convert(first, folder), scratch.path).status, 0);
    ASSERT_EQ(batch_fixture::run_program_binary(convert(second, folder), scratch.path).status, 0);
    one_after_other[second] = folder_entries(folder);
  }
  fs::create_directories(out);
  // Not handed on to the batches started (the lock belongs to the open file).
  const int held = ::open((out / ".dcw2dmf.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const std::string waiting =
      "dcw2dmf: " + out.string() + ": waiting for the batch converting into it\n";
  const pid_t eight = start_program(convert("8", out), scratch.path, scratch.path / "eight");
  EXPECT_TRUE(wait_for_text(scratch.path / "eight", waiting));
  const pid_t ten = start_program(convert("10", out), scratch.path, scratch.path / "ten");
  EXPECT_TRUE(wait_for_text(scratch.path / "ten", waiting));
  std::vector<std::string> refused = convert("10", out);
  refused.insert(refused.begin() + 1, "--no-wait");
  const batch_fixture::ProgramRun no_wait =
      batch_fixture::run_program_binary(refused, scratch.path);
  EXPECT_EQ(no_wait.status, 2);
  EXPECT_TRUE(no_wait.err.ends_with("dcw2dmf: " + out.string() +
                                    ": in use by another batch; nothing written\n"))
      << no_wait.err;
  EXPECT_EQ(folder_entries(out).size(), 1u);  // the lock file alone
  ::close(held);
  EXPECT_EQ(status_of(eight), 0);
  EXPECT_EQ(status_of(ten), 0);
  const Folder both = folder_entries(out);
  const bool ten_last = both == one_after_other["10"];
  expect_same_folder(one_after_other[ten_last ? "10" : "8"], both);
}

// The lines of a log file, each without its CR LF.
std::vector<std::string> log_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  return lines;
}

// SIGINT, SIGTERM or SIGHUP at moments spread over a batch of 8 jobs: the folder
// is what the one-job run leaves stopped after some cell. Its files are the
// first ones in conversion order of the whole run's, byte for byte, each tile's
// log holding the lines of its cells there, and nothing after them.
TEST(BatchFaults, AStopAtAnyMomentLeavesAOneJobFolder) {
  ScratchFolder scratch;
  write_random_tiles(4, 30000);
  const fs::path whole = scratch.path / "whole";
  ASSERT_EQ(
      batch_fixture::run_program_binary(
          {"convert", "-q", "-j", "1", "-r", "8", "-o", whole.string(), "tiles"}, scratch.path)
          .status,
      0);
  const Folder complete = folder_entries(whole);
  // The files in conversion order: each tile's log, then its cells as the log lists them.
  std::vector<std::string> order;
  for (const auto& [name, bytes] : complete) {
    if (!name.ends_with(".log")) continue;
    order.push_back(name);
    const std::vector<std::string> lines = log_lines(bytes);
    for (std::size_t line = 2; line < lines.size(); ++line) {
      order.push_back(lines[line].substr(0, lines[line].find(' ')));
    }
  }
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int round = 0; round < 9; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path out = scratch.path / ("out" + std::to_string(round));
    const pid_t child =
        start_program({"convert", "-q", "-j", "8", "-r", "8", "-o", out.string(), "tiles"},
                      scratch.path, scratch.path / "messages");
    for (int polls = 0; polls < 20000 && !holds_temporary(out); ++polls) ::usleep(200);
    ::usleep(static_cast<useconds_t>(round * round * 400));
    ::kill(child, signals[round % 3]);
    const int status = status_of(child);
    EXPECT_TRUE(status == 0 || status == 128 + signals[round % 3]) << status;
    const Folder left = folder_entries(out);
    expect_no_temporaries(left);
    std::size_t present = 0;
    while (present < order.size() && left.count(order[present])) ++present;
    EXPECT_EQ(present, left.size()) << "a file after the stop";
    std::map<std::string, std::size_t> cells_of_log;
    std::string log;
    for (std::size_t at = 0; at < present; ++at) {
      if (order[at].ends_with(".log")) {
        log = order[at];
        cells_of_log[log] = 0;
      } else {
        ++cells_of_log[log];
        EXPECT_TRUE(left.at(order[at]) == complete.at(order[at])) << order[at];
      }
    }
    for (const auto& [name, cells] : cells_of_log) {
      const std::vector<std::string> lines = log_lines(complete.at(name));
      std::string expected;
      for (std::size_t line = 0; line < 2 + cells; ++line) expected += lines[line] + "\r\n";
      EXPECT_EQ(left.at(name), expected) << name;
    }
  }
}

// A folder operand whose entries named *.map include a sub-folder and a FIFO:
// its regular tiles are converted, each other entry named in a warning line.
// Names with control bytes (an escape sequence in a folder's name) show them
// as \ooo in every message.
TEST(BatchFaults, AFolderSkipsWhatIsNotATileAndNamesAreShownSafely) {
  ScratchFolder scratch;
  write_random_tiles(2, 1500);
  fs::create_directories("tiles/X.MAP");
  ASSERT_EQ(::mkfifo("tiles/PIPE.MAP", 0600), 0);
  const batch_fixture::ProgramRun run = batch_fixture::run_program_binary(
      {"convert", "-r", "15", "-o", "out", "tiles"}, scratch.path);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string skipped =
      "dcw2dmf: warning: tiles/PIPE.MAP: not a regular file, skipped\n"
      "dcw2dmf: warning: tiles/X.MAP: a folder, skipped\n";
  EXPECT_TRUE(run.err.starts_with(skipped)) << run.err;
  fs::remove("tiles/PIPE.MAP");
  fs::remove("tiles/X.MAP");
  ASSERT_EQ(batch_fixture::run_program_binary({"convert", "-q", "-r", "15", "-o", "plain", "tiles"},
                                              scratch.path)
                .status,
            0);
  expect_same_folder(folder_entries(scratch.path / "plain"), folder_entries(scratch.path / "out"));

  const std::string odd_folder = "ti\x1b]0;title\x07\x1b[2Jles";
  fs::create_directories(odd_folder);
  program_fixture::write_file(odd_folder + "/TLA00001.MAP", std::string(300, '\xff'));
  const batch_fixture::ProgramRun odd = batch_fixture::run_program_binary(
      {"convert", "-q", "-o", "odd", odd_folder, "missing\x1b[2J.map"}, scratch.path);
  EXPECT_EQ(odd.status, 2);
  EXPECT_EQ(odd.err, "dcw2dmf: missing\\033[2J.map: No such file or directory\n");
  EXPECT_EQ(odd.err.find('\x1b'), std::string::npos);
}

// A sparse tile of 3 GB (no disk space taken) whose header claims the most
// point records, converted with the address space limited to 1.5 GB and a
// bound that lets the batch try to index it: the memory its index would take
// cannot be had, and the batch ends with the run-time error line and status 1,
// not an abort.
TEST(BatchFaults, ATileWhoseIndexCannotBeHadIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under the limit";
#else
  ScratchFolder scratch;
  program_fixture::Tile tile;
  tile.north_edge = 45 * 36000;
  tile.south_edge = tile.north_edge + 180000;
  tile.west_edge = 55 * 36000;
  tile.east_edge = tile.west_edge + 180000;
  tile.point_count = 0x7FFFFFFF;
  program_fixture::write_file("SPARSE.MAP", program_fixture::tile_bytes(tile));
  fs::resize_file("SPARSE.MAP", uintmax_t{3} << 30);
  const pid_t child = start_program(
      {"convert", "-q", "-r", "50", "-j", "2", "--memory", "64G", "-o", "out", "SPARSE.MAP"},
      scratch.path, scratch.path / "messages", rlim_t{1500} << 20);
  EXPECT_EQ(status_of(child), 1);
  const std::string messages = program_fixture::read_file(scratch.path / "messages");
  EXPECT_TRUE(messages.ends_with("dcw2dmf: SPARSE.MAP: Out of memory\n")) << messages;
#endif
}

// A tile of 3 GB, sparse (no disk space taken): the demo tile with 3 GB of
// zeros after its records, read as trailing records that lie in no cell, so
// that its index would take about 3.3 GB. Between two ordinary tiles, with a
// 64 MiB bound and the address space limited to 1 GB, it is converted by the
// per-cell passes with 1 and 8 jobs, and every file is the one the indexed
// one-job run writes for the demo tile as it is.
TEST(BatchFaults, ATileOverTheMemoryBoundIsConvertedInFlatMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under the limit";
#else
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  fs::create_directories("sparse");
  fs::copy_file("demo/N45W125.MAP", "sparse/N45W125.MAP");
  fs::resize_file("sparse/N45W125.MAP", uintmax_t{3} << 30);
  const std::vector<std::string> options = {"convert", "-q", "-r", "50"};
  std::vector<std::string> plain = options;
  plain.insert(plain.end(), {"-j", "1", "-o", "plain", "demo/S35E150.MAP", "demo/N45W125.MAP",
                             "demo/N05E035.MAP"});
  ASSERT_EQ(batch_fixture::run_program_binary(plain, scratch.path).status, 0);
  const Folder expected = folder_entries(scratch.path / "plain");
  ASSERT_GT(expected.size(), 6u);
  for (const std::string jobs : {"1", "8"}) {
    SCOPED_TRACE("-j " + jobs);
    std::vector<std::string> bounded = options;
    bounded.insert(bounded.end(), {"-j", jobs, "--memory", "64M", "-o", "out" + jobs,
                                   "demo/S35E150.MAP", "sparse/N45W125.MAP", "demo/N05E035.MAP"});
    const pid_t child =
        start_program(bounded, scratch.path, scratch.path / "messages", rlim_t{1024} << 20);
    EXPECT_EQ(status_of(child), 0) << program_fixture::read_file(scratch.path / "messages");
    expect_same_folder(expected, folder_entries(scratch.path / ("out" + jobs)));
  }
#endif
}

}  // namespace
