#pragma once
// A text file as an output destination: pieces joined on a line, zone gaps to the
// next multiple of 14 columns, and CR LF line ends. The column counts the
// characters with codes 32 and above since the last line end. Files have no width.
#include <string_view>

#include "platform/text_file.h"

struct TextSink {
  TextFile* file = nullptr;
  int column = 0;
};

void write_piece(TextSink& sink, std::string_view text);
void write_zone_gap(TextSink& sink);
void end_line(TextSink& sink);
// write_piece followed by end_line: one whole line.
void write_line(TextSink& sink, std::string_view text);
// Whole lines at once, each already ended with CR LF: the column is 0 after them.
void write_lines(TextSink& sink, std::string_view lines);
