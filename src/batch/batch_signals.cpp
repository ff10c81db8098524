/*
 * Turns the first terminating signal into a number that jobs can poll. Installing clears the
 * number and saves the handlers in place, and removing puts the saved ones back, so it needs an
 * install before it.
 */
#include "batch/batch_signals.h"

#include <signal.h>

#include <array>
#include <atomic>

namespace {

constexpr std::array<int, 3> kCaught = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_caught{0};  // read by every job: lock-free, so safe in a handler
static_assert(std::atomic<int>::is_always_lock_free);
std::array<struct sigaction, kCaught.size()> g_earlier{};

void remember_signal(int signal_number) {
  // The exchange succeeds only from 0: SIGTERM after SIGINT leaves SIGINT's number.
  int none = 0;
  g_caught.compare_exchange_strong(none, signal_number);
}

}  // namespace

void install_batch_signals() {
  g_caught = 0;
  struct sigaction action {};
  action.sa_handler = remember_signal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kCaught.size(); ++i) sigaction(kCaught[i], &action, &g_earlier[i]);
}

int batch_signal_caught() {
  return g_caught.load();
}

void remove_batch_signals() {
  for (std::size_t i = 0; i < kCaught.size(); ++i) sigaction(kCaught[i], &g_earlier[i], nullptr);
}
