#pragma once
// Feeds arbitrary bytes as a source map file through the whole per-file
// conversion on a headless console, with keys typed ahead, in a scratch folder.
// The only ways out are the normal end and a FatalError with one of the system's
// messages; anything else (a crash, a sanitizer report, another exception) is a
// fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "driver/convert_cells.h"
#include "engine_check.h"
#include "platform/fatal_error.h"
#include "source_map/source_map_header.h"
#include "ui/feature_screen.h"

inline bool is_system_message(std::string_view message) {
  for (const char* known : {kFileNotFound, kIllegalFunctionCall, kOverflow, kDiskFull,
                            kPathFileAccessError, kTypeMismatch, kDeviceIoError}) {
    if (message == known) return true;
  }
  return false;
}

// The radius and colour table come from the input's last byte, so the fuzzer
// explores several grids and feature selections.
inline ConversionSettings fuzz_settings(const uint8_t* data, size_t size) {
  static const float radii[] = {50.0f, 30.0f, 45.0f, 40.0f};
  ConversionSettings settings;
  const uint8_t selector = size > 0 ? data[size - 1] : 0;
  settings.radius = radii[selector & 3];
  settings.colours = default_colour_table();
  if (selector & 4) {
    for (int code = 0; code < 16; ++code) settings.colours[code] = static_cast<int16_t>(15 - code);
  }
  return settings;
}

// Runs one conversion of the bytes in the folder scratch (made if missing).
// Returns the fatal message, or an empty text at the normal end.
inline std::string convert_bytes(const uint8_t* data, size_t size,
                                 const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  const std::filesystem::path map_path = scratch / "FUZZTILE.MAP";
  {
    std::ofstream out(map_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  std::string outcome;
  try {
    Console console = make_console();
    console.record_snapshots = false;
    const CalendarClock clock{true, "12-23-2026", "10:00:00"};
    PolylineState polyline_state;
    const ConversionSettings settings = fuzz_settings(data, size);
    for (int key = 0; key < 4000; ++key) console.keys.push_back(" ");
    SourceMapReader reader = open_source_map("FUZZTILE.MAP");
    const SourceMapHeader header = read_header(reader);
    convert_cells(console, reader, header, settings, "TILE", "FUZZTILE.MAP", polyline_state, clock);
  } catch (const FatalError& error) {
    outcome = error.what();
    if (!is_system_message(outcome)) {
      std::fprintf(stderr, "unexpected fatal message: %s\n", outcome.c_str());
      std::abort();
    }
  }
  const ConversionSettings settings = fuzz_settings(data, size);
  check_engine_agrees("FUZZTILE.MAP", "TILE", settings.colours, settings.radius, outcome);
  std::filesystem::current_path(previous);
  return outcome;
}
