#include "format/number_template.h"

#include <cstddef>

#include "format/digit_form.h"
#include "format/numeric_field.h"
#include "platform/fatal_error.h"

namespace {

constexpr std::size_t kWidestField = 24;

enum class FieldKind : uint8_t { numeric, text };

struct TemplateField {
  FieldKind kind = FieldKind::numeric;
  NumericField numeric;
};

std::size_t count_hashes(std::string_view tmpl, std::size_t& position) {
  const std::size_t start = position;
  while (position < tmpl.size() && tmpl[position] == '#') ++position;
  return position - start;
}

// A run of "#", optionally a point and the "#" after it. The field ends before
// the first other character.
void scan_numeric_field(std::string_view tmpl, std::size_t& position, TemplateField& field) {
  const std::size_t integer_positions = count_hashes(tmpl, position);
  const bool point = position < tmpl.size() && tmpl[position] == '.';
  std::size_t decimals = 0;
  if (point) {
    ++position;
    decimals = count_hashes(tmpl, position);
  }
  const std::size_t width = integer_positions + (point ? 1 + decimals : 0);
  if (width > kWidestField) raise_fatal(kIllegalFunctionCall);
  field.kind = FieldKind::numeric;
  field.numeric.integer_positions = static_cast<int>(integer_positions);
  field.numeric.point = point;
  field.numeric.decimals = static_cast<int>(decimals);
}

// Writes the literal text from position up to the next field and takes that
// field, leaving position after it; false when the template ends first. "_"
// writes the character after it as literal text; a "_" that ends the template
// is written as itself.
bool scan_to_field(std::string_view tmpl, std::size_t& position, std::string& out,
                   TemplateField& field) {
  std::size_t run = position;
  while (position < tmpl.size()) {
    const char c = tmpl[position];
    if (c == '#' || c == '&') {
      out.append(tmpl.data() + run, position - run);
      if (c == '&') {
        field.kind = FieldKind::text;
        ++position;
      } else {
        scan_numeric_field(tmpl, position, field);
      }
      return true;
    }
    if (c == '_' && position + 1 < tmpl.size()) {
      out.append(tmpl.data() + run, position - run);
      ++position;
      run = position;
    }
    ++position;
  }
  out.append(tmpl.data() + run, position - run);
  return false;
}

void append_item(std::string& out, const TemplateField& field, const Item& item) {
  if (field.kind == FieldKind::text) {
    if (item.kind != ItemKind::text) raise_fatal(kTypeMismatch);
    out.append(item.text);
    return;
  }
  switch (item.kind) {
    case ItemKind::int16:
    case ItemKind::int32:
      append_number(out, field.numeric, make_digit_form(item.integer));
      return;
    case ItemKind::single:
      append_number(out, field.numeric, make_digit_form(item.real));
      return;
    case ItemKind::text:
      break;
  }
  raise_fatal(kTypeMismatch);
}

}  // namespace

void append_template(std::string& out, std::string_view tmpl, std::span<const Item> items) {
  std::size_t position = 0;
  TemplateField field;
  bool current = false;
  for (const Item& item : items) {
    if (!current) {
      position = 0;
      if (!scan_to_field(tmpl, position, out, field)) raise_fatal(kIllegalFunctionCall);
    }
    append_item(out, field, item);
    current = scan_to_field(tmpl, position, out, field);
  }
}

std::string format_template(std::string_view tmpl, std::initializer_list<Item> items) {
  std::string out;
  append_template(out, tmpl, std::span<const Item>(items.begin(), items.size()));
  return out;
}
