#pragma once
// Number templates: fixed-field text for the numbers of one output line, e.g.
// "###.####_," or "#####_,#####". Items fill the template's fields in order;
// the template restarts when items outlast it, and what is left after the last
// item is dropped.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

enum class ItemKind : uint8_t { int16, int32, single, text };

struct Item {
  ItemKind kind;
  int32_t integer = 0;    // int16 and int32 items
  float real = 0.0f;      // single items
  std::string_view text;  // text items (any bytes)
};

inline Item item_int16(int16_t value) {
  return Item{ItemKind::int16, value, 0.0f, {}};
}
inline Item item_int32(int32_t value) {
  return Item{ItemKind::int32, value, 0.0f, {}};
}
inline Item item_single(float value) {
  return Item{ItemKind::single, 0, value, {}};
}
inline Item item_text(std::string_view value) {
  return Item{ItemKind::text, 0, 0.0f, value};
}

// Appends the text of one output line (without its line end) to out.
void append_template(std::string& out, std::string_view tmpl, std::span<const Item> items);

struct TemplatePlan;
// The same for a template already scanned (see template_plan.h): a pass that
// writes many lines of one template scans it once.
void append_planned_template(std::string& out, const TemplatePlan& plan,
                             std::span<const Item> items);

std::string format_template(std::string_view tmpl, std::initializer_list<Item> items);
