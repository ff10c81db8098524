#include "format/number_template.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "format/digit_form.h"
#include "format/numeric_field.h"
#include "format/template_plan.h"
#include "format_test_support.h"

namespace {

struct TemplateCase {
  const char* tmpl;
  std::vector<Item> items;
  const char* shown;  // the line, "·" for each blank
};

void expect_lines(const std::vector<TemplateCase>& cases) {
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(std::string(c.tmpl) + " -> " + c.shown);
    std::string line;
    append_template(line, c.tmpl, c.items);
    EXPECT_EQ(line, with_blanks(c.shown));
  }
}

TEST(NumberTemplate, LinesOfTheSystemsTemplates) {
  expect_lines({
      {"###.####_,", {item_single(36.25f)}, "·36.2500,"},
      {"###.####_,", {item_single(45.12345f)}, "·45.1235,"},
      {"###.####_,", {item_single(0.5f)}, "··0.5000,"},
      {"###.####_,", {item_single(0.0f)}, "··0.0000,"},
      {"###.####_,", {item_single(-12.5f)}, "-12.5000,"},
      {"###.####_,", {item_single(59.99996f)}, "·60.0000,"},
      {"###.####_,", {item_single(179.99995f)}, "180.0000,"},
      {"####.####_,", {item_single(80.25f)}, "··80.2500,"},
      {"####.####_,", {item_single(-179.5f)}, "-179.5000,"},
      {"####.####_,", {item_single(0.00005f)}, "···0.0000,"},
      {"#####.##_,", {item_single(15.0f)}, "···15.00,"},
      {"#####.##_,", {item_single(7.5f)}, "····7.50,"},
      {"#####.##_,", {item_single(2.125f)}, "····2.13,"},
      {"#####_,#####", {item_int16(640), item_int16(350)}, "··640,··350"},
      {"#####_,#####", {item_int16(-3), item_int16(12)}, "···-3,···12"},
      {"#####_,#####", {item_int16(0), item_int16(0)}, "····0,····0"},
      {"####_,vec####", {item_int16(11), item_int16(1)}, "··11,vec···1"},
      {"####_,vec####", {item_int16(3), item_int16(12345)}, "···3,vec%12345"},
      {"###.####_,####.####_,####_,&",
       {item_single(36.5f), item_single(80.25f), item_single(2.5f), item_text("Town")},
       "·36.5000,··80.2500,···3,Town"},
      {"###.####_,####.####_,&",
       {item_single(36.5f), item_single(80.25f), item_text("Hill")},
       "·36.5000,··80.2500,Hill"},
      {"& ##### ##### ###.###  ####.###",
       {item_text("DEFGHab.dmf"), item_int32(1234), item_int16(56), item_single(36.25f),
        item_single(80.5f)},
       "DEFGHab.dmf··1234····56··36.250····80.500"},
      {"& ##### ##### ###.###  ####.###",
       {item_text("DEFGHab.dmf"), item_int32(123456), item_int16(0), item_single(36.0625f),
        item_single(-80.0005f)},
       "DEFGHab.dmf·%123456·····0··36.063···-80.001"},
  });
}

TEST(NumberTemplate, FieldEdges) {
  expect_lines({
      // Filling every position; a sign takes one more.
      {"###.####", {item_single(999.5f)}, "999.5000"},
      {"###.####", {item_single(-999.5f)}, "%-999.5000"},
      {"###.####", {item_single(-123.4567f)}, "%-123.4567"},
      // Rounding that adds an integer digit.
      {"####", {item_single(9999.5f)}, "%10000"},
      {"####", {item_single(2.5f)}, "···3"},
      {"####", {item_single(-2.5f)}, "··-3"},
      {"####", {item_single(0.0f)}, "···0"},
      {"####", {item_int16(0)}, "···0"},
      {"###.####", {item_single(-0.0f)}, "··0.0000"},
      // A negative value that rounds to zero keeps its sign.
      {"###.####", {item_single(-0.00003f)}, "·-0.0000"},
      {"####", {item_single(-0.3f)}, "··-0"},
      // No 0 before the point when the sign fills the field.
      {"#.##", {item_single(-0.5f)}, "-.50"},
      {"#.##", {item_single(0.5f)}, "0.50"},
      // Far below the last decimal place; just at and above it.
      {"##.##", {item_single(1e-20f)}, "·0.00"},
      {"##.##", {item_single(0.005f)}, "·0.00"},  // the single lies below the half
      {"##.##", {item_single(0.025f)}, "·0.03"},  // the single lies above it
      {"##.##", {item_single(0.004f)}, "·0.00"},
      {"##.###", {item_single(0.0625f)}, "·0.063"},
      // Integers in fields with decimals, and a field ending in its point.
      {"####.##", {item_int32(-120)}, "-120.00"},
      {"###.", {item_single(36.5f)}, "·37."},
      // Far too wide: the exponent form.
      {"#####.##", {item_int32(1234567890)}, "%·1234.57E+06"},
      {"#####", {item_int32(std::numeric_limits<int32_t>::min())}, "%-2147E+06"},
      {"##.#", {item_single(-99999999.0f)}, "%-1.0E+08"},
      {"#", {item_int32(123456)}, "%·1E+05"},
      {"#.##", {item_single(3.4e38f)}, "%·.34E+39"},
  });
}

