#include <gtest/gtest.h>

#include "batch/batch_options.h"

TEST(BatchOptions, Placeholder) {
  EXPECT_EQ(parse_command_line({"--version"}, 4).action, CommandAction::version);
}
