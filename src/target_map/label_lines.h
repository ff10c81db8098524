#pragma once
// The label and trailing records as the label section reads them, and their
// lines: "###.####_,####.####_,####_,&" for a label, "###.####_,####.####_,&"
// for a trailing record.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/template_plan.h"

inline constexpr int32_t kLabelRecordSize = 44;
inline constexpr std::string_view kLabelHeading = "0, DCW Gazetter labels";
inline constexpr std::string_view kLabelTemplate = "###.####_,####.####_,####_,&";
inline constexpr std::string_view kTrailingTemplate = "###.####_,####.####_,&";

// A label record or a trailing record: both are 44 bytes.
using LabelRecord = std::array<uint8_t, kLabelRecordSize>;

struct DegreePoint {
  float longitude = 0;  // degrees West
  float latitude = 0;   // degrees North
};

// The label pass's counts: signed 16-bit numbers that wrap from 32767 to -32768.
inline int16_t plus_one(int16_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(value) + 1u));
}

DegreePoint place_of(const LabelRecord& record);
// The stored text up to its first zero byte; all 32 bytes when there is none.
std::string_view label_text(const LabelRecord& record);
// The label line of a label record at its place, in place of what line held.
void format_label_line(std::string& line, const TemplatePlan& label_plan, const LabelRecord& record,
                       DegreePoint place);
// The trailing line: all 11 bytes of the name exactly as stored.
void format_trailing_line(std::string& line, const TemplatePlan& trailing_plan,
                          const LabelRecord& record, DegreePoint place);
