#include "ui/console/font.h"

#include <cstddef>

// The text font of the graphics screen, drawn for this program. Printable
// characters are seven pixels wide and seven high in the top left of their cell
// (column 7 and row 7 keep neighbouring characters apart; descenders use row 7).

namespace {

using Glyph = std::array<uint8_t, 8>;
using GlyphTable = std::array<Glyph, 256>;

// Bytes 32..127, eight to a band. A band is eight lines, one per pixel row; each
// line shows the band's eight glyphs side by side, 8 pixels each and one blank
// between them. '#' is a lit pixel.
constexpr int kBandGlyphs = 8;
constexpr int kBands = 12;

// clang-format off
constexpr const char* kPrintableArt[kBands * 8] = {
    // blank    !        "        #        $        %        &        '
    "........ ...#.... .#...#.. .#...#.. ...#.... ##....#. .##..... ...#....",
    "........ ...#.... .#...#.. .#...#.. .#####.. ##...#.. #..#.... ...#....",
    "........ ...#.... .#...#.. #######. #..#.... ....#... #..#.... ..#.....",
    "........ ...#.... ........ .#...#.. .#####.. ...#.... .##..... ........",
    "........ ...#.... ........ #######. ...#..#. ..#..... #..#.#.. ........",
    "........ ........ ........ .#...#.. .#####.. .#...##. #...#... ........",
    "........ ...#.... ........ .#...#.. ...#.... #....##. .###.#.. ........",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // (        )        *        +        ,        -        .        /
    "....#... ..#..... ........ ........ ........ ........ ........ ......#.",
    "...#.... ...#.... .#...#.. ...#.... ........ ........ ........ .....#..",
    "..#..... ....#... ..#.#... ...#.... ........ ........ ........ ....#...",
    "..#..... ....#... #######. #######. ........ .#####.. ........ ...#....",
    "..#..... ....#... ..#.#... ...#.... ........ ........ ........ ..#.....",
    "...#.... ...#.... .#...#.. ...#.... ...##... ........ ...##... .#......",
    "....#... ..#..... ........ ........ ...##... ........ ...##... #.......",
    "........ ........ ........ ........ ..#..... ........ ........ ........",
    // 0        1        2        3        4        5        6        7
    ".#####.. ...#.... .#####.. .#####.. ....##.. #######. ..####.. #######.",
    "#....##. ..##.... #.....#. #.....#. ...#.#.. #....... .#...... ......#.",
    "#...#.#. .#.#.... ......#. ......#. ..#..#.. ######.. #....... .....#..",
    "#..#..#. ...#.... ..####.. ..####.. .#...#.. ......#. ######.. ....#...",
    "#.#...#. ...#.... .#...... ......#. #######. ......#. #.....#. ...#....",
    "##....#. ...#.... #....... #.....#. .....#.. #.....#. #.....#. ...#....",
    ".#####.. .#####.. #######. .#####.. .....#.. .#####.. .#####.. ...#....",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 8        9        :        ;        <        =        >        ?
    ".#####.. .#####.. ........ ........ ....#... ........ .#...... .#####..",
    "#.....#. #.....#. ...##... ...##... ...#.... ........ ..#..... #.....#.",
    "#.....#. #.....#. ...##... ...##... ..#..... #######. ...#.... ......#.",
    ".#####.. .######. ........ ........ .#...... ........ ....#... ....##..",
    "#.....#. ......#. ...##... ...##... ..#..... #######. ...#.... ...#....",
    "#.....#. .....#.. ...##... ...##... ...#.... ........ ..#..... ........",
    ".#####.. .####... ........ ..#..... ....#... ........ .#...... ...#....",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // @        A        B        C        D        E        F        G
    ".#####.. ..###... ######.. .#####.. #####... #######. #######. .#####..",
    "#.....#. .#...#.. #.....#. #.....#. #....#.. #....... #....... #.....#.",
    "#.###.#. #.....#. #.....#. #....... #.....#. #....... #....... #.......",
    "#.#.#.#. #.....#. ######.. #....... #.....#. #####... #####... #..####.",
    "#.####.. #######. #.....#. #....... #.....#. #....... #....... #.....#.",
    "#....... #.....#. #.....#. #.....#. #....#.. #....... #....... #.....#.",
    ".#####.. #.....#. ######.. .#####.. #####... #######. #....... .#####..",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // H        I        J        K        L        M        N        O
    "#.....#. .#####.. ...####. #....#.. #....... #.....#. #.....#. .#####..",
    "#.....#. ...#.... .....#.. #...#... #....... ##...##. ##....#. #.....#.",
    "#.....#. ...#.... .....#.. #..#.... #....... #.#.#.#. #.#...#. #.....#.",
    "#######. ...#.... .....#.. ###..... #....... #..#..#. #..#..#. #.....#.",
    "#.....#. ...#.... #....#.. #..#.... #....... #.....#. #...#.#. #.....#.",
    "#.....#. ...#.... #....#.. #...#... #....... #.....#. #....##. #.....#.",
    "#.....#. .#####.. .####... #....#.. #######. #.....#. #.....#. .#####..",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // P        Q        R        S        T        U        V        W
    "######.. .#####.. ######.. .#####.. #######. #.....#. #.....#. #.....#.",
    "#.....#. #.....#. #.....#. #.....#. ...#.... #.....#. #.....#. #.....#.",
    "#.....#. #.....#. #.....#. #....... ...#.... #.....#. #.....#. #.....#.",
    "######.. #.....#. ######.. .#####.. ...#.... #.....#. .#...#.. #..#..#.",
    "#....... #...#.#. #...#... ......#. ...#.... #.....#. .#...#.. #.#.#.#.",
    "#....... #....#.. #....#.. #.....#. ...#.... #.....#. ..#.#... ##...##.",
    "#....... .####.#. #.....#. .#####.. ...#.... .#####.. ...#.... #.....#.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // X        Y        Z        [        \        ]        ^        _
    "#.....#. #.....#. #######. .####... #....... .####... ...#.... ........",
    ".#...#.. .#...#.. .....#.. .#...... .#...... ....#... ..#.#... ........",
    "..#.#... ..#.#... ....#... .#...... ..#..... ....#... .#...#.. ........",
    "...#.... ...#.... ...#.... .#...... ...#.... ....#... #.....#. ........",
    "..#.#... ...#.... ..#..... .#...... ....#... ....#... ........ ........",
    ".#...#.. ...#.... .#...... .#...... .....#.. ....#... ........ ........",
    "#.....#. ...#.... #######. .####... ......#. .####... ........ ........",
    "........ ........ ........ ........ ........ ........ ........ ########",
    // `        a        b        c        d        e        f        g
    "..#..... ........ #....... ........ ......#. ........ ...###.. ........",
    "...#.... ........ #....... ........ ......#. ........ ..#..... ........",
    "....#... .#####.. ######.. .#####.. .######. .#####.. ..#..... .######.",
    "........ ......#. #.....#. #....... #.....#. #.....#. #####... #.....#.",
    "........ .######. #.....#. #....... #.....#. #######. ..#..... #.....#.",
    "........ #.....#. #.....#. #....... #.....#. #....... ..#..... .######.",
    "........ .######. ######.. .#####.. .######. .#####.. ..#..... ......#.",
    "........ ........ ........ ........ ........ ........ ........ .#####..",
    // h        i        j        k        l        m        n        o
    "#....... ...#.... .....#.. #....... ..##.... ........ ........ ........",
    "#....... ........ ........ #....... ...#.... ........ ........ ........",
    "######.. ..##.... ....##.. #...#... ...#.... ###.##.. ######.. .#####..",
    "#.....#. ...#.... .....#.. #..#.... ...#.... #..#..#. #.....#. #.....#.",
    "#.....#. ...#.... .....#.. ###..... ...#.... #..#..#. #.....#. #.....#.",
    "#.....#. ...#.... .....#.. #..#.... ...#.... #..#..#. #.....#. #.....#.",
    "#.....#. ..###... #....#.. #...#... ..###... #..#..#. #.....#. .#####..",
    "........ ........ .####... ........ ........ ........ ........ ........",
    // p        q        r        s        t        u        v        w
    "........ ........ ........ ........ ..#..... ........ ........ ........",
    "........ ........ ........ ........ ..#..... ........ ........ ........",
    "######.. .######. #.####.. .######. ######.. #.....#. #.....#. #.....#.",
    "#.....#. #.....#. ##...... #....... ..#..... #.....#. #.....#. #..#..#.",
    "#.....#. #.....#. #....... .#####.. ..#..... #.....#. .#...#.. #..#..#.",
    "######.. .######. #....... ......#. ..#...#. #.....#. ..#.#... #..#..#.",
    "#....... ......#. #....... ######.. ...###.. .######. ...#.... .##.##..",
    "#....... ......#. ........ ........ ........ ........ ........ ........",
    // x        y        z        {        |        }        ~        house
    "........ ........ ........ ....##.. ...#.... .##..... ........ ........",
    "........ ........ ........ ...#.... ...#.... ...#.... ........ ...#....",
    ".#...#.. #.....#. #######. ...#.... ...#.... ...#.... .##..... ..#.#...",
    "..#.#... #.....#. .....#.. .##..... ...#.... ....##.. #..#..#. .#...#..",
    "...#.... #.....#. ...##... ...#.... ...#.... ...#.... ....##.. #.....#.",
    "..#.#... .######. .##..... ...#.... ...#.... ...#.... ........ #.....#.",
    ".#...#.. ......#. #######. ....##.. ...#.... .##..... ........ #######.",
    "........ .#####.. ........ ........ ........ ........ ........ ........",
};
// clang-format on

// Box-drawing bytes 179..218 as their four arms: up, down, left, right; each arm
// is 0 (none), 1 (single line) or 2 (double line).
constexpr const char* kBoxArms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101"};

constexpr uint8_t kFirstBox = 179;

void light(Glyph& glyph, int x, int y) {
  glyph[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80u >> x);
}

Glyph glyph_from_art(int code) {
  const int band = (code - 32) / kBandGlyphs;
  const int left = ((code - 32) % kBandGlyphs) * 9;
  Glyph glyph{};
  for (int y = 0; y < 8; ++y) {
    const char* row = kPrintableArt[band * 8 + y];
    for (int x = 0; x < 8; ++x) {
      if (row[left + x] == '#') light(glyph, x, y);
    }
  }
  return glyph;
}

void set_area(Glyph& glyph, int x1, int x2, int y1, int y2, bool lit) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const auto bit = static_cast<uint8_t>(0x80u >> x);
      uint8_t& row = glyph[static_cast<size_t>(y)];
      row = lit ? static_cast<uint8_t>(row | bit) : static_cast<uint8_t>(row & ~bit);
    }
  }
}

