#include "ui/console/line_input.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// The console's line input. The typed line is echoed at the cursor; the readers
// take the line apart and ask again, with "Redo from start", until it holds
// exactly what they need.

namespace {

constexpr size_t kMaxLineLength = 255;
constexpr uint8_t kBackspace = 8, kEnter = 13, kDelete = 127;

// A character is taken only where its echo can be seen: on the last row, after
// column 80, the cursor cannot move on.
bool echo_fits(const Console& console) {
  return console.cursor_column <= kScreenColumns || console.cursor_row < console.rows;
}

// The last echoed character stands right before the cursor, on the row above
// when the cursor is at column 1 (the echo wrapped there).
void erase_last_echo(Console& console) {
  int row = console.cursor_row, column = console.cursor_column - 1;
  if (column < 1) {
    --row;
    column = kScreenColumns;
  }
  if (row < 1) return;
  console_locate(console, row, column);
  console_write(console, " ");
  console_locate(console, row, column);
}

std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// One text item of a reply. Returns false when anything but blanks follows it.
bool parse_text_item(std::string_view reply, std::string& value) {
  const size_t start = reply.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) {
    value.clear();
    return true;
  }
  const std::string_view rest = reply.substr(start);
  std::string_view after;
  if (rest.front() == '"') {
    const size_t close = rest.find('"', 1);
    value = rest.substr(1, close == std::string_view::npos ? close : close - 1);
    if (close != std::string_view::npos) after = rest.substr(close + 1);
  } else {
    const size_t comma = rest.find(',');
    const std::string_view text = rest.substr(0, comma);
    value = text.substr(0, text.find_last_not_of(' ') + 1);
    if (comma != std::string_view::npos) after = rest.substr(comma);
  }
  return trim_blanks(after).empty();
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Copies the digits at text[at] onwards into out; returns how many there were.
size_t take_digits(std::string_view text, size_t& at, std::string& out) {
  const size_t first = at;
  while (at < text.size() && is_digit(text[at])) out.push_back(text[at++]);
  return at - first;
}

bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// The number's text in the form strtof reads: sign, digits, point, digits, and an
// exponent written with E (an exponent letter without digits counts as E0).
bool spell_number(std::string_view text, std::string& spelled) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) spelled.push_back(text[at++]);
  size_t digits = take_digits(text, at, spelled);
  if (at < text.size() && text[at] == '.') {
    spelled.push_back(text[at++]);
    digits += take_digits(text, at, spelled);
  }
  if (digits == 0) return false;
  if (at < text.size() && is_exponent_letter(text[at])) {
    ++at;
    spelled.push_back('E');
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) spelled.push_back(text[at++]);
    if (take_digits(text, at, spelled) == 0) spelled.push_back('0');
  }
  return at == text.size();
}

}  // namespace

NumberReply parse_single(std::string_view reply, float& value) {
  const std::string_view text = trim_blanks(reply);
  value = 0.0f;
  if (text.empty()) return NumberReply::number;
  std::string spelled;
  if (!spell_number(text, spelled)) return NumberReply::not_a_number;
  const float parsed = std::strtof(spelled.c_str(), nullptr);
  if (std::isinf(parsed)) return NumberReply::overflow;
  value = parsed;
  return NumberReply::number;
}

// The cursor shows while a line is typed.
std::string read_line(Console& console) {
  const bool cursor_was_visible = console.cursor_visible;
  console_show_cursor(console, true);
  std::string line;
  for (;;) {
    const std::string key = poll_key(console);
    if (key.size() != 1) continue;  // extended keys do not edit the line
    const auto code = static_cast<uint8_t>(key[0]);
    if (code == kEnter) break;
    if (code == kBackspace || code == kDelete) {
      if (!line.empty()) {
        line.pop_back();
        erase_last_echo(console);
      }
      continue;
    }
    if (code < 32 || line.size() >= kMaxLineLength || !echo_fits(console)) continue;
    line.push_back(key[0]);
    console_write(console, key);
  }
  console_line_break(console);
  console_show_cursor(console, cursor_was_visible);
  return line;
}

std::string input_text_item(Console& console) {
  for (;;) {
    console_write(console, "? ");
    std::string value;
    if (parse_text_item(read_line(console), value)) return value;
    console_write_line(console, "Redo from start");
  }
}

float input_single(Console& console, std::string_view prompt) {
  for (;;) {
    console_write(console, prompt);
    float value = 0.0f;
    const NumberReply reply = parse_single(read_line(console), value);
    if (reply == NumberReply::number) return value;
    if (reply == NumberReply::overflow) console_write_line(console, "Overflow");
    console_write_line(console, "Redo from start");
  }
}
