#pragma once
// The feature screen's abbreviation of a feature code (RD 10, PP 12, P/O 0, RR 6,
// ST 3, TO 7), for programs that cannot link the screen itself (the OGR plugin);
// a test keeps it equal to the screen's rows.
#include <string_view>

// "" for a code that no row of the screen has.
std::string_view feature_abbreviation(int feature_code);
