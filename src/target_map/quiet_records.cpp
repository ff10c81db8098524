#include "target_map/quiet_records.h"

#include "grid/cell_transform.h"
#include "grid/raw_arithmetic.h"
#include "source_map/decode.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int64_t kRecordSize = 10;
constexpr uint8_t kStartFlag = 0xFF;

// Whether value lies from low to high (low <= high), in one unsigned comparison.
inline bool within(int32_t value, int32_t low, int32_t high) {
  return static_cast<uint32_t>(value) - static_cast<uint32_t>(low) <=
         static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
}

// Takes in the start record at record when it is quiet (its polyline begins no
// block) and returns the record after its feature record; returns record itself
// when it is not quiet.
inline const uint8_t* take_in_start(const uint8_t* record, const uint8_t* end,
                                    QuietRunState& state) {
  if (record + kRecordSize >= end) return record;
  const bool inside = point_in_cell(*state.cell, decode_be32(record + 2), decode_be32(record + 6));
  const int16_t colour = (*state.colours)[record[kRecordSize] & 0x0F];
  if (inside && colour != 0) return record;
  state.in_cell = inside;
  state.colour = colour;
  return record + 2 * kRecordSize;
}

#if defined(__x86_64__)

constexpr int64_t kGroupRecords = 16;
constexpr int64_t kGroupSize = kGroupRecords * kRecordSize;
constexpr char kZero = static_cast<char>(0x80);  // a shuffle index that gives a zero byte

// A 16-byte load at a record holds two records: the first whole (flag at byte 0,
// longitude at bytes 2-5, latitude at 6-9), and the second's flag (byte 10) and
// longitude (bytes 12-15). A load 4 bytes further on holds both latitudes where
// the first load holds the longitudes. Two such loads fill the two halves of a
// 256-bit register: records 0-1 and 4-5 of a group, or 2-3 and 6-7.
__attribute__((target("avx2"))) inline __m256i load_record_pairs(const uint8_t* first,
                                                                 const uint8_t* second) {
  // Each half loaded into both halves and the two blended: loads and a blend keep
  // the processor's shuffle units free for the byte shuffles.
  const __m256i low =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)));
  const __m256i high =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(second)));
  return _mm256_blend_epi32(low, high, 0xF0);
}

// The big-endian fields at bytes 2-5 and 12-15 of each half of the two registers,
// byte-swapped into the 32-bit lanes of records 0-7 in order.
__attribute__((target("avx2"))) inline __m256i field_lanes(__m256i pairs_01_45,
                                                           __m256i pairs_23_67) {
  const __m256i to_low = _mm256_setr_epi8(5, 4, 3, 2, 15, 14, 13, 12, kZero, kZero, kZero, kZero,
                                          kZero, kZero, kZero, kZero, 5, 4, 3, 2, 15, 14, 13, 12,
                                          kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero);
  const __m256i to_high = _mm256_setr_epi8(kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero,
                                           5, 4, 3, 2, 15, 14, 13, 12, kZero, kZero, kZero, kZero,
                                           kZero, kZero, kZero, kZero, 5, 4, 3, 2, 15, 14, 13, 12);
  return _mm256_or_si256(_mm256_shuffle_epi8(pairs_01_45, to_low),
                         _mm256_shuffle_epi8(pairs_23_67, to_high));
}

// The flag bytes (bytes 0 and 10 of each half) in the lanes field_lanes gives.
__attribute__((target("avx2"))) inline __m256i flag_lanes(__m256i pairs_01_45,
                                                          __m256i pairs_23_67) {
  const __m256i to_low =
      _mm256_setr_epi8(0, kZero, kZero, kZero, 10, kZero, kZero, kZero, kZero, kZero, kZero, kZero,
                       kZero, kZero, kZero, kZero, 0, kZero, kZero, kZero, 10, kZero, kZero, kZero,
                       kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero);
  const __m256i to_high =
      _mm256_setr_epi8(kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, 0, kZero, kZero,
                       kZero, 10, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero,
                       kZero, kZero, 0, kZero, kZero, kZero, 10, kZero, kZero, kZero);
  return _mm256_or_si256(_mm256_shuffle_epi8(pairs_01_45, to_low),
                         _mm256_shuffle_epi8(pairs_23_67, to_high));
}

