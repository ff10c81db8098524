#pragma once
// Helpers of the format tests: lines written with a visible blank, and the
// message of a fatal error.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/fatal_error.h"

// The expected lines are written with "·" (U+00B7) for each blank so that the
// blanks can be counted; this turns them into real blanks.
inline std::string with_blanks(std::string_view shown) {
  std::string text;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.substr(i, 2) == "\xC2\xB7") {
      text.push_back(' ');
      ++i;
    } else {
      text.push_back(shown[i]);
    }
  }
  return text;
}

// Runs the statement and returns the message of the fatal error it raises, or
// "no error" when it returns normally.
template <typename Statement>
std::string fatal_message(Statement statement) {
  try {
    statement();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "no error";
}
