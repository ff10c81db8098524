#pragma once
// The one place where the console reaches whatever shows it to the user. The
// console holds a ConsoleFrontEnd only by pointer and never looks inside; the
// front end that is linked into the program (the terminal, ui/terminal) defines
// the record and these two operations, and main attaches it to the console.
#include <string>

#include "ui/console/console.h"

// Shows the console's current screen.
void front_end_present(ConsoleFrontEnd& front_end, const Console& console);
// Waits for one key and returns it in the console's key form. Throws Interrupted
// when a terminating signal arrives.
std::string front_end_read_key(ConsoleFrontEnd& front_end, const Console& console);