TEST(NumberTemplate, ItemsAndFields) {
  expect_lines({
      // More items than fields: the template starts over, leading literal text included.
      {"#####_,#####", {item_int16(1), item_int16(2), item_int16(3)}, "····1,····2····3,"},
      {"x##y", {item_int16(1), item_int16(2)}, "x·1yx·2y"},
      // Fewer items than fields: the rest of the template is dropped.
      {"#####_,#####", {item_int16(1)}, "····1,"},
      {"& ##### ##### ###.###  ####.###", {item_text("DEFGHab.dmf")}, "DEFGHab.dmf·"},
      {"a##b##c", {}, ""},
      // "_" writes the next character as literal text, also "#" and "&".
      {"_#_&##__", {item_int16(5)}, "#&·5_"},
      {"##_", {item_int16(5)}, "·5_"},
      // A point without "#" before it, and other characters, are literal text.
      {".## !$*", {item_int16(5)}, ".·5·!$*"},
  });
}

// Integers take a shorter way to their text than the digit form of other
// numbers; in every field width, with and without decimals, the text is the same.
TEST(NumberTemplate, IntegersAreWrittenAsTheirDigitFormIs) {
  constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  const std::vector<int32_t> values{
      0,      1,        -1,       9,        -9,        10,         -10,    99,     -99,    100,
      999,    -999,     1000,     -9999,    12345,     -12345,     32767,  -32768, 999999, -999999,
      -99999, 12345678, -1234567, 99999999, 100000000, 2000000000, kLeast, kMost};
  for (const char* tmpl : {"#", "##", "###", "####", "#####", "######", "#######", "########",
                           "#########", "###########", "##.#", "####.##", "#.###"}) {
    const NumericField field = template_plan(tmpl).fields.front().numeric;
    for (const int32_t value : values) {
      SCOPED_TRACE(std::string(tmpl) + " " + std::to_string(value));
      std::string digit_form_text = "|";
      append_number(digit_form_text, field, make_digit_form(value));
      std::string integer_text = "|";
      append_integer_number(integer_text, field, value);
      EXPECT_EQ(integer_text, digit_form_text);
    }
  }
}

// Every value a point line can hold, and every value around each power of ten up
// to 10^9, in fields narrow and wide enough for it.
TEST(NumberTemplate, EveryShortIntegerIsWrittenAsItsDigitFormIs) {
  std::vector<int32_t> values;
  for (int32_t value = -32768; value <= 32767; ++value) values.push_back(value);
  for (int64_t power = 10; power <= 1000000000; power *= 10) {
    for (int64_t near = power - 3; near <= power + 3; ++near) {
      values.push_back(static_cast<int32_t>(near));
      values.push_back(static_cast<int32_t>(-near));
    }
  }
  for (const char* tmpl : {"####", "#####", "########"}) {
    const NumericField field = template_plan(tmpl).fields.front().numeric;
    for (const int32_t value : values) {
      std::string digit_form_text;
      append_number(digit_form_text, field, make_digit_form(value));
      std::string integer_text;
      append_integer_number(integer_text, field, value);
      ASSERT_EQ(integer_text, digit_form_text) << tmpl << " " << value;
    }
  }
}

TEST(NumberTemplate, TextFieldTakesBytesWhole) {
  const std::string bytes("a\0\xFF b and much more text than any field", 40);
  std::string line;
  const std::vector<Item> items{item_text(""), item_text(bytes)};
  append_template(line, "&,&", items);
  EXPECT_EQ(line, "," + bytes);
}

TEST(NumberTemplate, AppendsToWhatIsThere) {
  std::string line = "head ";
  const std::vector<Item> items{item_int16(7)};
  append_template(line, "##_,", items);
  EXPECT_EQ(line, "head  7,");
  EXPECT_EQ(format_template("##_,", {item_int16(7)}), " 7,");
}

TEST(NumberTemplate, TemplatesAreKnownByTheirText) {
  // The same buffer holding another template.
  std::string tmpl = "##_,";
  EXPECT_EQ(format_template(tmpl, {item_int16(7)}), " 7,");
  tmpl[1] = '.';
  EXPECT_EQ(format_template(tmpl, {item_int16(7)}), "7.,");
  // More templates than are kept, each used twice.
  for (int round = 0; round < 2; ++round) {
    for (int width = 1; width <= 24; ++width) {
      const std::string wide(static_cast<std::size_t>(width), '#');
      SCOPED_TRACE(wide);
      EXPECT_EQ(format_template(wide, {item_int16(5)}), std::string(width - 1, ' ') + "5");
    }
  }
}

TEST(NumberTemplate, FatalErrors) {
  struct ErrorCase {
    const char* tmpl;
    Item item;
    const char* message;
  };
  const std::vector<ErrorCase> cases{
      {"no field", item_int16(1), kIllegalFunctionCall},
      {"", item_int16(1), kIllegalFunctionCall},
      {"_#", item_int16(1), kIllegalFunctionCall},
      {"####################.####", item_int16(1), kIllegalFunctionCall},
      {"#########################", item_int16(1), kIllegalFunctionCall},
      {"&", item_int16(1), kTypeMismatch},
      {"&", item_single(1.0f), kTypeMismatch},
      {"##", item_text("x"), kTypeMismatch},
      {"##", item_single(std::numeric_limits<float>::infinity()), kOverflow},
      {"##", item_single(std::numeric_limits<float>::quiet_NaN()), kOverflow},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_EQ(fatal_message([&] { format_template(c.tmpl, {c.item}); }), c.message);
  }
  // The widest field is 24 characters.
  EXPECT_EQ(format_template("###################.####", {item_int16(1)}),
            std::string(18, ' ') + "1.0000");
  // A too-wide field is an error once the scan reaches it, after the first item.
  EXPECT_EQ(fatal_message([] { format_template("#_,#########################", {item_int16(1)}); }),
            kIllegalFunctionCall);
}

}  // namespace
