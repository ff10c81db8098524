#pragma once
// What the POSIX forms of the platform share about signals: the pipe that a
// caught signal makes readable.

// The read end of the wake-up pipe, or -1 when there is none.
int signal_wake_pipe();
