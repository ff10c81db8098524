#pragma once
// A pseudo-terminal that stands for the user's terminal in tests: the program's
// side is named to the platform as the terminal device; a thread on the other
// side keeps everything written to it and answers, in order, each text it waits
// for once that text has been written. An answer whose text never comes is sent
// after a bound, so that no wait of the program can hang.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/terminal_io.h"

namespace pseudo_terminal {

struct Answer {
  std::string after;  // sent once this has been written since the last answer
  std::string bytes;
};

class PseudoTerminal {
 public:
  PseudoTerminal(int rows, int columns, std::vector<Answer> answers)
      : answers_(std::move(answers)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
    use_terminal_device(slave_);
    reader_ = std::thread([this] { read_all(); });
  }
  ~PseudoTerminal() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    use_terminal_device(-1);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return slave_ >= 0; }

  // Types bytes and waits (at most two seconds) until the program's side can
  // read them all: they are typed ahead of its next wait.
  void type_ahead(const std::string& bytes) {
    write_master(bytes);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int waiting = 0;
    while (std::chrono::steady_clock::now() < deadline &&
           (ioctl(slave_, FIONREAD, &waiting) != 0 || waiting < static_cast<int>(bytes.size()))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }

  // The output once nothing more has come for 20 milliseconds (waiting two
  // seconds at most): all that was written before.
  std::string settled_output() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::string seen = output();
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::string now = output();
      if (now.size() == seen.size() || std::chrono::steady_clock::now() > deadline) return now;
      seen = std::move(now);
    }
  }

 private:
  void write_master(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t written = write(master_, bytes.data() + done, bytes.size() - done);
      if (written <= 0) return;
      done += static_cast<size_t>(written);
    }
  }

  void read_all() {
    size_t next = 0, searched = 0;
    auto since = std::chrono::steady_clock::now();
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 5) > 0) {
        char bytes[65536];
        ssize_t count = read(master_, bytes, sizeof bytes);
        if (count > 0) {
          std::lock_guard<std::mutex> lock(mutex_);
          output_.append(bytes, static_cast<size_t>(count));
        }
      }
      if (next >= answers_.size()) continue;
      size_t found;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        found = output_.find(answers_[next].after, searched);
        if (found != std::string::npos) searched = found + answers_[next].after.size();
      }
      if (found == std::string::npos &&
          std::chrono::steady_clock::now() - since < std::chrono::seconds(5)) {
        continue;
      }
      write_master(answers_[next++].bytes);
      since = std::chrono::steady_clock::now();
    }
  }

  int master_ = -1, slave_ = -1;
  std::vector<Answer> answers_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

// DCW_PREVIEW set to a value while it lives (read by the terminal front end when
// it opens), unset again after.
struct PreviewSetting {
  explicit PreviewSetting(const char* value) { setenv("DCW_PREVIEW", value, 1); }
  ~PreviewSetting() { unsetenv("DCW_PREVIEW"); }
  PreviewSetting(const PreviewSetting&) = delete;
  PreviewSetting& operator=(const PreviewSetting&) = delete;
};

}  // namespace pseudo_terminal
