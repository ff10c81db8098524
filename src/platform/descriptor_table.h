#pragma once
// The process's table of open files made large enough at once, before the
// jobs of a batch start. Linux grows the table of a process whose threads share
// it only once every processor has passed a quiet point (a wait of 10 to 30 ms
// on the machines measured), and every thread that opens a file meanwhile
// waits too; grown while the process has one thread, it costs nothing. One
// form per operating system (descriptor_table_posix.cpp,
// descriptor_table_windows.cpp).

// Room for at least this many open files, or as many as the process may open
// if that is fewer. A hint: nothing else changes, and a refusal is ignored.
void reserve_descriptor_table(int descriptors);
