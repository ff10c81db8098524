/*
 * Writes text to a file while tracking the column reached, on which the zone gaps depend. Pieces
 * and gaps advance the column; line ends set it back to 0.
 */
#include "format/text_sink.h"

namespace {

constexpr int kZoneWidth = 14;

int printable_count(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    // Without the cast, codes from 128 up would be negative where char is signed and go uncounted.
    if (static_cast<unsigned char>(c) >= 32u) ++count;
  }
  return count;
}

}  // namespace

void write_piece(TextSink& sink, std::string_view text) {
  write_bytes(*sink.file, text);
  sink.column += printable_count(text);
}

// The gap is 1 to 14 blanks, never none: column 20 gets 8, column 14 a full 14.
void write_zone_gap(TextSink& sink) {
  static constexpr std::string_view kBlanks = "              ";
  write_piece(sink,
              kBlanks.substr(0, static_cast<std::size_t>(kZoneWidth - sink.column % kZoneWidth)));
}

void end_line(TextSink& sink) {
  write_bytes(*sink.file, "\r\n");
  sink.column = 0;
}

// The column the text reaches is not counted: the line end sets it back to 0.
void write_line(TextSink& sink, std::string_view text) {
  write_bytes(*sink.file, text);
  end_line(sink);
}

void write_lines(TextSink& sink, std::string_view lines) {
  write_bytes(*sink.file, lines);
  sink.column = 0;
}
