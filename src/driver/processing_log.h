#pragma once
// The processing log: one line per target map file made from a source map.
#include <cstdint>
#include <string>

#include "format/text_sink.h"
#include "platform/calendar_clock.h"
#include "platform/text_file.h"
#include "ui/console/console.h"

struct ProcessingLog {
  std::string name;  // base name + ".log"
  TextFile file;
  TextSink sink;
};

// Creates the log in the current folder and writes its two head lines.
void open_processing_log(ProcessingLog& log, const std::string& base_name,
                         const std::string& entry_text, const CalendarClock& clock);
void log_cell(ProcessingLog& log, const std::string& target_file_name, int32_t point_total,
              int16_t label_line_count, float top_latitude, float left_longitude);
void close_processing_log(ProcessingLog& log);
// Clears the screen and writes every line of the log file.
void list_processing_log(Console& console, const std::string& log_name);
