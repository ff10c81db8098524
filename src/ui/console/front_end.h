#pragma once
// The one place where the console reaches whatever shows it to the user. The
// console holds a ConsoleFrontEnd only by pointer and never looks inside; the
// front end that is linked into the program (the terminal, ui/terminal) defines
// the record and these operations, and main attaches it to the console.
#include <string>

#include "ui/console/console.h"

// Shows the console's current screen.
void front_end_present(ConsoleFrontEnd& front_end, const Console& console);
// True when a key typed ahead is already there, so that front_end_read_key
// returns without waiting; takes in what input is pending, without waiting.
bool front_end_key_waiting(ConsoleFrontEnd& front_end);
// Waits for one key and returns it in the console's key form. Throws Interrupted
// when a terminating signal arrives.
std::string front_end_read_key(ConsoleFrontEnd& front_end, const Console& console);