// Lines run through the middle pixel 3: a single line along it, a double line
// along 2 and 4. Where an arm meets the crossing direction it reaches that
// direction's far line (2 or 4 for a double, 3 otherwise) ...
int near_edge(int weight) {
  return weight == 2 ? 2 : 3;
}
int far_edge(int weight) {
  return weight == 2 ? 4 : 3;
}

// ... except a single arm meeting a double line that goes on through the glyph:
// that arm stops at the double line's nearer side. The reach is counted from the
// arm's own edge of the cell (0 for up and left; 6 minus it from 7 for the others).
int single_reach(int crossing, bool crossing_goes_through) {
  if (crossing != 2) return 3;
  return crossing_goes_through ? 2 : 4;
}

// A double arm is a bar three pixels wide with its middle cut out; the cuts of
// all double arms are made before any single line is drawn, so that a single
// line that crosses the gap keeps its pixels.
void draw_double_arms(Glyph& glyph, int up, int down, int left, int right) {
  const int vertical = up > down ? up : down, horizontal = left > right ? left : right;
  if (up == 2) set_area(glyph, 2, 4, 0, far_edge(horizontal), true);
  if (down == 2) set_area(glyph, 2, 4, near_edge(horizontal), 7, true);
  if (left == 2) set_area(glyph, 0, far_edge(vertical), 2, 4, true);
  if (right == 2) set_area(glyph, near_edge(vertical), 7, 2, 4, true);
  if (up == 2) set_area(glyph, 3, 3, 0, 3, false);
  if (down == 2) set_area(glyph, 3, 3, 3, 7, false);
  if (left == 2) set_area(glyph, 0, 3, 3, 3, false);
  if (right == 2) set_area(glyph, 3, 7, 3, 3, false);
}

