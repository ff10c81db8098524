#include "target_map/label_extraction.h"

#include <string>

#include "format/template_plan.h"
#include "grid/cell_transform.h"
#include "platform/signals.h"
#include "target_map/label_lines.h"
#include "ui/preview.h"

namespace {

constexpr int kLabelColour = 15;
constexpr int kTrailingColour = 5;
// Label and trailing records between two looks at the signals: there may be
// many of them, and a signal ends the pass at once.
constexpr int64_t kSignalLookRecords = 4096;

bool place_in_cell(const GridCell& cell, DegreePoint place) {
  return label_in_cell(cell, place.longitude, place.latitude);
}

// One label pass: records read counts as a signed 16-bit number up to L taken
// as signed 16-bit, so it reads the low 16 bits of the count taken unsigned.
struct LabelScan {
  const GridCell& cell;
  SourceMapReader& reader;
  TextSink& sink;
  Console& console;
  int16_t wanted = 0;
  int16_t records_read = 0;
  int16_t label_lines = 0;
  int64_t read_offset = 0;
  std::string line{};
};

void write_label(LabelScan& scan, const LabelRecord& record, DegreePoint place) {
  format_label_line(scan.line, template_plan(kLabelTemplate), record, place);
  write_line(scan.sink, scan.line);
  scan.label_lines = plus_one(scan.label_lines);
  const ScreenPoint point = label_screen_point(scan.cell, place.longitude, place.latitude);
  preview_dot(scan.console, point, kLabelColour);
  preview_label_text(scan.console, point, label_text(record));
}

}  // namespace

int16_t extract_labels(const GridCell& cell, SourceMapReader& reader, TextSink& sink,
                       uint16_t label_count, Console& console) {
  LabelScan scan{cell, reader, sink, console};
  scan.wanted = static_cast<int16_t>(label_count);
  if (scan.wanted != 0) write_line(sink, kLabelHeading);
  scan.read_offset = next_offset(reader);
  LabelRecord record;
  while (scan.records_read != scan.wanted) {
    if (scan.records_read % kSignalLookRecords == 0) throw_if_signalled();
    // A count that claims records the file does not hold converts those it holds.
    if (scan.read_offset >= reader.file_size) {
      mark_read_to_end(reader);
      break;
    }
    read_at(reader, scan.read_offset, kLabelRecordSize, record.data());
    scan.read_offset += kLabelRecordSize;
    scan.records_read = plus_one(scan.records_read);
    const DegreePoint place = place_of(record);
    if (place_in_cell(cell, place)) write_label(scan, record, place);
  }
  return scan.label_lines;
}

void extract_trailing(const GridCell& cell, SourceMapReader& reader, TextSink& sink,
                      Console& console) {
  int64_t read_offset = next_offset(reader);
  LabelRecord record;
  std::string line;
  for (int64_t records = 0; !at_end(reader); ++records) {
    if (records % kSignalLookRecords == 0) throw_if_signalled();
    read_at(reader, read_offset, kLabelRecordSize, record.data());
    read_offset += kLabelRecordSize;
    const DegreePoint place = place_of(record);
    if (!place_in_cell(cell, place)) continue;
    format_trailing_line(line, template_plan(kTrailingTemplate), record, place);
    write_line(sink, line);
    preview_dot(console, label_screen_point(cell, place.longitude, place.latitude),
                kTrailingColour);
  }
}
