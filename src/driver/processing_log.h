#pragma once
// The processing log: one line per target map file made from a source map.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/text_sink.h"
#include "platform/calendar_clock.h"
#include "platform/text_file.h"
#include "ui/console/console.h"

// Stays where it is made: its sink points at its own file.
struct ProcessingLog {
  std::string name;  // base name + ".log"
  TextFile file;
  TextSink sink;

  ProcessingLog() = default;
  ProcessingLog(const ProcessingLog&) = delete;
  ProcessingLog& operator=(const ProcessingLog&) = delete;
};

// The head lines and every cell line reach the file system as they are written
// (one write each), so that a run that ends early, by a run-time error, by a
// disk that fills up with later target map files, or killed, leaves them on disk.

// Creates the log (base_name + ".log") and writes its two head lines.
void open_processing_log(ProcessingLog& log, const std::string& base_name,
                         const std::string& entry_text, const CalendarClock& clock,
                         Writing writing = Writing::in_place);
void log_cell(ProcessingLog& log, const std::string& target_file_name, int32_t point_total,
              int16_t label_line_count, float top_latitude, float left_longitude);
void close_processing_log(ProcessingLog& log);
// Clears the screen and writes every line of the log file.
void list_processing_log(Console& console, const std::string& log_name);
// The lines of a log file's bytes as the listing reads them: a line ends at CR LF
// or a lone CR, zero bytes are dropped, a lone LF stays in the line; the end
// (no byte left, or byte 26 next) is tested after each line.
std::vector<std::string> log_file_lines(std::string_view bytes);