void draw_single_arms(Glyph& glyph, int up, int down, int left, int right) {
  const int vertical = up > down ? up : down, horizontal = left > right ? left : right;
  const bool vertical_through = up == 2 && down == 2, horizontal_through = left == 2 && right == 2;
  if (up == 1) set_area(glyph, 3, 3, 0, single_reach(horizontal, horizontal_through), true);
  if (down == 1) set_area(glyph, 3, 3, 6 - single_reach(horizontal, horizontal_through), 7, true);
  if (left == 1) set_area(glyph, 0, single_reach(vertical, vertical_through), 3, 3, true);
  if (right == 1) set_area(glyph, 6 - single_reach(vertical, vertical_through), 7, 3, 3, true);
}

Glyph box_glyph(const char* arms) {
  const int up = arms[0] - '0', down = arms[1] - '0', left = arms[2] - '0', right = arms[3] - '0';
  Glyph glyph{};
  draw_double_arms(glyph, up, down, left, right);
  draw_single_arms(glyph, up, down, left, right);
  return glyph;
}

Glyph repeated(uint8_t even_row, uint8_t odd_row) {
  Glyph glyph{};
  for (size_t y = 0; y < 8; ++y) glyph[y] = (y % 2 == 0) ? even_row : odd_row;
  return glyph;
}

