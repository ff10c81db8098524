#pragma once
// A template of 16-bit integer fields written line after line (the point lines of
// a target map, a million to a tile): the text of every value in every field is
// formatted once, by append_integer_number, and a line is then joined from those
// texts and the template's literal text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/template_plan.h"

// One field's texts, by value + 32768: up to eight characters in a word (the first
// in its lowest byte) and their count; a count of 0 for a longer text, which is
// formatted where it is used.
struct Int16FieldTexts {
  std::vector<uint64_t> words;
  std::vector<uint8_t> lengths;
};

// Up to eight characters of literal text in a word, as the field texts.
struct ShortText {
  uint64_t word = 0;
  uint8_t length = 0;
};

struct Int16Template {
  TemplatePlan plan;
  std::vector<Int16FieldTexts> texts;  // one per distinct field; none when a field takes text
  std::vector<size_t> texts_of_field;  // for each field of the plan, its texts
  // The literal text before each field, and after the last, when none is longer
  // than eight characters (else empty).
  std::vector<ShortText> literals;
  ShortText tail;
  // Two fields, each of whose literal and value texts fit in one word together
  // for every value: put_int16_pair writes their lines.
  bool pair_fits = false;
};

Int16Template int16_template(std::string_view tmpl);

// The most bytes put_int16_line writes for a line of count values: every piece
// of text is put as a whole word.
constexpr std::size_t int16_line_room(std::size_t count) {
  return sizeof(uint64_t) * (2 * count + 1);
}

// Puts the text of one line of the values at out, which has int16_line_room
// bytes of room, when the template's literals are short and every value's text
// is kept, and returns the end of the text (what lies after it is not the
// line's); else returns nullptr.
char* put_int16_line(char* out, const Int16Template& tmpl, std::span<const int16_t> values);

// put_int16_line for a template whose pair_fits is set, with three stores of a
// word: inline, since every point line of the batch's cells is put so.
inline char* put_int16_pair(char* out, const Int16Template& tmpl, int16_t first, int16_t second) {
  const size_t values[2] = {static_cast<size_t>(int32_t{first} + 32768),
                            static_cast<size_t>(int32_t{second} + 32768)};
  uint64_t words[2];
  size_t lengths[2];
  for (size_t i = 0; i < 2; ++i) {
    const Int16FieldTexts& texts = tmpl.texts[tmpl.texts_of_field[i]];
    const ShortText literal = tmpl.literals[i];
    words[i] = literal.word | texts.words[values[i]] << (8 * literal.length);
    lengths[i] = literal.length + size_t{texts.lengths[values[i]]};
  }
  const ShortText tail = tmpl.tail;
  std::memcpy(out, &words[0], sizeof(uint64_t));
  out += lengths[0];
  std::memcpy(out, &words[1], sizeof(uint64_t));
  out += lengths[1];
  std::memcpy(out, &tail.word, sizeof(uint64_t));
  return out + tail.length;
}

// Appends the text of one line of the values: exactly what append_planned_template
// appends for them as int16 items.
void append_int16_line(std::string& out, const Int16Template& tmpl,
                       std::span<const int16_t> values);
