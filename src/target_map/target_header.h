#pragma once
// The eight header lines of a target map file.
#include <string>

#include "format/text_sink.h"
#include "grid/grid_planner.h"

void write_target_header(TextSink& sink, const GridCell& cell, float radius);
// The same eight lines as text, each ended by CR LF.
std::string target_header_text(const GridCell& cell, float radius);
