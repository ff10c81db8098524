#pragma once
// Signals while the terminal is ours. SIGINT, SIGTERM and SIGHUP are remembered
// and turned into Interrupted at the next key wait, or by a long pass that looks
// at them (throw_if_signalled); SIGWINCH asks for a full redraw; a stop from job
// control (SIGTSTP) puts the terminal back and stops the program, and when it is
// continued (SIGCONT) the terminal is taken up and drawn anew; a crash signal
// puts the terminal back and then takes its default action. Every caught signal
// also wakes the key wait (wait_terminal_input of terminal_io.h). One form per
// operating system (signals_posix.cpp).
#include <string_view>

// Thrown where a terminating signal (or Ctrl+C) is taken: at a key wait, and in
// the middle of a long pass.
struct Interrupted {
  int signal_number;
};

// Installs the handlers; restore is the bytes that leave our screen settings, the
// terminal mode put back is the one save_terminal_mode remembered.
void install_terminal_signals(std::string_view restore);
// Replaces the bytes written on restore (at most 255 of them).
void set_terminal_restore_bytes(std::string_view restore);
// The signal number of the first terminating signal caught so far, or 0.
int terminating_signal();
// The numbers the program ends with when the terminal hangs up and when Ctrl+C
// is typed, as if those signals had come.
int hang_up_signal();
int interrupt_signal();
// Throws Interrupted when a terminating signal has been caught; cheap enough
// for a pass to call every few thousand records.
inline void throw_if_signalled() {
  if (const int number = terminating_signal(); number != 0) throw Interrupted{number};
}
// True once after every SIGWINCH.
bool take_resize();
// Stops the program as a stop from job control does (Ctrl+Z); returns once it is
// continued. Does nothing where the program cannot be stopped.
void stop_program();
// True once after the program was continued from a stop: the terminal must be
// put in our mode again and the screen drawn anew.
bool take_continued();
// Empties the wake-up pipe.
void drain_signal_pipe();
// Puts the terminal back (bytes, then the saved mode) with async-signal-safe
// calls only; does nothing when it is not ours any more.
void restore_terminal_now();
// Restores the terminal, puts the earlier handlers back and closes the pipe.
void remove_terminal_signals();

// Signals while the program does not hold the terminal (the batch conversion):
// SIGINT, SIGTERM and SIGHUP (on Windows the console's control events: Ctrl+C,
// Ctrl+Break, closing the window, logging off, shutting down) are only
// remembered, as a number that the jobs poll between cells. One form per
// operating system (stop_signals_posix.cpp, stop_signals_windows.cpp).
void install_stop_signals();
// The number of the first of them caught since the install, or 0; on Windows the
// number of the POSIX signal of the same sense (interrupt_signal, hang_up_signal
// or SIGTERM's).
int stop_signal_caught();
// Puts the earlier handlers back.
void remove_stop_signals();
