// Reading a target map file line by line, in the order it is written: eight header
// lines, vector blocks up to the end marker line, then the label heading, label
// lines and trailing lines.
#include "gis/target_map_file.h"

#include <charconv>
#include <optional>

namespace {

// Strips spaces only, so a tab stays in the field and makes field_number refuse it.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A numeric field as the templates write it: blanks, an optional minus, digits
// with an optional decimal point; a field too small for its number starts with %.
std::optional<double> field_number(std::string_view field, bool integer) {
  field = trim_blanks(field);
  // One leading % is dropped with the blanks after it, so "%123" reads as 123; a second % fails
  // the digit check below.
  if (!field.empty() && field.front() == '%') field = trim_blanks(field.substr(1));
  // The minus is only stepped over for the check; from_chars below starts at the front of the
  // field and reads the sign itself.
  std::size_t at = field.starts_with('-') ? 1 : 0;
  bool digits = false, point = false;
  for (; at < field.size(); ++at) {
    if (field[at] >= '0' && field[at] <= '9') {
      digits = true;
    } else if (field[at] == '.' && !point && !integer) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses an empty field, "-" and ".", which pass the loop without a single digit.
  if (!digits) return std::nullopt;
  double value = 0;
  // The loop has already settled the shape, because from_chars alone would accept exponents and
  // stop quietly at trailing text; what can still fail here is a number out of range.
  if (std::from_chars(field.data(), field.data() + field.size(), value).ec != std::errc{}) {
    return std::nullopt;
  }
  return value;
}

// The limits span both the signed and the unsigned 16-bit ranges, and checking them before the
// cast keeps the conversion to int32_t defined.
std::optional<int32_t> field_integer(std::string_view field) {
  const std::optional<double> value = field_number(field, true);
  if (!value || *value < -32768 || *value > 65535) return std::nullopt;
  return static_cast<int32_t>(*value);
}

// "NUMBER," with nothing after the comma: lines 1 to 6.
std::optional<double> header_number(std::string_view line) {
  // Only the last comma is cut off, so "12,5," still holds one and is refused by field_number.
  if (!line.ends_with(',')) return std::nullopt;
  return field_number(line.substr(0, line.size() - 1), false);
}

// The text up to the next comma (taken off the line), or none without a comma.
std::optional<std::string_view> take_field(std::string_view& line) {
  // Without a comma the line is left untouched, so further calls give none as well; callers can
  // take several fields and test them together. An empty field is a value, not none.
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view field = line.substr(0, comma);
  line.remove_prefix(comma + 1);
  return field;
}

// text is the part not yet read, and number counts from 1 once a line is taken, so number + 1
// names the line that is missing when the text runs out.
struct LineCursor {
  std::string_view text;
  int number = 0;  // of the line last taken
};

// A last line without a line feed is still returned, and a line feed at the very end adds no empty
// line after it. A blank line in between comes back as an empty view, which is different from
// none.
std::optional<std::string_view> next_line(LineCursor& cursor) {
  if (cursor.text.empty()) return std::nullopt;
  std::size_t end = cursor.text.find('\n');
  std::string_view line = cursor.text.substr(0, end);
  cursor.text.remove_prefix(end == std::string_view::npos ? cursor.text.size() : end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  ++cursor.number;
  return line;
}

// Always returns false, so a reader can record the problem and stop in one return statement.
bool wrong(TargetMapReading& reading, int line, std::string problem) {
  reading.wrong_line = line;
  reading.problem = std::move(problem);
  return false;
}

bool read_header(LineCursor& cursor, TargetMapReading& reading) {
  // Entry n of kWhat and of values both belong to header line n + 1; the two lists must keep the
  // same order, or a number lands in the wrong field or under the wrong message.
  static constexpr std::array<const char*, 6> kWhat = {
      "the cell's top latitude",    "the cell's left longitude",   "the target units per degree",
      "the cell's centre latitude", "the cell's centre longitude", "the map radius"};
  TargetMapHeader& header = reading.content.header;
  std::array<double*, 6> values = {
      &header.top_latitude,    &header.left_longitude,   &header.target_units_per_degree,
      &header.centre_latitude, &header.centre_longitude, &header.radius};
  for (std::size_t index = 0; index < header.lines.size(); ++index) {
    const std::optional<std::string_view> line = next_line(cursor);
    if (!line) return wrong(reading, cursor.number + 1, "the file ends within the header");
    header.lines[index] = *line;
    if (index < values.size()) {
      const std::optional<double> value = header_number(*line);
      if (!value) return wrong(reading, cursor.number, std::string("not ") + kWhat[index]);
      *values[index] = *value;
    }
  }
  if (header.lines[6] != "0,Reservd") return wrong(reading, 7, "not the line \"0,Reservd\"");
  if (!header.lines[7].starts_with('*')) return wrong(reading, 8, "not the file's short name");
  if (header.radius < 5 || header.radius > 50) {
    return wrong(reading, 6, "not a map radius from 5 to 50");
  }
  if (header.target_units_per_degree <= 0) {
    return wrong(reading, 3, "not a positive number of target units per degree");
  }
  return true;
}

// The vector section up to and including the end marker line "   0,  -1".
bool read_vector_section(LineCursor& cursor, TargetMapReading& reading) {
  std::vector<TargetVectorBlock>& blocks = reading.content.blocks;
  // True just after a "0, 0" marker: the next line must then be a vector header and is tested as
  // one before anything else, so a colour of 0 is not mistaken for a marker.
  bool expect_header = false;
  while (const std::optional<std::string_view> line = next_line(cursor)) {
    std::string_view rest = *line;
    const std::optional<std::string_view> first = take_field(rest);
    const std::optional<int32_t> a = first ? field_integer(*first) : std::nullopt;
    if (expect_header) {
      // "vec" must follow the comma directly: "3,vec 12" gives colour 3 and vector number 12.
      const std::optional<int32_t> number =
          rest.starts_with("vec") ? field_integer(rest.substr(3)) : std::nullopt;
      if (!a || !number) return wrong(reading, cursor.number, "not a vector header line");
      blocks.push_back({*a, *number, {}});
      expect_header = false;
      continue;
    }
    // rest must be one whole integer, so a line with a second comma is refused here.
    const std::optional<int32_t> b = a ? field_integer(rest) : std::nullopt;
    if (!b) return wrong(reading, cursor.number, "not a point, block marker or end marker line");
    if (*a == 0 && *b == -1) {
      // A block is checked for points when the next marker closes it, here or at "0, 0". A file
      // with no blocks at all passes.
      if (!blocks.empty() && blocks.back().points.empty()) {
        return wrong(reading, cursor.number, "a vector block without a point line");
      }
      return true;
    }
    if (*a == 0 && *b == 0) {
      if (!blocks.empty() && blocks.back().points.empty()) {
        return wrong(reading, cursor.number, "a vector block without a point line");
      }
      expect_header = true;
    } else if (*a == 0 || blocks.empty()) {
      return wrong(reading, cursor.number, "not a point, block marker or end marker line");
    } else {
      blocks.back().points.push_back({static_cast<int16_t>(*a), static_cast<int16_t>(*b)});
    }
  }
  return wrong(reading, cursor.number + 1, "the file ends before the end marker line");
}

// A label line: latitude, longitude, number, then the text (which may hold commas).
bool read_label_line(std::string_view line, TargetLabelLine& label) {
  const std::optional<std::string_view> latitude = take_field(line);
  const std::optional<std::string_view> longitude = take_field(line);
  const std::optional<std::string_view> number = take_field(line);
  if (!latitude || !longitude || !number) return false;
  const std::optional<double> lat = field_number(*latitude, false);
  const std::optional<double> lon = field_number(*longitude, false);
  const std::optional<int32_t> value = field_integer(*number);
  // label is filled only once every field has passed, so a refused line leaves it unchanged. What
  // is left of the line after three fields becomes the text, even when empty.
  if (!lat || !lon || !value || *value < 0) return false;
  label = {*lat, *lon, *value, std::string(line)};
  return true;
}

// A trailing line: latitude, longitude, then the name, 11 bytes.
bool read_trailing_line(std::string_view line, TargetTrailingLine& trailing) {
  const std::optional<std::string_view> latitude = take_field(line);
  const std::optional<std::string_view> longitude = take_field(line);
  // The length is that of the rest after two fields, so commas inside the name count towards the
  // 11 bytes.
  if (!latitude || !longitude || line.size() != 11) return false;
  const std::optional<double> lat = field_number(*latitude, false);
  const std::optional<double> lon = field_number(*longitude, false);
  if (!lat || !lon) return false;
  trailing = {*lat, *lon, std::string(line)};
  return true;
}

// After the end marker: the label heading (first, if there), label lines while
// the heading was there and no trailing line came yet, then trailing lines.
bool read_label_section(LineCursor& cursor, TargetMapReading& reading) {
  TargetMapContent& content = reading.content;
  // The heading is accepted only on the line right after the end marker; further down it fits
  // neither line form and is reported as wrong.
  const int first_line = cursor.number + 1;
  while (const std::optional<std::string_view> line = next_line(cursor)) {
    if (cursor.number == first_line && *line == "0, DCW Gazetter labels") {
      content.label_heading = true;
      continue;
    }
    TargetLabelLine label;
    // The label form is tried first because a line can fit both: the rest "5,ABCDEFGHI" is 11
    // bytes long but is taken as label number 5. After the first trailing line, labels are no
    // longer tried.
    if (content.label_heading && content.trailing.empty() && read_label_line(*line, label)) {
      content.labels.push_back(std::move(label));
      continue;
    }
    TargetTrailingLine trailing;
    if (!read_trailing_line(*line, trailing)) {
      return wrong(
          reading, cursor.number,
          content.label_heading ? "not a label line or a trailing line" : "not a trailing line");
    }
    content.trailing.push_back(std::move(trailing));
  }
  return true;
}

}  // namespace

// Each section starts where the one before left the cursor, and a failure skips the later ones.
// Content read up to the wrong line stays in the result, so callers must look at wrong_line first.
TargetMapReading read_target_map_text(std::string_view text) {
  TargetMapReading reading;
  LineCursor cursor{text, 0};
  if (read_header(cursor, reading) && read_vector_section(cursor, reading)) {
    read_label_section(cursor, reading);
  }
  return reading;
}
