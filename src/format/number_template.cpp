/*
 * Fills a template's fields with items, one after another, and appends the result to the caller's
 * string. After each item the literal text up to the next field, or the tail after the last field,
 * is written at once. With "#####_,#####" the single item 7 therefore gives four blanks, 7 and a
 * comma, and a third item starts again at the first field.
 */
#include "format/number_template.h"

#include "format/digit_form.h"
#include "format/numeric_field.h"
#include "format/template_plan.h"
#include "platform/fatal_error.h"

namespace {

// Text fields take only text items and numeric fields only numbers; either mix ends in
// kTypeMismatch.
void append_item(std::string& out, const TemplateField& field, const Item& item) {
  if (field.kind == FieldKind::text) {
    if (item.kind != ItemKind::text) raise_fatal(kTypeMismatch);
    out.append(item.text);
    return;
  }
  switch (item.kind) {
    case ItemKind::int16:
    case ItemKind::int32:
      append_integer_number(out, field.numeric, item.integer);
      return;
    case ItemKind::single:
      append_number(out, field.numeric, make_digit_form(item.real));
      return;
    case ItemKind::text:
      break;
  }
  raise_fatal(kTypeMismatch);
}

void append_literal(std::string& out, const TemplatePlan& plan, std::size_t begin,
                    std::size_t length) {
  if (length > 0) out.append(plan.literals.data() + begin, length);
}

}  // namespace

// The template cursor is the index of the current field; `fields.size()` stands
// for no current field, so that the next item starts the template again.
void append_template(std::string& out, std::string_view tmpl, std::span<const Item> items) {
  // Without items nothing is appended and the template is not even scanned, so one without fields
  // raises no error here.
  if (items.empty()) return;
  append_planned_template(out, template_plan(tmpl), items);
}

void append_planned_template(std::string& out, const TemplatePlan& plan,
                             std::span<const Item> items) {
  const std::size_t count = plan.fields.size();
  std::size_t current = count;
  for (const Item& item : items) {
    if (current == count) {
      // Checked before fields[0] is read: a template of literals alone has no place for an item.
      if (count == 0) raise_fatal(kIllegalFunctionCall);
      current = 0;
      append_literal(out, plan, plan.fields[0].literal_begin, plan.fields[0].literal_length);
    }
    append_item(out, plan.fields[current], item);
    ++current;
    if (current < count) {
      append_literal(out, plan, plan.fields[current].literal_begin,
                     plan.fields[current].literal_length);
    } else {
      // Raised as soon as the last field before the wide one is filled, even when no item is left
      // for it.
      if (plan.ends_in_wide_field) raise_fatal(kIllegalFunctionCall);
      append_literal(out, plan, plan.tail_begin, plan.tail_length);
    }
  }
}

std::string format_template(std::string_view tmpl, std::initializer_list<Item> items) {
  std::string out;
  append_template(out, tmpl, std::span<const Item>(items.begin(), items.size()));
  return out;
}