Glyph rows_lit(int first, int last) {
  Glyph glyph{};
  for (int y = first; y <= last; ++y) glyph[static_cast<size_t>(y)] = 0xFF;
  return glyph;
}

// Shades and blocks at 176..178 and 219..223.
void add_shades_and_blocks(GlyphTable& table) {
  table[176] = repeated(0x88, 0x22);
  table[177] = repeated(0xAA, 0x55);
  table[178] = repeated(0x77, 0xDD);
  table[219] = rows_lit(0, 7);
  table[220] = rows_lit(4, 7);
  table[221] = repeated(0xF0, 0xF0);
  table[222] = repeated(0x0F, 0x0F);
  table[223] = rows_lit(0, 3);
}

GlyphTable make_font() {
  GlyphTable table{};
  // Every byte without a glyph of its own shows as a small hollow square.
  const Glyph small_square = {0x00, 0x00, 0x3C, 0x24, 0x24, 0x3C, 0x00, 0x00};
  for (Glyph& glyph : table) glyph = small_square;
  table[0] = Glyph{};
  for (int code = 32; code <= 127; ++code) table[static_cast<size_t>(code)] = glyph_from_art(code);
  for (int i = 0; i < 40; ++i) table[static_cast<size_t>(kFirstBox + i)] = box_glyph(kBoxArms[i]);
  add_shades_and_blocks(table);
  return table;
}

}  // namespace

const std::array<std::array<uint8_t, 8>, 256>& font_glyphs() {
  static const GlyphTable table = make_font();
  return table;
}
