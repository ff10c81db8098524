/*
 * Turns the command line into a ParsedCommand: the action, the options, or a usage error with its
 * message. The first argument picks the action; for convert, one loop walks the rest, sending long
 * options, short groups and operands to their own parsers. These share one OptionParse, which
 * holds the position, the choices made so far and the first failure. Feature rows and colours are
 * gathered apart and joined into the options' colours only after the last argument, so the order
 * of those options does not matter. Values are checked here before the command is used.
 */
#include "batch/batch_options.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "overview/tile_overview.h"
#include "ui/console/line_input.h"
#include "ui/feature_screen.h"
#include "ui/radius_prompt.h"

namespace {

// The feature screen's rows and what the command line changes in them.
struct FeatureChoices {
  std::array<FeatureRow, 6> rows = default_feature_rows();
  ColourTable working = default_colour_table();
};

// The state shared by the parsers of one command line. It refers to the caller's arguments and
// does not own them, and the string views cut from them point there too, so the list must outlive
// the parse.
struct OptionParse {
  ParsedCommand command;
  FeatureChoices features;
  const std::vector<std::string>& arguments;
  std::size_t at = 1;  // the argument after "convert"
  bool failed = false;
};

// Only the first message is kept, so a caller may report a more general error after a more exact
// one without hiding it. It returns false so that a parser can fail in one return statement.
bool fail(OptionParse& parse, std::string message) {
  if (!parse.failed) parse.command.message = std::move(message);
  parse.failed = true;
  return false;
}

// ASCII letters only, whatever the locale; other bytes pass unchanged.
std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

// The index of the row whose description begins with the given word, in either letter case, or -1.
// The row written P/O is also found without its slash: "po" becomes "PO", then "P/O". The index
// holds for the parse's own rows too, as they start from the same defaults and only their flags
// change.
int row_of(std::string_view name) {
  std::string wanted = upper_case(name);
  if (wanted == "PO") wanted = "P/O";
  const std::array<FeatureRow, 6> rows = default_feature_rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& text = rows[i].description;
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find(' ', first);
    // When no space follows the word, last is npos and the count is far too large, but substr cuts
    // it at the end of the text.
    if (text.substr(first, last - first) == wanted) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// The list replaces the default choice and does not add to it: every flag is cleared first, so a
// second --features also undoes the one before it.
bool set_features(OptionParse& parse, std::string_view list) {
  for (FeatureRow& row : parse.features.rows) row.flag = "{N}";
  if (list.empty()) return true;  // no row converted
  // For "RD,TO" the first comma is at 2, giving "RD" and a new start at 3; no comma follows, so
  // "TO" is the last name and the loop returns.
  for (std::size_t start = 0;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view name = list.substr(start, comma - start);
    const int row = row_of(name);
    if (row < 0) {
      return fail(parse, "unknown feature row '" + std::string(name) +
                             "' in --features (rows: RD, PP, PO, RR, ST, TO)");
    }
    parse.features.rows[static_cast<std::size_t>(row)].flag = "{Y}";
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// A whole number from low to high, in plain digits.
bool read_whole_number(std::string_view text, int low, int high, int& value) {
  // Five digits give at most 99999, so the sum cannot overflow an int. Leading zeros count as
  // digits: "000012" is refused.
  if (text.empty() || text.size() > 5) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high;
}

// Changes the row's colour but not whether the row is converted, which is up to --features.
bool set_colour(OptionParse& parse, std::string_view choice) {
  const std::size_t equals = choice.find('=');
  if (equals == std::string_view::npos) {
    return fail(parse, "--colour needs ROW=N, not '" + std::string(choice) + "'");
  }
  const int row = row_of(choice.substr(0, equals));
  if (row < 0) {
    return fail(parse, "unknown feature row '" + std::string(choice.substr(0, equals)) +
                           "' in --colour (rows: RD, PP, PO, RR, ST, TO)");
  }
  int colour = 0;
  if (!read_whole_number(choice.substr(equals + 1), 0, 15, colour)) {
    return fail(parse, "colour '" + std::string(choice.substr(equals + 1)) +
                           "' in --colour is not a number from 0 to 15");
  }
  // The colour table is indexed by feature code and not by row, so the row's code is looked up
  // first.
  const int code = parse.features.rows[static_cast<std::size_t>(row)].feature_code;
  parse.features.working[static_cast<std::size_t>(code)] = static_cast<int16_t>(colour);
  return true;
}

bool set_radius(OptionParse& parse, std::string_view text) {
  std::string message;
  if (!read_radius(text, parse.command.options.radius, message)) return fail(parse, message);
  return true;
}

bool set_jobs(OptionParse& parse, std::string_view text) {
  if (!read_whole_number(text, 1, kMostJobs, parse.command.options.jobs)) {
    return fail(parse, "jobs '" + std::string(text) + "' is not a number from 1 to 1024");
  }
  return true;
}

// A size as GNU tools take it: a whole number of bytes, or of KiB, MiB or GiB
// with the suffix K, M or G (either letter case).
bool read_size(std::string_view text, uint64_t& bytes) {
  int shift = 0;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K':
      case 'k':
        shift = 10;
        break;
      case 'M':
      case 'm':
        shift = 20;
        break;
      case 'G':
      case 'g':
        shift = 30;
        break;
      default:
        break;
    }
  }
  // Once the suffix is gone, a lone "K" leaves nothing and is refused below. Twelve digits at most
  // keep the sum well within 64 bits.
  if (shift != 0) text.remove_suffix(1);
  if (text.empty() || text.size() > 12) return false;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  // Checked before the shift, so the result never passes 2^50 and no bits are lost. With G, for
  // example, the value may be at most 2^20; "64K" passes and gives 64 << 10 = 65536 bytes.
  if (value > (uint64_t{1} << 50) >> shift) return false;
  bytes = value << shift;
  return true;
}

bool set_memory(OptionParse& parse, std::string_view text) {
  // emplace makes the optional hold a value even when the text is then refused, but the failure
  // ends the parse as a usage error.
  if (!read_size(text, parse.command.options.index_memory.emplace())) {
    return fail(parse, "memory size '" + std::string(text) +
                           "' is not a whole number with an optional K, M or G suffix");
  }
  return true;
}

bool set_output(OptionParse& parse, std::string_view text) {
  if (text.empty()) return fail(parse, "the output folder's name is empty");
  parse.command.options.output_folder = std::string(text);
  return true;
}

// Cells and box are kept in separate optionals, so giving one leaves the other as it was.
bool set_selection(OptionParse& parse, std::string_view name, std::string_view value) {
  CellSelection& selection = parse.command.options.selection;
  std::string message;
  const bool good = name == "cells" ? read_cell_range(value, selection.cells.emplace(), message)
                                    : read_degree_box(value, selection.box.emplace(), message);
  return good || fail(parse, message);
}

// An option that takes a value, by its long name.
bool set_value(OptionParse& parse, std::string_view name, std::string_view value) {
  if (name == "radius") return set_radius(parse, value);
  if (name == "cells" || name == "bbox") return set_selection(parse, name, value);
  if (name == "features") return set_features(parse, value);
  if (name == "colour" || name == "color") return set_colour(parse, value);
  if (name == "output") return set_output(parse, value);
  if (name == "memory") return set_memory(parse, value);
  // Whatever name is left is taken as jobs, so a name added to takes_value needs its own branch
  // above.
  return set_jobs(parse, value);
}

// Decides whether an option uses up the next argument, so it must list the same names as set_value
// handles.
bool takes_value(std::string_view name) {
  return name == "radius" || name == "features" || name == "colour" || name == "color" ||
         name == "output" || name == "jobs" || name == "cells" || name == "bbox" ||
         name == "memory";
}

// A flag, by its long name; false when there is none of that name.
bool set_flag(OptionParse& parse, std::string_view name) {
  BatchOptions& options = parse.command.options;
  if (name == "overview") {
    if (!tile_overview_available()) return fail(parse, "this build draws no overview pictures");
    options.overview = true;
  } else if (name == "quiet") {
    options.quiet = true;
  } else if (name == "no-wait") {
    options.wait_for_folder = false;
  } else if (name == "dry-run") {
    options.dry_run = true;
  } else if (name == "no-clobber") {
    options.no_clobber = true;
  } else if (name == "strict") {
    options.strict = true;
  } else if (name == "help") {
    // The parse goes on after help or version: a later one replaces it, and a later error still
    // turns the command into a usage error.
    parse.command.action = CommandAction::help;
  } else if (name == "version") {
    parse.command.action = CommandAction::version;
  } else {
    return false;
  }
  return true;
}

// The value of an option given as the next argument.
bool next_value(OptionParse& parse, std::string_view shown, std::string_view& value) {
  if (parse.at + 1 >= parse.arguments.size()) {
    return fail(parse, "option '" + std::string(shown) + "' needs a value");
  }
  // Moves onto the value, and the loop in parse_convert then steps past it. The value is taken as
  // it stands, even when it begins with a dash.
  value = parse.arguments[++parse.at];
  return true;
}

// The value follows the equals sign or is the next argument. An empty one after the sign counts as
// given, so "--features=" selects no row.
bool parse_long_option(OptionParse& parse, std::string_view argument) {
  const std::size_t equals = argument.find('=');
  const std::string_view name =
      argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
  const std::string shown = "--" + std::string(name);
  if (takes_value(name)) {
    std::string_view value;
    if (equals != std::string_view::npos)
      value = argument.substr(equals + 1);
    else if (!next_value(parse, shown, value))
      return false;
    return set_value(parse, name, value);
  }
  // set_flag serves here to tell a known flag from an unknown name, so that each gets its own
  // message. The flag it sets on the way does not matter, as the command fails.
  if (equals != std::string_view::npos && set_flag(parse, name)) {
    return fail(parse, "option '" + shown + "' takes no value");
  }
  // set_flag also returns false for an overview this build cannot draw; its own message came first
  // and stays.
  if (!set_flag(parse, name)) return fail(parse, "unknown option '" + shown + "'");
  return true;
}

std::string_view long_name_of(char letter) {
  switch (letter) {
    case 'r':
      return "radius";
    case 'o':
      return "output";
    case 'j':
      return "jobs";
    case 'q':
      return "quiet";
    case 'h':
      return "help";
    default:
      return {};
  }
}

// Short options, grouped as in -qj4; a value is the rest of the group or the
// next argument.
bool parse_short_options(OptionParse& parse, std::string_view group) {
  // In "-qj4", q is a flag and the loop goes on; j takes a value, so the rest, "4", is its value
  // and ends the group. In "-qj" the rest is empty and the next argument is used.
  for (std::size_t i = 1; i < group.size(); ++i) {
    const std::string_view name = long_name_of(group[i]);
    const std::string shown = "-" + std::string(1, group[i]);
    if (name.empty()) return fail(parse, "unknown option '" + shown + "'");
    if (!takes_value(name)) {
      set_flag(parse, name);
      continue;
    }
    std::string_view value = group.substr(i + 1);
    if (value.empty() && !next_value(parse, shown, value)) return false;
    return set_value(parse, name, value);
  }
  return true;
}

// Stops at the first failure. A lone "-" counts as an operand, as does everything after "--".
void parse_convert(OptionParse& parse) {
  bool options_ended = false;
  for (; parse.at < parse.arguments.size() && !parse.failed; ++parse.at) {
    const std::string_view argument = parse.arguments[parse.at];
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      parse.command.options.operands.emplace_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument[1] == '-') {
      parse_long_option(parse, argument);
    } else {
      parse_short_options(parse, argument);
    }
  }
  // Help and version need no operands, so they leave before that check.
  if (parse.failed || parse.command.action != CommandAction::convert) return;
  if (parse.command.options.operands.empty()) fail(parse, "convert: no tile or folder given");
  parse.command.options.colours = selected_colours(parse.features.rows, parse.features.working);
}

}  // namespace

