#pragma once
// The command line of dcw2dmf: --help, --version, and convert with its options
// and its tiles and folders.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cell_selection.h"
#include "ui/colour_table.h"

inline constexpr float kDefaultBatchRadius = 15.0f;
inline constexpr int kMostJobs = 1024;

struct BatchOptions {
  float radius = kDefaultBatchRadius;
  ColourTable colours{};      // as the feature screen writes it for the choices
  std::string output_folder;  // empty: the current folder
  int jobs = 1;               // at least 1
  bool overview = false;
  bool quiet = false;
  bool dry_run = false;         // list the files, write nothing
  bool no_clobber = false;      // refuse when a file to be written exists
  bool strict = false;          // refuse odd tiles instead of warning of them
  CellSelection selection;      // the part of each tile converted (all of it by default)
  bool wait_for_folder = true;  // while another batch converts into the output folder
  // The most bytes one tile's index may take (--memory; 0 converts every tile
  // by the per-cell passes); none given: the smaller of 1 GiB and a quarter of
  // the machine's memory (batch_memory.h).
  std::optional<uint64_t> index_memory;
  std::vector<std::string> operands;  // tiles and folders, in the order given
};

enum class CommandAction : uint8_t { help, version, convert, usage_error };

struct ParsedCommand {
  CommandAction action = CommandAction::usage_error;
  BatchOptions options;
  std::string message;  // for a usage error: the line without "dcw2dmf: "
};

// The arguments after the program's name (at least one). default_jobs is what
// -j stands at when not given.
ParsedCommand parse_command_line(const std::vector<std::string>& arguments, int default_jobs);

// The radius as the radius prompt reads its reply; false with the message
// (without "dcw2dmf: ") when it is not a number from 5 to 50.
bool read_radius(std::string_view text, float& radius, std::string& message);

// The feature screen's row (0 to 5) whose abbreviation is name, as the screen
// shows it in its description ("P/O" also written "PO"), in any letter case; -1
// when no row has it.
int row_of(std::string_view name);

// The colour table of the feature screen's defaults.
ColourTable default_batch_colours();
