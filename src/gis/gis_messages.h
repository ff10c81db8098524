#pragma once
// The lines the GIS commands print on standard error, in the command line's form.
#include <string_view>

// "dcw2dmf: MESSAGE" and the hint to --help; returns 2, the usage error's status.
int refuse_usage(std::string_view message);

// Why the commands that need GDAL refuse in a build without it.
inline constexpr std::string_view kWithoutGdal = "this build has no GDAL";

// "dcw2dmf: WHY: WHAT is not available", for a command that needs GDAL when
// GDAL cannot be used; returns 2.
int refuse_unavailable(std::string_view why, std::string_view what);

// "dcw2dmf: this build has no GDAL: WHAT is not available"; returns 2.
int refuse_without_gdal(std::string_view what);
