// The SIGBUS handler of the mapped source map reads. All that it touches lives
// in static storage: lock-free atomics, set before a mapping is read. Readers of
// several threads (the batch's jobs) take and give back their slots under one
// lock, which the handler never takes.
#include "platform/mapped_read_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace {

// More than the readers usually open at one time: one in the interactive program,
// one a job in the batch. A reader that finds no free slot reads through its
// buffer instead of the mapping.
constexpr int kSlots = 64;
// Faults in a row on a page that the file holds before it counts as failing.
constexpr int kRetries = 4;

struct GuardedMapping {
  std::atomic<uintptr_t> start{0};  // 0: the slot is free
  std::atomic<uintptr_t> end{0};
  std::atomic<int> fd{-1};
  std::atomic<int64_t> file_offset{0};
  std::atomic<bool> patched{false};
  std::atomic<bool> failed{false};
  std::atomic<uintptr_t> retried_page{0};  // the page of the last fault the file holds
  std::atomic<int> retries{0};             // faults in a row on it
};

static_assert(std::atomic<uintptr_t>::is_always_lock_free);
static_assert(std::atomic<int64_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::array<GuardedMapping, kSlots> g_mappings;
std::mutex g_slots_lock;  // taking and giving back slots, installing the handler
std::atomic<uintptr_t> g_page_size{0};
struct sigaction g_previous {};

GuardedMapping* slot_of(uintptr_t start) {
  for (GuardedMapping& mapping : g_mappings) {
    if (mapping.start.load() == start) return &mapping;
  }
  return nullptr;
}

GuardedMapping* mapping_holding(uintptr_t address) {
  for (GuardedMapping& mapping : g_mappings) {
    const uintptr_t start = mapping.start.load();
    if (start != 0 && address >= start && address < mapping.end.load()) return &mapping;
  }
  return nullptr;
}

// Whether the file still holds the page that starts at page (a failing read of
// the device) rather than ending before it (the file shrank).
bool file_holds_page(const GuardedMapping& mapping, uintptr_t page) {
  struct stat status {};
  if (::fstat(mapping.fd.load(), &status) != 0) return true;
  const int64_t offset =
      mapping.file_offset.load() + static_cast<int64_t>(page - mapping.start.load());
  return offset < static_cast<int64_t>(status.st_size);
}

// Puts a page of zeros in place of the mapped page.
bool patch_page(uintptr_t page) {
  void* const at = reinterpret_cast<void*>(page);
  return ::mmap(at, g_page_size.load(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                0) == at;
}

// A fault on a page that the file holds: the file grew back over it since the
// fault (a copy over the tile writing it anew), and the read done again finds the
// bytes; or the device fails to read the page, and the faults on it go on. After
// a few faults in a row on the one page it is taken as failing.
bool read_keeps_failing(GuardedMapping& mapping, uintptr_t page) {
  if (mapping.retried_page.exchange(page) != page) {
    mapping.retries.store(1);
    return false;
  }
  return mapping.retries.fetch_add(1) + 1 >= kRetries;
}

void on_bus_fault(int number, siginfo_t* info, void*) {
  const bool from_a_fault = info->si_code > 0;  // not sent by kill or raise
  const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  GuardedMapping* const mapping = from_a_fault ? mapping_holding(address) : nullptr;
  if (mapping != nullptr) {
    const uintptr_t page = address / g_page_size.load() * g_page_size.load();
    const bool past_the_end = !file_holds_page(*mapping, page);
    if (!past_the_end && !read_keeps_failing(*mapping, page)) return;  // read again
    if (patch_page(page)) {
      (past_the_end ? mapping->patched : mapping->failed).store(true);
      return;  // the read is done again, on the zeros
    }
  }
  // Not ours: the handler before takes over. A fault comes again when the read is
  // done again; a sent signal is raised again, to arrive when this one returns.
  ::sigaction(number, &g_previous, nullptr);
  if (!from_a_fault) ::raise(number);
}

bool handler_in_place() {
  struct sigaction current {};
  ::sigaction(SIGBUS, nullptr, &current);
  return (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == on_bus_fault;
}

// Installs the handler over whatever handles SIGBUS now, which it hands foreign
// faults to; again after someone else installed theirs over it.
void install_handler() {
  if (g_page_size.load() == 0) g_page_size.store(static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)));
  if (handler_in_place()) return;
  struct sigaction action {};
  action.sa_sigaction = on_bus_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &g_previous);
}

}  // namespace

bool guard_mapping(const void* start, int64_t length, int fd, int64_t file_offset) {
  const std::lock_guard<std::mutex> lock(g_slots_lock);
  install_handler();
  GuardedMapping* const mapping = slot_of(0);
  if (mapping == nullptr) return false;
  const auto at = reinterpret_cast<uintptr_t>(start);
  mapping->fd.store(fd);
  mapping->file_offset.store(file_offset);
  mapping->patched.store(false);
  mapping->failed.store(false);
  mapping->retried_page.store(0);
  mapping->end.store(at + static_cast<uintptr_t>(length));
  mapping->start.store(at);
  return true;
}

void unguard_mapping(const void* start) {
  if (start == nullptr) return;
  const std::lock_guard<std::mutex> lock(g_slots_lock);
  GuardedMapping* const mapping = slot_of(reinterpret_cast<uintptr_t>(start));
  if (mapping != nullptr) mapping->start.store(0);
}

bool take_mapping_patched(const void* start) {
  if (start == nullptr) return false;
  GuardedMapping* const mapping = slot_of(reinterpret_cast<uintptr_t>(start));
  return mapping != nullptr && mapping->patched.exchange(false);
}

bool mapped_read_failed(const void* start) {
  if (start == nullptr) return false;
  const GuardedMapping* const mapping = slot_of(reinterpret_cast<uintptr_t>(start));
  return mapping != nullptr && mapping->failed.load();
}
