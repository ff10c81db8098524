/*
 * Turns UTF-8 into label bytes in three passes: label_text decodes the input to code points,
 * checks whether each has a code page 437 glyph, then writes the whole text either by glyph_byte
 * or by plain_letters. That one choice for the whole text is why decoding is finished before any
 * byte is written. The transliteration uses tables indexed by code point for Latin, Greek and
 * Cyrillic, and a switch for what lies outside them.
 */
#include "gis/label_text.h"

#include <array>
#include <cstdint>
#include <vector>

#include "ui/terminal/terminal_cp437.h"

namespace {

// The next code point of the text, or 0xFFFD for a byte that does not begin
// a well-formed sequence (which is then passed over alone).
uint32_t next_code_point(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  // Continuation bytes to come: 3, 2 or 1; bytes 0x80 to 0xC1 cannot lead and give -1. 0xF5 and
  // above fall into the 2 branch, hence the second test below.
  int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (more < 0 || lead >= 0xF5) return 0xFFFD;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes. For ü, C3
  // BC: 0x03, then 0x03 << 6 | 0x3C = 0xFC.
  uint32_t code_point = lead & (0x3Fu >> more);
  std::size_t next = at;
  for (int i = 0; i < more; ++i, ++next) {
    if (next >= text.size() || (static_cast<uint8_t>(text[next]) & 0xC0) != 0x80) return 0xFFFD;
    code_point = (code_point << 6) | (static_cast<uint8_t>(text[next]) & 0x3Fu);
  }
  // at moves past the sequence only when it is complete; after a failure the following bytes are
  // decoded anew, so C3 41 gives 0xFFFD and then "A".
  at = next;
  return code_point;
}

// The code page 437 byte of a code point that has a glyph there (a printable
// character: the pictures of the control bytes are not text), or 0.
uint8_t glyph_byte(uint32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<uint8_t>(code_point);
  if (code_point < 0xA1) return 0;  // controls and the no-break space
  // Byte 255 is left out: it is the no-break space, which label_text handles itself.
  for (int byte = 128; byte < 255; ++byte) {
    if (cp437_code_point(static_cast<uint8_t>(byte)) == code_point) {
      return static_cast<uint8_t>(byte);
    }
  }
  return 0;
}

// U+00C0 to U+017F in plain letters; "*" for the ligatures spelt out below.
constexpr std::string_view kLatinLetters =
    "AAAAAA*CEEEEIIII"
    "DNOOOOOxOUUUUY**"
    "aaaaaa*ceeeeiiii"
    "dnooooo/ouuuuy*y"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRr"
    "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// One letter for each code point, since plain_letters indexes by code_point - 0xC0: Ł, U+0141, is
// entry 129, "L".
static_assert(kLatinLetters.size() == 0x180 - 0xC0);

// Every "*" in kLatinLetters needs its case here, or it comes out as "?".
std::string_view latin_ligature(uint32_t code_point) {
  switch (code_point) {
    case 0xC6:
      return "AE";
    case 0xDE:
      return "Th";
    case 0xDF:
      return "ss";
    case 0xE6:
      return "ae";
    case 0xFE:
      return "th";
    case 0x132:
      return "IJ";
    case 0x133:
      return "ij";
    case 0x152:
      return "OE";
    case 0x153:
      return "oe";
    default:
      return "?";
  }
}

// Greek U+0391 to U+03A9 (capitals; small letters are 0x20 further on).
constexpr std::array<std::string_view, 25> kGreek = {"A", "V", "G", "D", "E",  "Z",  "I", "Th", "I",
                                                     "K", "L", "M", "N", "X",  "O",  "P", "R",  "S",
                                                     "S", "T", "Y", "F", "Ch", "Ps", "O"};
// Cyrillic U+0410 to U+042F (capitals; small letters are 0x20 further on).
constexpr std::array<std::string_view, 32> kCyrillic = {
    "A", "B", "V", "G", "D", "E",  "Zh", "Z",  "I",  "Y",    "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "Kh", "Ts", "Ch", "Sh", "Shch", "",  "Y", "",  "E", "Yu", "Ya"};

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The code point in plain letters (ASCII), "?" where there is none.
std::string plain_letters(uint32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return std::string(1, static_cast<char>(code_point));
  if (code_point >= 0xC0 && code_point < 0x180) {
    const char letter = kLatinLetters[code_point - 0xC0];
    return letter == '*' ? std::string(latin_ligature(code_point)) : std::string(1, letter);
  }
  if (code_point >= 0x391 && code_point <= 0x3A9) return std::string(kGreek[code_point - 0x391]);
  if (code_point >= 0x3B1 && code_point <= 0x3C9) {
    // The final sigma U+03C2 is entry 17, where the capitals have a gap; the table repeats "S"
    // there, so it gives "s".
    return lower_case(kGreek[code_point - 0x3B1]);
  }
  // The hard and soft signs have empty entries and vanish.
  if (code_point >= 0x410 && code_point < 0x430) return std::string(kCyrillic[code_point - 0x410]);
  if (code_point >= 0x430 && code_point < 0x450) {
    return lower_case(kCyrillic[code_point - 0x430]);
  }
  switch (code_point) {
    case 0xA0:
      return " ";
    case 0xB4:
    case 0x2018:
    case 0x2019:
    case 0x201B:
    case 0x2032:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
      return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
      return "-";
    case 0x2026:
      return "...";
    case 0x218:
      return "S";
    case 0x219:
      return "s";
    case 0x21A:
      return "T";
    case 0x21B:
      return "t";
    case 0x386:
      return "A";
    case 0x388:
      return "E";
    case 0x389:
    case 0x38A:
      return "I";
    case 0x38C:
    case 0x38F:
      return "O";
    case 0x38E:
      return "Y";
    case 0x3AC:
      return "a";
    case 0x3AD:
      return "e";
    case 0x3AE:
    case 0x3AF:
      return "i";
    case 0x3CC:
    case 0x3CE:
      return "o";
    case 0x3CD:
      return "y";
    case 0x3C2:
      return "s";
    case 0x401:
      return "Yo";
    case 0x451:
      return "yo";
    case 0x404:
      return "Ye";
    case 0x454:
      return "ye";
    case 0x406:
      return "I";
    case 0x456:
      return "i";
    case 0x407:
      return "Yi";
    case 0x457:
      return "yi";
    case 0x490:
      return "G";
    case 0x491:
      return "g";
    default:
      return "?";
  }
}

bool is_control(uint32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
}

}  // namespace

std::string label_text(std::string_view utf8) {
  std::vector<uint32_t> code_points;
  for (std::size_t at = 0; at < utf8.size();) {
    const uint32_t code_point = next_code_point(utf8, at);
    if (code_point == '\t' || code_point == '\n' || code_point == '\r') {
      code_points.push_back(' ');
    } else if (!is_control(code_point)) {
      code_points.push_back(code_point);
    }
  }
  // A single character without a glyph, a malformed byte's 0xFFFD included, sends the whole text
  // to plain letters: "Zürich" with a stray byte FF at its end becomes "Zurich?". The no-break
  // space does not count, as it becomes a blank either way.
  bool all_glyphs = true;
  for (const uint32_t code_point : code_points) {
    all_glyphs = all_glyphs && (code_point == 0xA0 || glyph_byte(code_point) != 0);
  }
  std::string text;
  for (const uint32_t code_point : code_points) {
    if (all_glyphs && code_point != 0xA0) {
      text.push_back(static_cast<char>(glyph_byte(code_point)));
    } else {
      text += plain_letters(code_point);
    }
    if (text.size() >= kLabelTextBytes) break;
  }
  // The last character may have added up to four letters: "Shch" after 30 bytes makes 34, cut back
  // to 31.
  if (text.size() > kLabelTextBytes) text.resize(kLabelTextBytes);
  return text;
}
