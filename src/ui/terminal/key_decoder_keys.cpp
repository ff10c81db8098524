// Scan codes of the navigation and function keys, with the codes that the
// Shift, Ctrl and Alt variants of a PC keyboard give.
#include "ui/terminal/key_decoder_keys.h"

#include <array>

namespace {

enum class KeyId : uint8_t {
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  none
};

// Plain, Shift, Ctrl, Alt.
using ScanCodes = std::array<uint8_t, 4>;

constexpr std::array<ScanCodes, 22> kScanCodes = {{
    {72, 72, 141, 152},   {80, 80, 145, 160},   {75, 75, 115, 155}, {77, 77, 116, 157},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {73, 73, 132, 153}, {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
}};

// The xterm modifier parameter is 1 plus a bit set: 1 Shift, 2 Alt, 4 Ctrl.
int modifier_column(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  if (bits & 4) return 2;
  if (bits & 2) return 3;
  if (bits & 1) return 1;
  return 0;
}

std::string key_of(KeyId id, int modifier) {
  if (id == KeyId::none) return {};
  return extended_key(
      kScanCodes[static_cast<size_t>(id)][static_cast<size_t>(modifier_column(modifier))]);
}

// A, B, C, D, H, F (and P, Q, R, S) finals shared by CSI and SS3.
KeyId letter_key(char final_byte) {
  switch (final_byte) {
    case 'A':
      return KeyId::up;
    case 'B':
      return KeyId::down;
    case 'C':
      return KeyId::right;
    case 'D':
      return KeyId::left;
    case 'H':
      return KeyId::home;
    case 'F':
      return KeyId::end;
    case 'P':
      return KeyId::f1;
    case 'Q':
      return KeyId::f2;
    case 'R':
      return KeyId::f3;
    case 'S':
      return KeyId::f4;
    default:
      return KeyId::none;
  }
}

// The first number of a CSI ... ~ sequence.
KeyId tilde_key(int code) {
  switch (code) {
    case 1:
    case 7:
      return KeyId::home;
    case 2:
      return KeyId::insert;
    case 3:
      return KeyId::del;
    case 4:
    case 8:
      return KeyId::end;
    case 5:
      return KeyId::page_up;
    case 6:
      return KeyId::page_down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<KeyId>(static_cast<int>(KeyId::f1) + code - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<KeyId>(static_cast<int>(KeyId::f6) + code - 17);
    case 23:
      return KeyId::f11;
    case 24:
      return KeyId::f12;
    default:
      return KeyId::none;
  }
}

int number_at(const std::vector<int>& numbers, size_t index) {
  return index < numbers.size() ? numbers[index] : 0;
}

}  // namespace

std::string extended_key(uint8_t scan_code) {
  std::string key(2, '\0');
  key[1] = static_cast<char>(scan_code);
  return key;
}

std::vector<int> parse_sequence_numbers(std::string_view parameters) {
  std::vector<int> numbers;
  if (parameters.empty()) return numbers;
  int value = 0;
  for (char c : parameters) {
    if (c == ';' || c == ':') {
      numbers.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value < 100000 ? value * 10 + (c - '0') : value;
    }
  }
  numbers.push_back(value);
  return numbers;
}

std::string csi_key(char final_byte, const std::vector<int>& numbers) {
  if (final_byte == '~') return key_of(tilde_key(number_at(numbers, 0)), number_at(numbers, 1));
  if (final_byte == 'Z') return extended_key(15);  // Shift+Tab
  return key_of(letter_key(final_byte), number_at(numbers, 1));
}

std::string ss3_key(char final_byte, const std::vector<int>& numbers) {
  // Modifiers come as the last number (ESC O 5 D or ESC O 1;5D).
  int modifier = numbers.empty() ? 0 : numbers.back();
  switch (final_byte) {
    case 'a':
      return extended_key(141);  // rxvt Ctrl+arrows
    case 'b':
      return extended_key(145);
    case 'c':
      return extended_key(116);
    case 'd':
      return extended_key(115);
    case 'M':
      return std::string(1, '\r');  // keypad Enter
    default:
      break;
  }
  if (final_byte >= 'j' && final_byte <= 'y') {  // the keypad's own characters
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    return std::string(1, kKeypad[static_cast<size_t>(final_byte - 'j')]);
  }
  return key_of(letter_key(final_byte), modifier);
}

std::string linux_function_key(char final_byte) {
  if (final_byte < 'A' || final_byte > 'E') return {};
  return key_of(static_cast<KeyId>(static_cast<int>(KeyId::f1) + final_byte - 'A'), 0);
}
