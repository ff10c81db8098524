#pragma once
// What the POSIX forms of the platform share about signals: the pipe that a
// caught signal makes readable, and the writes to the terminal that a stop
// must not cut into.

// The read end of the wake-up pipe, or -1 when there is none.
int signal_wake_pipe();
// Around every write of bytes to the terminal: a stop that comes meanwhile takes
// effect at its end.
void begin_terminal_write();
void end_terminal_write();