// All ones in the lanes whose value lies from low to low + extent, in unsigned terms
// (as `within` tests one value).
__attribute__((target("avx2"))) inline __m256i lanes_within(__m256i values, __m256i low,
                                                            __m256i extent) {
  const __m256i offset = _mm256_sub_epi32(values, low);
  return _mm256_cmpeq_epi32(_mm256_min_epu32(offset, extent), offset);
}

__attribute__((target("avx2"))) inline uint32_t lane_bits(__m256i lanes) {
  return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
}

struct WideBounds {
  __m256i left, width, top, height;
};

// Bit i for record i of a group: whether its flag byte is the start flag, and
// whether its point lies in the cell.
struct GroupBits {
  uint32_t starts = 0, inside = 0;
};

// The bits of eight records from eight.
__attribute__((target("avx2"))) inline GroupBits eight_bits(const uint8_t* eight,
                                                            const WideBounds& bounds) {
  const uint8_t* const y = eight + 4;
  const __m256i pairs_01_45 = load_record_pairs(eight, eight + 40);
  const __m256i pairs_23_67 = load_record_pairs(eight + 20, eight + 60);
  const __m256i latitude_01_45 = load_record_pairs(y, y + 40);
  const __m256i latitude_23_67 = load_record_pairs(y + 20, y + 60);
  const __m256i starts =
      _mm256_cmpeq_epi32(flag_lanes(pairs_01_45, pairs_23_67), _mm256_set1_epi32(kStartFlag));
  const __m256i inside = _mm256_and_si256(
      lanes_within(field_lanes(pairs_01_45, pairs_23_67), bounds.left, bounds.width),
      lanes_within(field_lanes(latitude_01_45, latitude_23_67), bounds.top, bounds.height));
  return {lane_bits(starts), lane_bits(inside)};
}

__attribute__((target("avx2"))) inline GroupBits group_bits(const uint8_t* group,
                                                            const WideBounds& bounds) {
  const GroupBits first = eight_bits(group, bounds);
  const GroupBits second = eight_bits(group + 8 * kRecordSize, bounds);
  return {first.starts | second.starts << 8, first.inside | second.inside << 8};
}

// Whether a group's start records are all quiet and their feature records lie in
// the group: no point of it lies in the cell (so neither does any start point),
// no start record is the group's last, and none directly follows another (where
// the second would be the first's feature record).
inline bool starts_all_outside(const GroupBits& bits) {
  constexpr uint32_t kLast = 1u << (kGroupRecords - 1);
  return bits.inside == 0 && (bits.starts & ((bits.starts >> 1) | kLast)) == 0;
}

// What the group at a time run keeps of the run's state: the state as it was
// before the last start record that groups took in, and that record's feature
// record (none when no group has yet). Its colour is looked up only when needed.
struct RunningPolyline {
  int16_t colour;
  bool in_cell;
  const uint8_t* last_feature = nullptr;
};

// Takes in the group's start records when starts_all_outside: the polyline is now
// the last one's, whose start point lies outside the cell. Without a jump: one
// group in a few has a start record, at random.
inline void take_in_outside_starts(const uint8_t* group, uint32_t starts,
                                   RunningPolyline& polyline) {
  const int last = 31 - __builtin_clz(starts | 1u);
  const uintptr_t feature = reinterpret_cast<uintptr_t>(group + (last + 1) * kRecordSize);
  const uintptr_t kept = reinterpret_cast<uintptr_t>(polyline.last_feature);
  const uintptr_t taken = uintptr_t{0} - uintptr_t{starts != 0};
  polyline.last_feature = reinterpret_cast<const uint8_t*>((feature & taken) | (kept & ~taken));
}

