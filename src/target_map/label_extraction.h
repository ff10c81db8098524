#pragma once
// Label extraction: the gazetteer labels and the trailing records that lie in a
// cell, written after the vector section and shown on the preview.
#include <cstdint>

#include "format/text_sink.h"
#include "grid/grid_planner.h"
#include "source_map/source_map_reader.h"
#include "ui/console/console.h"

// Returns the cell's label line count.
int16_t extract_labels(const GridCell& cell, SourceMapReader& reader, TextSink& sink,
                       uint16_t label_count, Console& console);
void extract_trailing(const GridCell& cell, SourceMapReader& reader, TextSink& sink,
                      Console& console);
