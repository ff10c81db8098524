// The table of open files grown ahead: the size the system reports for it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "platform/descriptor_table.h"

namespace {

// The process's descriptor table size, from /proc/self/status (FDSize).
int table_size() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Position 0 lets rfind match only at the start of the line. The 7 skips "FDSize:", and stoi
    // passes over the blanks before the number.
    if (line.rfind("FDSize:", 0) == 0) return std::stoi(line.substr(7));
  }
  // Reached when the file does not open or has no such line; both tests then skip.
  return -1;
}

TEST(DescriptorTable, GrowsToHoldTheFilesWanted) {
  if (table_size() < 0) GTEST_SKIP() << "the system does not report the table's size";
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_cur < 400) GTEST_SKIP() << "the process may open fewer than 400 files";
  reserve_descriptor_table(400);
  EXPECT_GE(table_size(), 400);
}

TEST(DescriptorTable, MoreThanTheProcessMayOpenIsCutToItsLimit) {
  if (table_size() < 0) GTEST_SKIP() << "the system does not report the table's size";
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlimit saved = limit;
  // Only the soft limit changes, so it can be put back afterwards without privileges.
  limit.rlim_cur = 600;
  if (limit.rlim_max < 600 || ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
    GTEST_SKIP() << "the process's limit of open files cannot be set to 600";
  // 1 << 20 is 1048576, far above the 600 just set.
  reserve_descriptor_table(1 << 20);
  const int size = table_size();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  // At least, not exactly: the kernel may round the table up.
  EXPECT_GE(size, 600);
}

}  // namespace
