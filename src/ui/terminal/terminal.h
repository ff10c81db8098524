#pragma once
// The terminal front end: shows the console model in an xterm-compatible terminal
// (raw mode, alternate screen, ANSI colours, code page 437 glyphs in UTF-8, only
// changed cells sent; the canvas through sixel or the kitty graphics protocol
// where the terminal has them, else as characters) and reads its keys.
#include <string>

#include "ui/console/console.h"

struct TerminalState;  // the front end's own data

// The terminal is the console's front end (ui/console/front_end.h): attached as
// the console's front_end, it is what the console's key wait presents and reads.
struct ConsoleFrontEnd {
  TerminalState* state = nullptr;
};
using Terminal = ConsoleFrontEnd;

// Opens the terminal on standard input and output. Returns false (and writes
// nothing to the terminal) when either is not a terminal.
bool terminal_open(Terminal& terminal);
// Shows the console's current screen, sending only what changed since last time.
void terminal_present(Terminal& terminal, const Console& console);
// True when a key (or Ctrl+C) typed ahead is there to read; takes in what the
// terminal has sent, without waiting.
bool terminal_key_waiting(Terminal& terminal);
// Waits for one key and returns it in the console's key form. Throws Interrupted
// when a terminating signal arrives.
std::string terminal_read_key(Terminal& terminal, const Console& console);
// Restores the terminal (cooked mode, cursor shown, main screen back).
void terminal_close(Terminal& terminal);
