#pragma once
// The standard streams at start-up. One form per operating system
// (standard_streams_posix.cpp, standard_streams_windows.cpp).

// Opens the null device on each of standard input, output and error that is
// closed, so that no file the program opens later takes its place (a log
// opened as descriptor 2 would get the error lines).
void open_missing_standard_streams();
// A reader gone from a pipe on the messages' stream no longer ends the
// program (SIGPIPE ignored); the failed write is left unnoticed by the messages.
void ignore_broken_pipes();
