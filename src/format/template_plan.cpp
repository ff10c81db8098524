#include "format/template_plan.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t kWidestField = 24;
constexpr std::size_t kKeptPlans = 16;

std::size_t count_hashes(std::string_view tmpl, std::size_t& position) {
  const std::size_t start = position;
  while (position < tmpl.size() && tmpl[position] == '#') ++position;
  return position - start;
}

// A run of "#", optionally a point and the "#" after it; the field ends before
// the first other character. False for a field wider than 24 characters.
bool scan_numeric_field(std::string_view tmpl, std::size_t& position, NumericField& field) {
  const std::size_t integer_positions = count_hashes(tmpl, position);
  const bool point = position < tmpl.size() && tmpl[position] == '.';
  std::size_t decimals = 0;
  if (point) {
    ++position;
    decimals = count_hashes(tmpl, position);
  }
  if (integer_positions + (point ? 1 + decimals : 0) > kWidestField) return false;
  field.integer_positions = static_cast<int>(integer_positions);
  field.point = point;
  field.decimals = static_cast<int>(decimals);
  return true;
}

struct KeptPlan {
  std::string text;
  TemplatePlan plan;
};

struct PlanStore {
  std::array<KeptPlan, kKeptPlans> kept;
  std::size_t used = 0;
  std::size_t last = 0;  // the plan found last time
  std::size_t next = 0;  // the slot replaced when all are used
};

bool holds(const KeptPlan& kept, std::string_view tmpl) {
  return kept.text.size() == tmpl.size() &&
         std::memcmp(kept.text.data(), tmpl.data(), tmpl.size()) == 0;
}

}  // namespace

// "_" writes the character after it as literal text; a "_" that ends the template
// is written as itself. "#" begins a numeric field, "&" is a text field, and any
// other character is literal text.
TemplatePlan scan_template(std::string_view tmpl) {
  TemplatePlan plan;
  std::size_t literal_begin = 0;
  std::size_t position = 0;
  while (position < tmpl.size()) {
    const char c = tmpl[position];
    if (c == '#' || c == '&') {
      TemplateField field;
      field.literal_begin = literal_begin;
      field.literal_length = plan.literals.size() - literal_begin;
      if (c == '&') {
        field.kind = FieldKind::text;
        ++position;
      } else if (!scan_numeric_field(tmpl, position, field.numeric)) {
        plan.ends_in_wide_field = true;
        return plan;
      }
      plan.fields.push_back(field);
      literal_begin = plan.literals.size();
      continue;
    }
    if (c == '_' && position + 1 < tmpl.size()) ++position;
    plan.literals.push_back(tmpl[position]);
    ++position;
  }
  plan.tail_begin = literal_begin;
  plan.tail_length = plan.literals.size() - literal_begin;
  return plan;
}

const TemplatePlan& template_plan(std::string_view tmpl) {
  static thread_local PlanStore store;  // one per thread: cells convert at once
  if (store.used > 0 && holds(store.kept[store.last], tmpl)) return store.kept[store.last].plan;
  for (std::size_t i = 0; i < store.used; ++i) {
    if (holds(store.kept[i], tmpl)) {
      store.last = i;
      return store.kept[i].plan;
    }
  }
  std::size_t slot = store.used;
  if (slot < kKeptPlans) {
    ++store.used;
  } else {
    slot = store.next;
    store.next = (store.next + 1) % kKeptPlans;
  }
  store.kept[slot].text.assign(tmpl);
  store.kept[slot].plan = scan_template(tmpl);
  store.last = slot;
  return store.kept[slot].plan;
}
