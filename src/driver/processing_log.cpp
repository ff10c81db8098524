/*
 * Writes the log of a conversion and later shows it on the console. Opening sets up the file, its
 * sink and the head lines; each log_cell call then adds one line, and both flush before returning.
 * Listing does not use the ProcessingLog at all: it reads the closed file by name and splits its
 * bytes with log_file_lines.
 */
#include "driver/processing_log.h"

#include <array>
#include <utility>

#include "format/number_template.h"

namespace {

constexpr std::string_view kHeadLiteral = "Processing log for ";
constexpr std::string_view kColumnHeading = "File         pts    labs  lat        long";
constexpr std::string_view kCellTemplate = "& ##### ##### ###.###  ####.###";
constexpr char kEndOfText = 26;

// Asked only between lines, so a byte 26 in the middle of a line does not end the log but stays in
// that line's text.
bool at_log_end(std::string_view bytes, size_t at) {
  return at >= bytes.size() || bytes[at] == kEndOfText;
}

}  // namespace

void open_processing_log(ProcessingLog& log, const std::string& base_name,
                         const std::string& entry_text, const CalendarClock& clock,
                         Writing writing) {
  log.name = base_name + ".log";
  log.file = create_text_file(log.name, writing);
  // The sink keeps the address of log.file, so the file has to be created in place first and the
  // log must not move afterwards.
  log.sink = TextSink{&log.file, 0};
  const ClockReading now = read_clock(clock);
  write_piece(log.sink, kHeadLiteral);
  write_piece(log.sink, entry_text);
  write_zone_gap(log.sink);
  write_piece(log.sink, now.date);
  write_zone_gap(log.sink);
  write_piece(log.sink, now.time);
  end_line(log.sink);
  write_line(log.sink, kColumnHeading);
  flush_text_file(log.file);
}

void log_cell(ProcessingLog& log, const std::string& target_file_name, int32_t point_total,
              int16_t label_line_count, float top_latitude, float left_longitude) {
  // The order must match the template's five fields: the name for &, the two counts for the #####
  // fields, then latitude and longitude.
  const std::array<Item, 5> items{item_text(target_file_name), item_int32(point_total),
                                  item_int16(label_line_count), item_single(top_latitude),
                                  item_single(left_longitude)};
  std::string line;
  append_template(line, kCellTemplate, items);
  write_line(log.sink, line);
  flush_text_file(log.file);
}

void close_processing_log(ProcessingLog& log) {
  close_text_file(log.file);
}

std::vector<std::string> log_file_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  // The test comes after the line, so empty input still gives one empty line. "ab", CR, LF, byte
  // 26 gives just "ab": the index stops on byte 26 and the loop ends.
  do {
    std::string line;
    for (; at < bytes.size() && bytes[at] != '\r'; ++at) {
      if (bytes[at] != '\0') line += bytes[at];
    }
    if (at < bytes.size()) ++at;  // the carriage return
    // Only a line feed directly after the carriage return is skipped; the loop above copies others
    // as text.
    if (at < bytes.size() && bytes[at] == '\n') ++at;
    lines.push_back(std::move(line));
  } while (!at_log_end(bytes, at));
  return lines;
}

void list_processing_log(Console& console, const std::string& log_name) {
  console_clear(console);
  const std::string bytes = read_file_bytes(log_name);
  for (const std::string& line : log_file_lines(bytes)) console_write_line(console, line);
}
