// The front end of the test programs that link no terminal. Their consoles are
// headless (no front end attached), so the key wait never comes here; if it did,
// there is nothing to show and no key to read.
#include "ui/console/front_end.h"

void front_end_present(ConsoleFrontEnd&, const Console&) {}

bool front_end_key_waiting(ConsoleFrontEnd&) {
  return false;
}

std::string front_end_read_key(ConsoleFrontEnd&, const Console&) {
  throw NoKeyAvailable();
}
