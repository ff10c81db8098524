#include "format/int16_template.h"

#include <cstring>

#include "format/number_template.h"

namespace {

constexpr int32_t kValues = 65536;
// Subtracted from a value to get its index: -32768 sits at 0, 0 at 32768 and 32767 at 65535.
constexpr int32_t kLowest = -32768;

Int16FieldTexts field_texts(const NumericField& field) {
  Int16FieldTexts texts;
  texts.words.resize(kValues);
  texts.lengths.resize(kValues);
  std::string text;
  for (int32_t i = 0; i < kValues; ++i) {
    text.clear();
    append_integer_number(text, field, kLowest + i);
    // A skipped entry keeps the zero length set by resize, and that zero later sends the value to
    // append_integer_number.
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

bool short_text(const TemplatePlan& plan, std::size_t begin, std::size_t length, ShortText& text) {
  if (length > sizeof text.word) return false;
  std::memcpy(&text.word, plan.literals.data() + begin, length);
  text.length = static_cast<uint8_t>(length);
  return true;
}

// The literal texts as words, when all are short enough.
void keep_short_literals(Int16Template& tmpl) {
  const TemplatePlan& plan = tmpl.plan;
  for (const TemplateField& field : plan.fields) {
    ShortText text;
    if (!short_text(plan, field.literal_begin, field.literal_length, text)) {
      // One long literal empties the whole list, because append_joined_line takes an empty list as
      // the sign to stay out; a partial list would be indexed past its end.
      tmpl.literals.clear();
      return;
    }
    tmpl.literals.push_back(text);
  }
  if (!short_text(plan, plan.tail_begin, plan.tail_length, tmpl.tail)) tmpl.literals.clear();
}

// Writes the word at out and returns the place after its text: every copy is of
// eight bytes, so that none takes a call.
char* put_text(char* out, uint64_t word, size_t length) {
  std::memcpy(out, &word, sizeof word);
  return out + length;
}

// A literal and the text after it as one word where both fit in it.
char* put_literal_and_text(char* out, ShortText literal, uint64_t word, size_t length) {
  if (literal.length + length <= sizeof word && literal.length < sizeof word)
    return put_text(out, literal.word | word << (8 * literal.length), literal.length + length);
  return put_text(put_text(out, literal.word, literal.length), word, length);
}

// The whole line into room made for it at once, when the template's literals are
// short and every value's text is kept; false, writing nothing, otherwise.
bool append_joined_line(std::string& out, const Int16Template& tmpl,
                        std::span<const int16_t> values) {
  if (tmpl.literals.empty()) return false;
  const size_t start = out.size();
  out.resize(start + int16_line_room(values.size()));
  char* end = put_int16_line(out.data() + start, tmpl, values);
  out.resize(end == nullptr ? start : static_cast<size_t>(end - out.data()));
  return end != nullptr;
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
  // A text of three characters is appended as eight bytes, then five are removed.
  out.resize(out.size() - (sizeof bytes - length));
}

}  // namespace

// Whether every value's text of each of two fields fits in a word after the
// field's literal.
bool pair_fits(const Int16Template& tmpl) {
  if (tmpl.literals.empty() || tmpl.texts.empty() || tmpl.plan.fields.size() != 2 ||
      tmpl.plan.ends_in_wide_field)
    return false;
  for (size_t i = 0; i < 2; ++i) {
    const Int16FieldTexts& texts = tmpl.texts[tmpl.texts_of_field[i]];
    const size_t literal = tmpl.literals[i].length;
    for (const uint8_t length : texts.lengths) {
      if (length == 0 || literal + length > sizeof(uint64_t)) return false;
    }
  }
  return true;
}

Int16Template int16_template(std::string_view tmpl) {
  Int16Template result;
  result.plan = scan_template(tmpl);
  const std::vector<TemplateField>& fields = result.plan.fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].kind != FieldKind::numeric)
      return Int16Template{result.plan, {}, {}, {}, {}, false};
    size_t same = 0;
    while (same < i && !same_field(fields[same].numeric, fields[i].numeric)) ++same;
    if (same < i) {
      result.texts_of_field.push_back(result.texts_of_field[same]);
      continue;
    }
    result.texts_of_field.push_back(result.texts.size());
    result.texts.push_back(field_texts(fields[i].numeric));
  }
  keep_short_literals(result);
  result.pair_fits = pair_fits(result);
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
  if (append_joined_line(out, tmpl, values)) return;
  for (size_t i = 0; i < values.size(); ++i) {
    const TemplateField& field = plan.fields[i];
    append_literal(out, plan, field.literal_begin, field.literal_length);
    append_field(out, tmpl.texts[tmpl.texts_of_field[i]], field.numeric, values[i]);
  }
  append_literal(out, plan, plan.tail_begin, plan.tail_length);
}

char* put_int16_line(char* out, const Int16Template& tmpl, std::span<const int16_t> values) {
  if (tmpl.pair_fits && values.size() == 2) return put_int16_pair(out, tmpl, values[0], values[1]);
  if (tmpl.literals.empty() || tmpl.texts.empty() || values.size() != tmpl.plan.fields.size() ||
      tmpl.plan.ends_in_wide_field)
    return nullptr;
  for (size_t i = 0; i < values.size(); ++i) {
    const Int16FieldTexts& texts = tmpl.texts[tmpl.texts_of_field[i]];
    const size_t index = static_cast<size_t>(int32_t{values[i]} - kLowest);
    const size_t length = texts.lengths[index];
    if (length == 0) return nullptr;
    out = put_literal_and_text(out, tmpl.literals[i], texts.words[index], length);
  }
  return put_text(out, tmpl.tail.word, tmpl.tail.length);
}
