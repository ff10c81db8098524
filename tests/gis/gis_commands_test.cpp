// The GIS commands' usage errors: one line and the hint, status 2.
#include <gtest/gtest.h>

#include "gis/gis_commands.h"

namespace {

// The whole of stderr is compared, so an additional or reworded line fails the test as well.
TEST(GisCommands, NoOperandIsAUsageError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_export_command({}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dcw2dmf: export: no target map file or folder given\n"
            "Try 'dcw2dmf --help' for more information.\n");
}

#if !DCW_HAVE_GDAL
// Compiled only when DCW_HAVE_GDAL is 0 or undefined. The test creates no roads.shp, so the
// refusal cannot depend on the file's contents.
TEST(GisCommands, ABuildWithoutGdalRefusesImport) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_import_command({"roads.shp"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dcw2dmf: this build has no GDAL: import is not available\n");
}
#endif

}  // namespace
