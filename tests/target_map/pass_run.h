#pragma once
// Runs the extraction passes of one or more cells over a source map file, as the
// cell loop does, and hands back the bytes each cell's passes wrote.
#include <string>

#include "grid/grid_planner.h"
#include "platform/text_file.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "target_map/label_extraction.h"
#include "target_map/source_map_bytes.h"
#include "target_map/vector_extraction.h"
#include "ui/colour_table.h"
#include "ui/console/console.h"

namespace pass_run {

// A cell 64000 raw units wide and 35000 high whose north-west corner is
// 60 N 130 W, or any other corner. Offsets of 100 raw units are 4 target units
// and 1 pixel on both axes.
inline constexpr int32_t kLeft = 1800000;
inline constexpr int32_t kTop = 1080000;

inline GridCell test_cell(int32_t left = kLeft, int32_t top = kTop) {
  GridCell cell;
  cell.row = 1;
  cell.column = 1;
  cell.top = top;
  cell.bottom = top + 35000;
  cell.left = left;
  cell.right = left + 64000;
  cell.top_latitude = static_cast<float>(90.0 - cell.top / 36000.0);
  cell.south_latitude = static_cast<float>(90.0 - cell.bottom / 36000.0);
  cell.left_longitude = static_cast<float>(180.0 - cell.left / 36000.0);
  cell.east_longitude = static_cast<float>(180.0 - cell.right / 36000.0);
  cell.vertical_scale = static_cast<float>(1400.0 / 35000.0);
  cell.target_units_per_degree = static_cast<float>(cell.vertical_scale * 36000.0);
  cell.screen_scale = static_cast<float>(640.0 / 64000.0);
  cell.screen_pixels_per_degree = static_cast<float>(cell.screen_scale * 36000.0);
  cell.target_file_name = "testaa.dmf";
  return cell;
}

// A raw point relative to the north-west corner of the test cell.
inline source_map_bytes::RawPoint at(int32_t dx, int32_t dy) {
  return {kLeft + dx, kTop + dy};
}

struct CellOutput {
  std::string text;  // everything the passes wrote into the cell's file
  VectorResult vectors;
  int16_t label_lines = 0;
  int64_t offset_after_vectors = 0;
  bool end_after_vectors = false;
};

struct PassRun {
  source_map_bytes::ScratchFolder folder;
  Console console = make_console();
  ColourTable colours{};
  PolylineState state;
  SourceMapReader reader;
  SourceMapHeader header;

  // Features 3 and 15 are converted in colours 10 and 12; all others are not.
  PassRun() {
    colours[3] = 10;
    colours[15] = 12;
    console.record_snapshots = false;
    console_set_graphics_mode(console);
  }

  // Writes the source map file and opens it, reading its header.
  void open_map(const std::string& bytes, const std::string& name = "source.map") {
    source_map_bytes::write_file(name, bytes);
    reader = open_source_map(name);
    header = read_header(reader);
  }

  // The point pass alone, or all three passes, for one cell.
  CellOutput run_cell(const GridCell& cell, bool with_labels = true) {
    CellOutput output;
    {
      TextFile file = create_text_file("cell.dmf");
      TextSink sink{&file, 0};
      output.vectors =
          extract_vectors(cell, reader, header.point_count, sink, colours, console, state);
      output.offset_after_vectors = next_offset(reader);
      output.end_after_vectors = at_end(reader);
      if (with_labels) {
        output.label_lines = extract_labels(cell, reader, sink, header.label_count_low, console);
        extract_trailing(cell, reader, sink, console);
      }
      close_text_file(file);
    }
    output.text = read_file_bytes("cell.dmf");
    return output;
  }
};

}  // namespace pass_run
