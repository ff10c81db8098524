#pragma once
// A number as people write it: up to six decimals, without trailing zeros
// ("-125", "44.999972", "7.5").
#include <string>

std::string decimal_text(double value);
