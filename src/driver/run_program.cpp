/*
 * Runs the prompts once, then picks and converts maps until the stop entry is chosen, and turns
 * the outcome into an exit status. Errors and signals travel as exceptions up to run_program,
 * which picks the status. The overload without arguments opens the terminal around that run and
 * closes it on both ways out.
 */
#include "driver/run_program.h"

#include <cstdio>
#include <string>

#include "driver/fatal_display.h"
#include "driver/per_file_run.h"
#include "platform/fatal_error.h"
#include "ui/console/line_input.h"
#include "ui/feature_screen.h"
#include "ui/radius_prompt.h"
#include "ui/source_map_picker.h"
#include "ui/terminal/terminal.h"

namespace {

// The title, the version line and the map folder prompt; "c:" for an empty reply.
std::string ask_map_folder(Console& console) {
  console_clear(console);
  console_write_line(console, "winTARVEX to dos TARVEX map conversion code");
  console_write_line(console, "Version 1.1 by the dcw2dmf developers, December 1997");
  console_write_line(console, "Please enter dos path to DCW winTARVEX maps");
  console_write(console, "default is current directory");
  const std::string reply = input_text_item(console);
  return reply.empty() ? std::string("c:") : reply;
}

bool is_stop_entry(const std::string& entry_text) {
  // Only the first four characters count, so longer texts that begin with STOP end the loop too; a
  // shorter text never matches.
  return entry_text.compare(0, 4, "STOP") == 0;
}

void run_conversions(Console& console, const CalendarClock& clock) {
  const std::string map_folder = ask_map_folder(console);
  ConversionSettings settings;
  run_feature_screen(console, settings.colours);
  settings.radius = ask_map_radius(console);

  // Both are made outside the loop, so what they hold carries over from one map to the next.
  PickerState picker;
  PolylineState polyline_state;
  for (;;) {
    const PickedEntry entry = pick_source_map(console, picker, map_folder);
    if (is_stop_entry(entry.entry_text)) return;
    convert_source_map(console, map_folder, entry, settings, polyline_state, clock);
  }
}

// The run-time error display; a signal during its key wait still ends the program.
int end_after_fatal_error(Console& console, const FatalError& error) {
  try {
    show_fatal_error(console, error);
  } catch (const Interrupted& interrupted) {
    return 128 + interrupted.signal_number;
  }
  return 1;
}

}  // namespace

int run_program(Console& console, const CalendarClock& clock) {
  try {
    run_conversions(console, clock);
    return 0;
  } catch (const FatalError& error) {
    return end_after_fatal_error(console, error);
  } catch (const Interrupted& interrupted) {
    // A run ended by signal 15 returns 143.
    return 128 + interrupted.signal_number;
  }
}

int run_program() {
  Console console = make_console();
  Terminal terminal;
  if (!terminal_open(terminal)) {
    std::fputs("dcw2dmf: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  console.front_end = &terminal;
  console.record_snapshots = false;
  int status = 0;
  try {
    status = run_program(console, CalendarClock{});
  } catch (...) {
    // The inner run handles only FatalError and Interrupted; for other exceptions the terminal is
    // closed here before they pass on.
    terminal_close(terminal);
    throw;
  }
  terminal_close(terminal);
  return status;
}
