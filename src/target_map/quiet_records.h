#pragma once
// The point pass's run over the records that write nothing: continuation records
// whose point lies outside the cell or whose feature is not converted, and start
// records whose polyline begins no block. Most records of a tile are such in
// every cell, so the pass spends most of its time here.
#include <cstdint>

#include "grid/grid_planner.h"
#include "ui/colour_table.h"

// What the run carries from record to record.
struct QuietRunState {
  const GridCell* cell = nullptr;
  const ColourTable* colours = nullptr;
  bool in_cell = false;  // whether the current polyline's start point lies in the cell
  int16_t colour = 0;    // the current polyline's colour; 0 when not converted
};

// Passes over the quiet records from record on, before end, taking in the start
// records among them, and returns the first record that is not quiet: a start
// record whose point lies in the cell and whose feature (the record after it) is
// converted, or whose feature record lies at or beyond end; or a continuation
// record of a converted feature whose point lies in the cell (its comparison
// with the comparison point is the caller's). end when every record is quiet.
// record and end lie a whole number of 10-byte records apart.
const uint8_t* pass_quiet_run(const uint8_t* record, const uint8_t* end, QuietRunState& state);

namespace quiet_records {

// The record at a time run, and the one that tests sixteen records at once with the
// processor's 256-bit integer instructions; pass_quiet_run takes the wide one
// where the processor has them (wide_run_available), and only there may it run.
const uint8_t* plain_run(const uint8_t* record, const uint8_t* end, QuietRunState& state);
const uint8_t* wide_run(const uint8_t* record, const uint8_t* end, QuietRunState& state);
bool wide_run_available();

}  // namespace quiet_records
