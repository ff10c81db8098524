#pragma once
// What the POSIX forms of the platform share about the terminal: the descriptor
// its bytes go out through (standard output, or the device of use_terminal_device).

int terminal_output_descriptor();
