/*
 * Runs the info command: the arguments are parsed whole into a request, then each operand is
 * looked up and its tiles are read and printed one by one. A usage error ends the run before any
 * tile is read, while a tile or operand that fails is named on the messages stream and the rest
 * still go on, with status 1 at the end. The flag for the first report is shared by all operands,
 * so that blank lines fall only between reports.
 */
#include "batch/info_command.h"

#include <string_view>

#include "batch/batch_options.h"
#include "batch/batch_tiles.h"
#include "batch/help_text.h"
#include "batch/info_report.h"
#include "platform/fatal_error.h"

namespace {

struct InfoRequest {
  bool json = false;
  bool help = false;
  bool with_grid = false;
  float radius = kDefaultBatchRadius;
  std::vector<std::string> operands;
};

// Giving a radius is what asks for the grid; without it the default radius still goes to
// find_batch_tiles, but no grid is shown.
bool take_radius(InfoRequest& request, std::string_view text, std::string& message) {
  request.with_grid = true;
  return read_radius(text, request.radius, message);
}

// The value of -r or --radius: after "=", the rest of "-rNM", or the next argument.
bool radius_option(InfoRequest& request, const std::vector<std::string>& arguments, std::size_t& at,
                   std::string_view inline_value, bool has_inline, std::string& message) {
  if (has_inline) return take_radius(request, inline_value, message);
  if (at + 1 >= arguments.size()) {
    message = "option '" + arguments[at] + "' needs a value";
    return false;
  }
  // The index belongs to the loop in parse_info, so moving it on here keeps the value from being
  // read again as an operand.
  return take_radius(request, arguments[++at], message);
}

bool parse_info(const std::vector<std::string>& arguments, InfoRequest& request,
                std::string& message) {
  bool options_ended = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    // A lone "-" or an empty argument counts as an operand, as does everything after "--".
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      request.operands.emplace_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--json") {
      request.json = true;
    } else if (argument == "--help" || argument == "-h") {
      request.help = true;
    } else if (argument == "--radius" || argument.starts_with("--radius=")) {
      // "--radius" has 8 characters, so anything longer has its value from character 9 on:
      // "--radius=15" gives "15". A bare "--radius=" gives an empty value and does not take the
      // next argument.
      const bool has_inline = argument.size() > 8;
      if (!radius_option(request, arguments, at, argument.substr(has_inline ? 9 : 8), has_inline,
                         message))
        return false;
    } else if (argument.starts_with("-r")) {
      if (!radius_option(request, arguments, at, argument.substr(2), argument.size() > 2, message))
        return false;
    } else {
      const std::size_t equals = argument.find('=');
      message = "unknown option '" + std::string(argument.substr(0, equals)) + "'";
      return false;
    }
  }
  // Help needs no tile, but a bad option beside it is still a usage error.
  if (!request.help && request.operands.empty()) {
    message = "info: no tile given";
    return false;
  }
  return true;
}

// One operand's tiles shown; false when it or one of its tiles cannot be read.
bool show_operand(const InfoRequest& request, const std::string& operand,
                  const InfoStreams& streams, bool& first) {
  std::vector<BatchTile> tiles;
  std::string message;
  // One operand at a time, so that one that cannot be found does not keep the others from being
  // shown.
  if (!find_batch_tiles({operand}, request.radius, tiles, message)) {
    std::fprintf(streams.messages, "dcw2dmf: %s\n", message.c_str());
    return false;
  }
  bool all_read = true;
  for (const BatchTile& tile : tiles) {
    try {
      TileInfo info = read_tile_info(tile.path, tile.base_name);
      if (request.with_grid)
        info.grid = plan_tile_grid(info.header, request.radius, tile.base_name);
      // The report is complete before any of it is printed, so a tile that raises an error leaves
      // no partial report on the output.
      const std::string text = request.json ? info_json(info) : info_text(info);
      if (!request.json && !first) std::fputs("\n", streams.out);
      std::fputs(text.c_str(), streams.out);
      first = false;
    } catch (const FatalError& error) {
      std::fprintf(streams.messages, "dcw2dmf: %s: %s\n", tile.path.c_str(), error.what());
      all_read = false;
    }
  }
  return all_read;
}

}  // namespace

int run_info_command(const std::vector<std::string>& arguments, const InfoStreams& streams) {
  InfoRequest request;
  std::string message;
  if (!parse_info(arguments, request, message)) {
    std::fprintf(streams.messages, "dcw2dmf: %s\n%.*s\n", message.c_str(),
                 static_cast<int>(kUsageHint.size()), kUsageHint.data());
    return 2;
  }
  if (request.help) {
    std::fputs(std::string(help_text()).c_str(), streams.out);
    return std::fflush(streams.out) == 0 ? 0 : 1;
  }
  int status = 0;
  bool first = true;
  for (const std::string& operand : request.operands) {
    if (!show_operand(request, operand, streams, first)) status = 1;
    std::fflush(streams.out);
  }
  // The results of the flushes in the loop are not looked at; the stream's error mark stays set,
  // so ferror still tells of an earlier failed write.
  if (std::fflush(streams.out) != 0 || std::ferror(streams.out)) status = 1;
  return status;
}
