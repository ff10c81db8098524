/*
 * Joins a first syllable, sometimes a middle one, and a last one into a name, redrawing until the
 * caller's list does not hold it; a helper makes fixed-width upper-case fields. The lists allow 32
 * * 11 * 20 = 7040 plain combinations, the middle being one of ten or none.
 */
#include "demo/demo_names.h"

#include <algorithm>

namespace {

constexpr const char* kFirst[] = {"ash",  "bel", "cor", "dun", "el",  "fen", "gar", "hol",
                                  "ith",  "jor", "kel", "lan", "mor", "nor", "ost", "pel",
                                  "quin", "ros", "sal", "tor", "ul",  "ven", "wil", "yar",
                                  "bran", "cal", "dor", "est", "hal", "mar", "tam", "vel"};
constexpr const char* kMiddle[] = {"a", "e", "i", "o", "an", "en", "il", "or", "ar", "un"};
constexpr const char* kLast[] = {"ton",   "ford",  "ville", "burg",  "dale",  "mouth", "port",
                                 "field", "wick",  "stead", "mere",  "holm",  "by",    "well",
                                 "gate",  "brook", "crest", "haven", "ridge", "moor"};

template <typename T, size_t N>
const char* pick(DemoRandom& random, T (&list)[N]) {
  return list[random_between(random, 0, static_cast<int32_t>(N) - 1)];
}

std::string candidate(DemoRandom& random) {
  std::string name = pick(random, kFirst);
  if (random_chance(random, 400)) name += pick(random, kMiddle);
  name += pick(random, kLast);
  // Relies on each entry of kFirst starting with a lower-case ASCII letter.
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

std::string make_place_name(DemoRandom& random, std::vector<std::string>& used) {
  std::string name = candidate(random);
  // The draw above counts as the first, so the 21st is the first to be numbered. The number is the
  // list's length, which grows with each accepted name, so later calls get different numbers.
  for (int attempt = 2; std::find(used.begin(), used.end(), name) != used.end(); ++attempt) {
    name = candidate(random);
    // Crowded tiles run out of plain names: number the later ones.
    if (attempt > 20) name += " " + std::to_string(used.size());
  }
  used.push_back(name);
  return name;
}

std::string upper_field(const std::string& name, size_t width) {
  std::string field(width, ' ');
  for (size_t i = 0; i < width && i < name.size(); ++i) {
    const char c = name[i];
    field[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return field;
}
