/*
 * Decodes the big-endian fields of the 44-byte records and formats their lines; callers pass the
 * place from place_of back to a formatter, so one decoding also serves the cell test and screen
 * point.
 */
#include "target_map/label_lines.h"

#include <cstring>

#include "format/number_template.h"
#include "source_map/decode.h"

namespace {

constexpr size_t kLabelTextSize = 32;
constexpr size_t kTrailingNameSize = 11;

}  // namespace

DegreePoint place_of(const LabelRecord& record) {
  return DegreePoint{raw_to_longitude(decode_be32(record.data() + 2)),
                     raw_to_latitude(decode_be32(record.data() + 6))};
}

// The view points into the record, so it must be used before the record is overwritten by the next
// read.
std::string_view label_text(const LabelRecord& record) {
  const char* text = reinterpret_cast<const char*>(record.data() + 12);
  // Bounded because the text ends with the record: 12 + 32 = 44.
  const void* zero = std::memchr(text, 0, kLabelTextSize);
  const size_t length =
      zero == nullptr ? kLabelTextSize : static_cast<size_t>(static_cast<const char*>(zero) - text);
  return std::string_view(text, length);
}

void format_label_line(std::string& line, const TemplatePlan& label_plan, const LabelRecord& record,
                       DegreePoint place) {
  const float value = static_cast<float>(decode_be16(record[10], record[11]));
  // Template order: latitude first, the reverse of DegreePoint.
  const std::array<Item, 4> items{item_single(place.latitude), item_single(place.longitude),
                                  item_single(value), item_text(label_text(record))};
  line.clear();
  append_planned_template(line, label_plan, items);
}

void format_trailing_line(std::string& line, const TemplatePlan& trailing_plan,
                          const LabelRecord& record, DegreePoint place) {
  // Bytes 10 to 20; the explicit length keeps zero bytes in the name.
  const std::string_view name(reinterpret_cast<const char*>(record.data() + 10), kTrailingNameSize);
  const std::array<Item, 3> items{item_single(place.latitude), item_single(place.longitude),
                                  item_text(name)};
  line.clear();
  append_planned_template(line, trailing_plan, items);
}
