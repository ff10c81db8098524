#include "target_map/label_extraction.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "format/number_template.h"
#include "grid/cell_transform.h"
#include "platform/signals.h"
#include "source_map/decode.h"
#include "ui/preview.h"

namespace {

constexpr int32_t kRecordSize = 44;
constexpr size_t kLabelTextSize = 32;
constexpr size_t kTrailingNameSize = 11;
constexpr int kLabelColour = 15;
constexpr int kTrailingColour = 5;
// Label and trailing records between two looks at the signals: there may be
// many of them, and a signal ends the pass at once.
constexpr int64_t kSignalLookRecords = 4096;

constexpr std::string_view kLabelHeading = "0, DCW Gazetter labels";
constexpr std::string_view kLabelTemplate = "###.####_,####.####_,####_,&";
constexpr std::string_view kTrailingTemplate = "###.####_,####.####_,&";

using Record = std::array<uint8_t, kRecordSize>;

struct DegreePoint {
  float longitude = 0;  // degrees West
  float latitude = 0;   // degrees North
};

DegreePoint place_of(const Record& record) {
  return DegreePoint{raw_to_longitude(decode_be32(record.data() + 2)),
                     raw_to_latitude(decode_be32(record.data() + 6))};
}

bool place_in_cell(const GridCell& cell, DegreePoint place) {
  return label_in_cell(cell, place.longitude, place.latitude);
}

// The stored text up to its first zero byte; all 32 bytes when there is none.
std::string_view label_text(const Record& record) {
  const char* text = reinterpret_cast<const char*>(record.data() + 12);
  const void* zero = std::memchr(text, 0, kLabelTextSize);
  const size_t length =
      zero == nullptr ? kLabelTextSize : static_cast<size_t>(static_cast<const char*>(zero) - text);
  return std::string_view(text, length);
}

int16_t plus_one(int16_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(value) + 1u));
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

// Past the end of the file every label record is all zeros, at 90 degrees North
// and 180 degrees West. Where that lies outside the cell they change nothing, so
// all but the last are passed at once; the last is read as usual and leaves the
// reader as a record-by-record pass would.
void pass_zero_labels(LabelScan& scan) {
  if (place_in_cell(scan.cell, place_of(Record{}))) return;
  const uint16_t left = static_cast<uint16_t>(static_cast<uint16_t>(scan.wanted) -
                                              static_cast<uint16_t>(scan.records_read));
  if (left < 2) return;
  scan.read_offset += int64_t{kRecordSize} * (left - 1);
  scan.records_read = static_cast<int16_t>(static_cast<uint16_t>(scan.wanted) - 1u);
}

void write_label(LabelScan& scan, const Record& record, DegreePoint place) {
  const float value = static_cast<float>(decode_be16(record[10], record[11]));
  const std::string_view text = label_text(record);
  const std::array<Item, 4> items{item_single(place.latitude), item_single(place.longitude),
                                  item_single(value), item_text(text)};
  scan.line.clear();
  append_template(scan.line, kLabelTemplate, items);
  write_line(scan.sink, scan.line);
  scan.label_lines = plus_one(scan.label_lines);
  const ScreenPoint point = label_screen_point(scan.cell, place.longitude, place.latitude);
  preview_dot(scan.console, point, kLabelColour);
  preview_label_text(scan.console, point, text);
}

}  // namespace

int16_t extract_labels(const GridCell& cell, SourceMapReader& reader, TextSink& sink,
                       uint16_t label_count, Console& console) {
  LabelScan scan{cell, reader, sink, console};
  scan.wanted = static_cast<int16_t>(label_count);
  if (scan.wanted != 0) write_line(sink, kLabelHeading);
  scan.read_offset = next_offset(reader);
  Record record;
  while (scan.records_read != scan.wanted) {
    if (scan.records_read % kSignalLookRecords == 0) throw_if_signalled();
    if (scan.read_offset >= reader.file_size) pass_zero_labels(scan);
    read_at(reader, scan.read_offset, kRecordSize, record.data());
    scan.read_offset += kRecordSize;
    scan.records_read = plus_one(scan.records_read);
    const DegreePoint place = place_of(record);
    if (place_in_cell(cell, place)) write_label(scan, record, place);
  }
  return scan.label_lines;
}

void extract_trailing(const GridCell& cell, SourceMapReader& reader, TextSink& sink,
                      Console& console) {
  int64_t read_offset = next_offset(reader);
  Record record;
  std::string line;
  for (int64_t records = 0; !at_end(reader); ++records) {
    if (records % kSignalLookRecords == 0) throw_if_signalled();
    read_at(reader, read_offset, kRecordSize, record.data());
    read_offset += kRecordSize;
    const DegreePoint place = place_of(record);
    if (!place_in_cell(cell, place)) continue;
    const std::string_view name(reinterpret_cast<const char*>(record.data() + 10),
                                kTrailingNameSize);
    const std::array<Item, 3> items{item_single(place.latitude), item_single(place.longitude),
                                    item_text(name)};
    line.clear();
    append_template(line, kTrailingTemplate, items);
    write_line(sink, line);
    preview_dot(console, label_screen_point(cell, place.longitude, place.latitude),
                kTrailingColour);
  }
}
