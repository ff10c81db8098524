#pragma once
// The extended keys of the terminal's escape sequences, as the console's scan codes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The numeric parameters of a sequence ("1;5" gives 1 and 5; an empty one gives 0).
std::vector<int> parse_sequence_numbers(std::string_view parameters);

// The key of a CSI sequence without private marker or intermediates (final byte
// and its numbers), or an empty string when it is no key we know.
std::string csi_key(char final_byte, const std::vector<int>& numbers);
// The key of an SS3 sequence (ESC O, optional numbers, final byte), or empty.
std::string ss3_key(char final_byte, const std::vector<int>& numbers);
// The Linux console's ESC [ [ A..E: F1..F5, or empty.
std::string linux_function_key(char final_byte);

// "\0" followed by the scan code.
std::string extended_key(uint8_t scan_code);
