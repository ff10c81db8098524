// A template of 16-bit integer fields joined from texts formatted once gives, for
// every value, the text that append_planned_template gives, errors included.
#include "format/int16_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/number_template.h"
#include "format_test_support.h"

namespace {

std::string planned_line(const TemplatePlan& plan, const std::vector<int16_t>& values) {
  std::vector<Item> items;
  for (const int16_t value : values) items.push_back(item_int16(value));
  std::string line = "before:";
  append_planned_template(line, plan, items);
  return line;
}

std::string joined_line(const Int16Template& tmpl, const std::vector<int16_t>& values) {
  std::string line = "before:";
  append_int16_line(line, tmpl, values);
  return line;
}

// Every value in every field, the other fields holding values of their own;
// fields that overflow (a percent sign and the whole number) among them.
TEST(Int16Template, EveryValueInEveryFieldAsThePlannedTemplate) {
  for (const char* text : {"#####_,#####", "####_,vec####", "#", "+##.##x###", "a##-b,##c",
                           "##xxxxxxxxxxxx##", "#########_,##"}) {
    SCOPED_TRACE(text);
    const Int16Template tmpl = int16_template(text);
    EXPECT_FALSE(tmpl.texts.empty());
    const size_t fields = tmpl.plan.fields.size();
    for (size_t field = 0; field < fields; ++field) {
      std::vector<int16_t> values(fields, static_cast<int16_t>(-7));
      for (int32_t value = -32768; value <= 32767; ++value) {
        values[field] = static_cast<int16_t>(value);
        ASSERT_EQ(joined_line(tmpl, values), planned_line(tmpl.plan, values)) << value;
      }
    }
  }
}

// Templates it does not join (a text field, a field too wide, no field) and
// value counts other than the field count go the planned template's way.
TEST(Int16Template, OtherTemplatesAndCountsAsThePlannedTemplate) {
  struct Case {
    const char* text;
    std::vector<int16_t> values;
  };
  const Case cases[] = {
      {"#####_,#####", {1, 2, 3}},  // the template starts again
      {"#####_,#####", {12}},
      {"#####_,#####", {}},
      {"###_,&", {5}},
      {"x#########################y", {5}},
      {"no fields", {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Int16Template tmpl = int16_template(c.text);
    EXPECT_EQ(fatal_message([&] { (void)joined_line(tmpl, c.values); }),
              fatal_message([&] { (void)planned_line(tmpl.plan, c.values); }));
    std::string joined, planned;
    try {
      joined = joined_line(tmpl, c.values);
      planned = planned_line(tmpl.plan, c.values);
    } catch (const FatalError&) {
    }
    EXPECT_EQ(joined, planned);
  }
}

}  // namespace
