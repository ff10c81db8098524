#pragma once
// A number template scanned once into its fields and the literal text around
// them. Scanned plans are kept, so a template used line after line is scanned
// only the first time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/numeric_field.h"

enum class FieldKind : uint8_t { numeric, text };

struct TemplateField {
  FieldKind kind = FieldKind::numeric;
  NumericField numeric;
  std::size_t literal_begin = 0;   // the literal text written before the field,
  std::size_t literal_length = 0;  // as a range of TemplatePlan::literals
};

struct TemplatePlan {
  std::string literals;               // every literal text of the template, in order
  std::vector<TemplateField> fields;  // in template order
  std::size_t tail_begin = 0;         // the literal text after the last field
  std::size_t tail_length = 0;
  // The scan stopped at a numeric field wider than 24 characters: reaching the
  // field after the last one of `fields` is "Illegal function call".
  bool ends_in_wide_field = false;
};

TemplatePlan scan_template(std::string_view tmpl);

// The plan of the template, scanned at its first use. The plans are kept per
// thread (cells convert at once on the batch's jobs).
const TemplatePlan& template_plan(std::string_view tmpl);
// Frees the plans kept for the calling thread. A thread that formats and then
// ends (a job of the batch) calls it last; the program's main thread need not.
void release_template_plans();
