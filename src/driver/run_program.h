#pragma once
// The program from start to end. Returns the exit status: 0 at the normal end,
// 1 after a run-time error, 128 + signal number after a terminating signal.
#include "platform/calendar_clock.h"
#include "ui/console/console.h"

int run_program(Console& console, const CalendarClock& clock);
// The real program: attaches the terminal (exit status 2 when standard input or
// output is not a terminal) and runs.
int run_program();
