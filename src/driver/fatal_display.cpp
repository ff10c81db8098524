/*
 * Starts a fresh line below whatever was being written, joins the error's text, module name and
 * location on it, then waits for a key.
 */
#include "driver/fatal_display.h"

void show_fatal_error(Console& console, const FatalError& error) {
  console_line_break(console);
  console_write(console, error.what());
  console_write(console, " in ");
  console_write(console, "module ");
  console_write(console, kModuleName);
  console_write(console, " at address ");
  console_write(console, error.location);
  console_line_break(console);
  console_line_break(console);
  console_write(console, "Hit any key to return to system");
  poll_key(console);
}
