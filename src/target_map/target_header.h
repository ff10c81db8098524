#pragma once
// The eight header lines of a target map file.
#include "format/text_sink.h"
#include "grid/grid_planner.h"

void write_target_header(TextSink& sink, const GridCell& cell, float radius);
