#include "format/free_format.h"

#include <cstddef>

#include "format/digit_form.h"

namespace {

constexpr int kSingleDigits = 7;

void append_count(std::string& out, std::size_t count, char c) {
  out.append(count, c);
}

void append_integer(std::string& out, const DigitForm& form) {
  out.append(form.digits, static_cast<std::size_t>(form.length));
  append_count(out, static_cast<std::size_t>(form.exponent), '0');
}

// The first digit, a point and the other digits if there are any, then E, the
// exponent's sign and the power of ten of the first digit in at least two digits.
void append_exponent_form(std::string& out, const DigitForm& form) {
  out.push_back(form.digits[0]);
  if (form.length > 1) {
    out.push_back('.');
    out.append(form.digits + 1, static_cast<std::size_t>(form.length - 1));
  }
  const int power = form.length + form.exponent - 1;
  append_exponent(out, power);
}

// With integer digits: those digits (continued with 0s), then the point and the
// remaining digits if any remain. Without: the point, (-n) zeros and the digits.
void append_fixed_form(std::string& out, const DigitForm& form, int n) {
  if (n <= 0) {
    out.push_back('.');
    append_count(out, static_cast<std::size_t>(-n), '0');
    out.append(form.digits, static_cast<std::size_t>(form.length));
    return;
  }
  if (n >= form.length) {
    append_integer(out, form);
    return;
  }
  out.append(form.digits, static_cast<std::size_t>(n));
  out.push_back('.');
  out.append(form.digits + n, static_cast<std::size_t>(form.length - n));
}

void append_single(std::string& out, float value) {
  DigitForm form = make_digit_form(value);
  round_digit_form(form, kSingleDigits);
  // Here zero counts one integer digit, its single 0.
  const int n = form.length + form.exponent;
  out.push_back(form.negative ? '-' : ' ');
  if (form.exponent < -kSingleDigits || form.exponent > kSingleDigits || n > kSingleDigits) {
    append_exponent_form(out, form);
  } else {
    append_fixed_form(out, form, n);
  }
  out.push_back(' ');
}

}  // namespace

void append_free(std::string& out, const Item& item) {
  switch (item.kind) {
    case ItemKind::int16:
    case ItemKind::int32: {
      const DigitForm form = make_digit_form(item.integer);
      out.push_back(form.negative ? '-' : ' ');
      append_integer(out, form);
      out.push_back(' ');
      return;
    }
    case ItemKind::single:
      append_single(out, item.real);
      return;
    case ItemKind::text:
      out.append(item.text);
      return;
  }
}

std::string format_free(const Item& item) {
  std::string out;
  append_free(out, item);
  return out;
}
