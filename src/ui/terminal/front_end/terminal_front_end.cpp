// The terminal as the console's front end: what the console's key wait calls.
#include "ui/console/front_end.h"
#include "ui/terminal/terminal.h"

void front_end_present(ConsoleFrontEnd& front_end, const Console& console) {
  terminal_present(front_end, console);
}

bool front_end_key_waiting(ConsoleFrontEnd& front_end) {
  return terminal_key_waiting(front_end);
}

std::string front_end_read_key(ConsoleFrontEnd& front_end, const Console& console) {
  return terminal_read_key(front_end, console);
}
