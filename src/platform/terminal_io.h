#pragma once
// Standard input and output as the program's terminal: its mode, and the bytes
// that go out and come in. One form per operating system (terminal_io_posix.cpp).
#include <cstddef>
#include <string_view>

// The program's terminal is standard input and output, unless a terminal device
// is named here before the terminal is opened: fd is then both (the pseudo-
// terminal through which the benchmark and the tests drive the terminal front
// end); a negative fd names standard input and output again. The operations below
// and the other forms of the platform that reach the terminal use the one named.
void use_terminal_device(int fd);

// True when the terminal's input and output (standard input and output, or the
// device named) are both terminals.
bool terminal_io_is_terminal();
// True when standard error is a terminal that takes the line a program redraws
// there (carriage return, then the line, then the escape that clears to the
// line's end): the batch draws its progress line then. On Windows the console is
// switched to take those escapes, and standard error gets a buffer (whoever
// writes there flushes it after every line); a console that refuses counts as
// none.
bool standard_error_is_terminal();
// Remembers the terminal's mode, for restore_terminal_mode. False when it cannot
// be read.
bool save_terminal_mode();
// Switches the terminal to raw input and output: bytes as typed, no echo, no
// signals from keys. False when the terminal refuses.
bool enter_raw_mode();
// Puts the remembered mode back; safe inside a signal handler.
void restore_terminal_mode();

// Writes every byte to standard output, waiting while it is full; stops quietly
// when the terminal is gone.
void write_terminal_bytes(std::string_view bytes);
// Reads what is there on standard input, at most size bytes: the count read, 0
// when the read was interrupted or nothing was there, -1 when the terminal is gone.
long read_terminal_bytes(char* bytes, size_t size);

// What ended a wait for input; nothing set means the time ran out.
struct TerminalWait {
  bool failed = false;       // the wait itself failed
  bool interrupted = false;  // a signal interrupted the wait
  bool input = false;        // standard input is readable (or hung up)
  bool signalled = false;    // a signal caught by signals.h woke the wait
};

// Waits up to timeout_ms milliseconds (-1: without limit) for input, and when
// with_signals also for a signal caught by the handlers of signals.h.
TerminalWait wait_terminal_input(int timeout_ms, bool with_signals);
