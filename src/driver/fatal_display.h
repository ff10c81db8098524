#pragma once
// The run-time error display, written on whatever screen is showing: the message
// with its module and code location, then "Hit any key to return to system" and
// a key wait.
#include "platform/fatal_error.h"
#include "ui/console/console.h"

inline constexpr const char* kModuleName = "DCW2DMF";

void show_fatal_error(Console& console, const FatalError& error);
