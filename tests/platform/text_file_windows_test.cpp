// The Windows form of the text file writer: a name that is a device (CON, NUL,
// COM1, in any letter case, with or without an extension) is refused at once,
// never written to.
#include <gtest/gtest.h>

#include <string>

#include "platform/fatal_error.h"
#include "platform/temp_folder.h"
#include "platform/text_file.h"

namespace {

TEST(TextFileWindows, ADeviceNameIsRefusedAtOnce) {
  TempFolder folder;
  for (const char* device : {"CON", "nul", "NUL.log", "COM1"}) {
    EXPECT_EQ(fatal_message_of([&] { create_text_file(folder.file(device)); }),
              kPathFileAccessError)
        << device;
  }
}

}  // namespace
