#pragma once
// dcw2dmf info [-r NM] [--json] TILE...: what each tile's header holds, what is
// odd about it, and with a radius its grid, on standard output.
#include <cstdio>
#include <string>
#include <vector>

struct InfoStreams {
  std::FILE* out = stdout;
  std::FILE* messages = stderr;
};

// The arguments after "info". Returns the exit status: 0, 1 when a tile cannot
// be read (each named on the messages stream, the others still shown), 2 for a
// usage error.
int run_info_command(const std::vector<std::string>& arguments, const InfoStreams& streams);
