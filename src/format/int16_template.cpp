#include "format/int16_template.h"

#include <cstring>

#include "format/number_template.h"

namespace {

constexpr int32_t kValues = 65536;
constexpr int32_t kLowest = -32768;

Int16FieldTexts field_texts(const NumericField& field) {
  Int16FieldTexts texts;
  texts.words.resize(kValues);
  texts.lengths.resize(kValues);
  std::string text;
  for (int32_t i = 0; i < kValues; ++i) {
    text.clear();
    append_integer_number(text, field, kLowest + i);
    if (text.size() > sizeof(uint64_t)) continue;
    std::memcpy(&texts.words[static_cast<size_t>(i)], text.data(), text.size());
    texts.lengths[static_cast<size_t>(i)] = static_cast<uint8_t>(text.size());
  }
  return texts;
}

bool same_field(const NumericField& a, const NumericField& b) {
  return a.integer_positions == b.integer_positions && a.point == b.point &&
         a.decimals == b.decimals;
}

void append_literal(std::string& out, const TemplatePlan& plan, std::size_t begin,
                    std::size_t length) {
  if (length > 0) out.append(plan.literals.data() + begin, length);
}

// The whole word is appended and what is not the text cut off again: a copy of a
// varying length would be slower than the fixed one.
void append_field(std::string& out, const Int16FieldTexts& texts, const NumericField& field,
                  int16_t value) {
  const size_t index = static_cast<size_t>(int32_t{value} - kLowest);
  const size_t length = texts.lengths[index];
  if (length == 0) {
    append_integer_number(out, field, value);
    return;
  }
  char bytes[sizeof(uint64_t)];
  std::memcpy(bytes, &texts.words[index], sizeof bytes);
  out.append(bytes, sizeof bytes);
  out.resize(out.size() - (sizeof bytes - length));
}

}  // namespace

Int16Template int16_template(std::string_view tmpl) {
  Int16Template result;
  result.plan = scan_template(tmpl);
  const std::vector<TemplateField>& fields = result.plan.fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].kind != FieldKind::numeric) return Int16Template{result.plan, {}, {}};
    size_t same = 0;
    while (same < i && !same_field(fields[same].numeric, fields[i].numeric)) ++same;
    if (same < i) {
      result.texts_of_field.push_back(result.texts_of_field[same]);
      continue;
    }
    result.texts_of_field.push_back(result.texts.size());
    result.texts.push_back(field_texts(fields[i].numeric));
  }
  return result;
}

void append_int16_line(std::string& out, const Int16Template& tmpl,
                       std::span<const int16_t> values) {
  const TemplatePlan& plan = tmpl.plan;
  if (tmpl.texts.empty() || values.size() != plan.fields.size() || plan.ends_in_wide_field) {
    std::vector<Item> items;
    for (const int16_t value : values) items.push_back(item_int16(value));
    append_planned_template(out, plan, items);
    return;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const TemplateField& field = plan.fields[i];
    append_literal(out, plan, field.literal_begin, field.literal_length);
    append_field(out, tmpl.texts[tmpl.texts_of_field[i]], field.numeric, values[i]);
  }
  append_literal(out, plan, plan.tail_begin, plan.tail_length);
}
