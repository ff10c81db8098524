// Label texts in code page 437.
#include "gis/label_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes UTF-8 names to label_text and compares the bytes it returns. The fallback to plain
// letters is for the whole text: Æ keeps its glyph in Æbeltoft, but becomes AE in Ærøskøbing,
// where ø has none.
TEST(LabelText, GlyphsWhereTheTextHasThemAllPlainLettersWhereNot) {
  struct Case {
    const char* utf8;
    std::string text;
  };
  // A literal is split where the letter after a hex escape is itself a hex digit and would be read
  // as part of the escape.
  const std::vector<Case> cases = {
      {"Ottawa", "Ottawa"},
      {"Zürich", "Z\x81rich"},
      {"Montréal",
       "Montr\x82"
       "al"},
      {"Łódź", "Lodz"},
      {"São Paulo", "Sao Paulo"},
      {"Kraków – Wieliczka", "Krakow - Wieliczka"},
      {"Москва", "Moskva"},
      {"Αθήνα", "Athina"},
      {"Æbeltoft Straße",
       "\x92"
       "beltoft Stra\xe1"
       "e"},
      {"Ærøskøbing", "AEroskobing"},
      {"Tab\there\r\n", "Tab here  "},
      {"Bell\a", "Bell"},
      {"bad \xff byte", "bad ? byte"},
      {"北京", "??"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(label_text(c.utf8), c.text) << c.utf8;
}

TEST(LabelText, CutToThirtyOneBytes) {
  EXPECT_EQ(label_text("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch"),
            "Llanfairpwllgwyngyllgogerychwyr");
  std::string many;
  for (int i = 0; i < 40; ++i) many += "Ä";
  EXPECT_EQ(label_text(many), std::string(31, '\x8e'));
  // The ł is character 41, past the cut, yet all 31 kept letters turn plain: the choice is made
  // before cutting.
  EXPECT_EQ(label_text(many + "ł"), std::string(31, 'A'));
}

}  // namespace