// The radius is written only when the text is good; on failure it keeps its value and the message
// says why.
bool read_radius(std::string_view text, float& radius, std::string& message) {
  float value = 0.0f;
  const NumberReply reply = parse_single(text, value);
  if (reply == NumberReply::not_a_number) {
    message = "radius '" + std::string(text) + "' is not a number";
    return false;
  }
  if (reply == NumberReply::overflow || !is_good_radius(value)) {
    message = "radius '" + std::string(text) + "' is not between 5 and 50";
    return false;
  }
  radius = value;
  return true;
}

ColourTable default_batch_colours() {
  return selected_colours(default_feature_rows(), default_colour_table());
}

ParsedCommand parse_command_line(const std::vector<std::string>& arguments, int default_jobs) {
  OptionParse parse{.command = {}, .features = {}, .arguments = arguments};
  // Set before the options are read, so that --jobs overrides it.
  parse.command.options.jobs = default_jobs;
  // The list must hold at least one argument, or at() throws.
  const std::string& first = arguments.at(0);
  if (first == "--help" || first == "-h") {
    parse.command.action = CommandAction::help;
  } else if (first == "--version") {
    parse.command.action = CommandAction::version;
  } else if (first == "convert") {
    parse.command.action = CommandAction::convert;
    parse_convert(parse);
  } else if (first.size() > 1 && first[0] == '-') {
    fail(parse, "unknown option '" + first + "'");
  } else {
    fail(parse,
         "unknown command '" + first + "' (the commands are convert, info, import and export)");
  }
  // Set last, so that a failure wins over any action chosen on the way.
  if (parse.failed) parse.command.action = CommandAction::usage_error;
  return parse.command;
}