// The run's state as of the last record taken in.
inline void settle(RunningPolyline& polyline, const ColourTable& colours, QuietRunState& state) {
  if (polyline.last_feature != nullptr) {
    polyline.colour = colours[polyline.last_feature[0] & 0x0F];
    polyline.in_cell = false;
    polyline.last_feature = nullptr;
  }
  state.colour = polyline.colour;
  state.in_cell = polyline.in_cell;
}

// Runs a group at a time while every start record of the group is quiet and no
// point lies in the cell; a group with more is run a record at a time from its
// first start record or continuation record whose point the current polyline
// keeps. A cell that holds no points (west edge east of its east edge, or north
// edge south of its south edge) is run by the plain run: the lane test would take
// its bounds to wrap around.
__attribute__((target("avx2"))) const uint8_t* run_by_groups(const uint8_t* record,
                                                             const uint8_t* end,
                                                             QuietRunState& state) {
  const GridCell& cell = *state.cell;
  if (cell.left > cell.right || cell.top > cell.bottom) {
    return quiet_records::plain_run(record, end, state);
  }
  const WideBounds bounds{
      _mm256_set1_epi32(cell.left), _mm256_set1_epi32(raw_difference(cell.right, cell.left)),
      _mm256_set1_epi32(cell.top), _mm256_set1_epi32(raw_difference(cell.bottom, cell.top))};
  const ColourTable& colours = *state.colours;
  RunningPolyline polyline{state.colour, state.in_cell};
  while (end - record >= kGroupSize) {
    const GroupBits bits = group_bits(record, bounds);
    if (__builtin_expect(starts_all_outside(bits), 1)) {
      take_in_outside_starts(record, bits.starts, polyline);
      record += kGroupSize;
      continue;
    }
    settle(polyline, colours, state);
    const uint32_t busy = bits.starts | (state.colour != 0 ? bits.inside : 0u);
    if (busy == 0) {
      record += kGroupSize;
      continue;
    }
    const uint8_t* const at = record + __builtin_ctz(busy) * kRecordSize;
    if (at[0] != kStartFlag) return at;
    record = take_in_start(at, end, state);
    if (record == at) return at;
    polyline = {state.colour, state.in_cell};
  }
  settle(polyline, colours, state);
  return quiet_records::plain_run(record, end, state);
}

#endif

}  // namespace

namespace quiet_records {

// The bounds in locals and the test of a point's longitude first, in one unsigned
// comparison: most points of a tile lie west or east of a cell.
const uint8_t* plain_run(const uint8_t* record, const uint8_t* end, QuietRunState& state) {
  const int32_t left = state.cell->left, right = state.cell->right;
  const int32_t top = state.cell->top, bottom = state.cell->bottom;
  // A cell whose west edge lies east of its east edge (as a cell planned beyond a
  // pole can) holds no point; `within` alone would take it to wrap around.
  const bool holds_points = left <= right && top <= bottom;
  bool keeps_points = holds_points && state.colour != 0;
  for (; record < end; record += kRecordSize) {
    if (__builtin_expect(record[0] == kStartFlag, 0)) {
      const uint8_t* const next = take_in_start(record, end, state);
      if (next == record) return record;
      keeps_points = holds_points && state.colour != 0;
      record = next - kRecordSize;
      continue;
    }
    if (!keeps_points) continue;
    if (__builtin_expect(!within(decode_be32(record + 2), left, right), 1)) continue;
    if (within(decode_be32(record + 6), top, bottom)) return record;
  }
  return end;
}

#if defined(__x86_64__)
const uint8_t* wide_run(const uint8_t* record, const uint8_t* end, QuietRunState& state) {
  return run_by_groups(record, end, state);
}

bool wide_run_available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}
#else
const uint8_t* wide_run(const uint8_t* record, const uint8_t* end, QuietRunState& state) {
  return plain_run(record, end, state);
}

bool wide_run_available() {
  return false;
}
#endif

}  // namespace quiet_records

const uint8_t* pass_quiet_run(const uint8_t* record, const uint8_t* end, QuietRunState& state) {
  static const auto run =
      quiet_records::wide_run_available() ? quiet_records::wide_run : quiet_records::plain_run;
  return run(record, end, state);
}
