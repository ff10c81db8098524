/*
 * Reads the features of the opened sources and turns them into polylines and labels in the tiles,
 * or counts why one was left out. Each source is read either in one pass over the whole file or
 * layer by layer, and both ways hand the features of used layers to read_feature, which picks the
 * rule. Coordinates go through buffers in ImportReading that are refilled for each geometry, so
 * their content lasts only until the next one. line_count, not the size of lines, tells how many
 * lines are current. Both ways look for a stop signal between features.
 */
#include "gis/import_read_gdal.h"

#include <cmath>
#include <cstring>

#include "batch/batch_progress.h"
#include "gis/label_text.h"
#include "platform/error_stream_width.h"
#include "platform/signals.h"

namespace {

constexpr int64_t kFeaturesBetweenLooks = 1024;  // stop signal and progress line

// Latitudes this close beyond a pole are the pole (the last bits of a transform).
constexpr double kPoleSlack = 1e-7;

// The outcome for a whole feature: one bad part makes it something other than good, and then
// nothing of the feature reaches the tiles.
enum class Geometry : uint8_t { good, empty, invalid, not_reprojected };

// The comparison is exact, so "City" gives 0, as does the empty text of an unset field.
uint16_t place_class(const char* place) {
  if (std::strcmp(place, "city") == 0) return 4;
  if (std::strcmp(place, "town") == 0) return 3;
  if (std::strcmp(place, "village") == 0) return 2;
  if (std::strcmp(place, "hamlet") == 0) return 1;
  return 0;
}

// Hands out the next line, emptied but with its memory kept, and grows lines and closed together
// so that one index fits both. The reference holds only until a later call grows lines, which may
// move its elements.
std::vector<PlanePoint>& next_line(ImportReading& reading, bool closed) {
  if (reading.line_count == reading.lines.size()) {
    reading.lines.emplace_back();
    reading.closed.push_back(0);
  }
  reading.closed[reading.line_count] = closed ? 1 : 0;
  std::vector<PlanePoint>& line = reading.lines[reading.line_count++];
  line.clear();
  return line;
}

// The points of a line string, reprojected, as raw units; false when one
// cannot be reprojected or is not on the globe.
Geometry take_points(ImportReading& reading, const SourceLayer& layer, const OGRSimpleCurve& curve,
                     std::vector<PlanePoint>& line) {
  const int count = curve.getNumPoints();
  reading.xs.resize(static_cast<std::size_t>(count));
  reading.ys.resize(static_cast<std::size_t>(count));
  // The step of one double packs the x and y values into two separate arrays, the form Transform
  // takes.
  curve.getPoints(reading.xs.data(), sizeof(double), reading.ys.data(), sizeof(double));
  if (layer.transform) {
    // Starts every flag at 0, so a point that Transform does not mark as done counts as failed.
    // The flags decide, not the call's own result.
    reading.transformed.assign(static_cast<std::size_t>(count), 0);
    layer.transform->Transform(static_cast<std::size_t>(count), reading.xs.data(),
                               reading.ys.data(), nullptr, reading.transformed.data());
    for (const int done : reading.transformed) {
      if (!done) return Geometry::not_reprojected;
    }
  }
  line.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double east = reading.xs[static_cast<std::size_t>(i)];
    double north = reading.ys[static_cast<std::size_t>(i)];
    // Infinite or NaN values are refused before the clamp below, since fmin and fmax would turn a
    // NaN into a number. A latitude of 90.00000005 is within the slack and becomes 90, while
    // 90.001 makes the geometry invalid. Longitude need only be finite here.
    if (!std::isfinite(east) || !std::isfinite(north) || std::fabs(north) > 90.0 + kPoleSlack) {
      return Geometry::invalid;
    }
    north = std::fmax(-90.0, std::fmin(90.0, north));
    line.push_back({raw_x_of(east), raw_y_of(north)});
  }
  return Geometry::good;
}

// A ring repeats its first point at the end, so a triangle has 4 points, the least allowed. Both
// checks come before next_line, so a refused curve takes up no line.
Geometry take_curve(ImportReading& reading, const SourceLayer& layer, const OGRSimpleCurve& curve,
                    bool ring) {
  if (curve.getNumPoints() < (ring ? 4 : 2)) return Geometry::invalid;
  if (ring && !curve.get_IsClosed()) return Geometry::invalid;
  return take_points(reading, layer, curve, next_line(reading, ring));
}

// The lines of a geometry: line strings, the rings of polygons, and those of
// every part of a collection; curves as the line strings GDAL makes of them.
Geometry take_lines(ImportReading& reading, const SourceLayer& layer, const OGRGeometry& geometry) {
  // Good with no lines, so that an empty part does not spoil the rest of its collection.
  if (geometry.IsEmpty()) return Geometry::good;
  if (geometry.hasCurveGeometry()) {
    // The converted geometry is ours to free. It may go after the call because the points have
    // been copied into reading by then.
    const std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
    if (!linear) return Geometry::invalid;
    return take_lines(reading, layer, *linear);
  }
  // wkbFlatten drops the Z and M variants, so a line string with heights takes the same case as a
  // flat one.
  switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbLineString:
    case wkbLinearRing:
      // Not a ring even if its ends meet, so it is marked as open and needs just 2 points.
      return take_curve(reading, layer, *geometry.toLineString(), false);
    case wkbPolygon:
      for (const OGRLinearRing* ring : *geometry.toPolygon()) {
        if (const Geometry taken = take_curve(reading, layer, *ring, true);
            taken != Geometry::good) {
          return taken;
        }
      }
      return Geometry::good;
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection:
      for (const OGRGeometry* part : *geometry.toGeometryCollection()) {
        if (const Geometry taken = take_lines(reading, layer, *part); taken != Geometry::good) {
          return taken;
        }
      }
      return Geometry::good;
    // Points end here too, so a collection that mixes points with lines is invalid as a whole.
    default:
      return Geometry::invalid;
  }
}

// A rule without a query has no filter and takes every feature.
bool passes(const RuleOnLayer& rule, OGRFeature& feature) {
  return !rule.query || rule.query->Evaluate(&feature);
}

bool is_points(const OGRGeometry& geometry) {
  const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
  return type == wkbPoint || type == wkbMultiPoint;
}

void count_geometry(ImportCounts& counts, Geometry geometry) {
  if (geometry == Geometry::empty) ++counts.empty;
  if (geometry == Geometry::invalid) ++counts.invalid;
  if (geometry == Geometry::not_reprojected) ++counts.not_reprojected;
}

// Takes all lines of the geometry before adding the first, so a failure in a late part leaves no
// half feature in the tiles.
void add_lines(ImportReading& reading, const SourceLayer& layer, const OGRGeometry& geometry,
               uint8_t feature_code) {
  reading.line_count = 0;
  const Geometry taken = take_lines(reading, layer, geometry);
  if (taken != Geometry::good) return count_geometry(*reading.counts, taken);
  for (std::size_t i = 0; i < reading.line_count; ++i) {
    cut_line(reading.lines[i], reading.cut);
    // cut is used again for each line, and only its first count pieces belong to this one.
    for (std::size_t p = 0; p < reading.cut.count; ++p) {
      const CutPiece& piece = reading.cut.pieces[p];
      add_polyline(*reading.tiles, piece.tile, piece.points, feature_code);
    }
  }
}

void add_labels(ImportReading& reading, const SourceLayer& layer, const RuleOnLayer& rule,
                OGRFeature& feature) {
  const char* field = feature.GetFieldAsString(rule.field);
  if (!feature.IsFieldSetAndNotNull(rule.field) || *field == '\0') {
    ++reading.counts->no_text;
    return;
  }
  // Made before the class field is read, because the feature may reuse the buffer behind field for
  // its next text.
  const std::string text = label_text(field);
  const uint16_t value =
      rule.class_field >= 0 ? place_class(feature.GetFieldAsString(rule.class_field)) : 0;
  const OGRGeometry& geometry = *feature.GetGeometryRef();
  reading.line_count = 0;
  std::vector<PlanePoint>& points = next_line(reading, false);
  // All points go into one line string so that take_points can reproject and check them in one
  // call. One bad point therefore drops every label of the feature.
  OGRLineString as_line;
  if (wkbFlatten(geometry.getGeometryType()) == wkbPoint) {
    as_line.addPoint(geometry.toPoint());
  } else {
    for (const OGRPoint* point : *geometry.toMultiPoint()) as_line.addPoint(point);
  }
  if (const Geometry taken = take_points(reading, layer, as_line, points);
      taken != Geometry::good) {
    return count_geometry(*reading.counts, taken);
  }
  for (const PlanePoint point : points) {
    const PointPlaces places = place_point(point);
    // A point can have several places, and the label is then added to each tile with the point as
    // placed there.
    for (int i = 0; i < places.count; ++i) {
      add_label(*reading.tiles, places.tiles[i], places.points[i], value, text);
    }
  }
}

// Uses a feature at most once: the first rule it passes takes it, even if that rule then finds no
// text or a bad geometry. Points try the label rules first. If none fits but a line rule does,
// they are counted as points_as_lines, since a point makes no polyline.
void read_feature(ImportReading& reading, const SourceLayer& layer, OGRFeature& feature) {
  ++reading.counts->features_read;
  const OGRGeometry* geometry = feature.GetGeometryRef();
  if (geometry == nullptr || geometry->IsEmpty()) {
    ++reading.counts->empty;
    return;
  }
  if (is_points(*geometry)) {
    for (const RuleOnLayer& rule : layer.labels) {
      if (passes(rule, feature)) return add_labels(reading, layer, rule, feature);
    }
  }
  for (const RuleOnLayer& rule : layer.lines) {
    if (!passes(rule, feature)) continue;
    if (is_points(*geometry)) {
      ++reading.counts->points_as_lines;
      return;
    }
    // rule.rule is an index into the options' layers, so that list must stay as it was when the
    // rules were attached.
    return add_lines(reading, layer, *geometry, reading.options->layers[rule.rule].feature_code);
  }
  ++reading.counts->unmatched;
}

// Every kFeaturesBetweenLooks features: the progress line, and whether a stop
// signal came (its number, else 0).
int look_around(ImportReading& reading, const OpenSource& source) {
  // The count runs on across layers and sources and is at least 1 here, so the first look comes at
  // feature 1024, the next at 2048.
  if (reading.counts->features_read % kFeaturesBetweenLooks != 0) return 0;
  if (reading.progress) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - reading.start).count();
    const std::string line = "reading " + source.name + "  features " +
                             std::to_string(reading.counts->features_read) + "  " +
                             std::to_string(static_cast<int64_t>(seconds)) + " s";
    std::fputs(progress_redraw(fit_to_width(line, standard_error_columns())).c_str(),
               reading.messages);
  }
  return stop_signal_caught();
}

const SourceLayer* used_layer_of(const OpenSource& source, const OGRLayer* layer) {
  for (const SourceLayer& used : source.layers) {
    if (used.layer == layer) return &used;
  }
  return nullptr;
}

// All layers in one pass over the file, where the format reads that way best
// (OpenStreetMap); the features of layers no entry uses are passed over.
int read_interleaved(ImportReading& reading, OpenSource& source) {
  source.dataset->ResetReading();
  for (;;) {
    OGRLayer* layer = nullptr;
    const OGRFeatureUniquePtr feature(
        source.dataset->GetNextFeature(&layer, nullptr, nullptr, nullptr));
    if (!feature) return 0;
    const SourceLayer* used = used_layer_of(source, layer);
    // Skips the look below as well, since features_read has not moved.
    if (used == nullptr) continue;
    read_feature(reading, *used, *feature);
    if (const int stop = look_around(reading, source); stop != 0) return stop;
  }
}

int read_by_layer(ImportReading& reading, OpenSource& source) {
  for (const SourceLayer& used : source.layers) {
    // Starts from the first feature, whatever read the layer before, such as a scan for its
    // extent.
    used.layer->ResetReading();
    for (;;) {
      const OGRFeatureUniquePtr feature(used.layer->GetNextFeature());
      if (!feature) break;
      read_feature(reading, used, *feature);
      if (const int stop = look_around(reading, source); stop != 0) return stop;
    }
  }
  return 0;
}

}  // namespace

// Starts its own set of lines, so it overwrites those of the call before. It does not touch the
// counts.
bool take_feature_lines(ImportReading& reading, const SourceLayer& layer,
                        const OGRGeometry& geometry) {
  reading.line_count = 0;
  return take_lines(reading, layer, geometry) == Geometry::good;
}

int read_import_sources(std::vector<OpenSource>& sources, ImportReading& reading) {
  for (OpenSource& source : sources) {
    ++reading.counts->sources;
    // The single pass pays only when several layers are used and the dataset reports that its
    // layers are best read together. Otherwise the layers are read one after the other.
    const bool interleaved =
        source.layers.size() > 1 && source.dataset->TestCapability(ODsCRandomLayerRead);
    const int stop =
        interleaved ? read_interleaved(reading, source) : read_by_layer(reading, source);
    // Comes before the return so that the progress line is also cleared after a stop.
    if (reading.progress) std::fputs(progress_clear().c_str(), reading.messages);
    // The shell's convention for an end by signal: signal 2 gives 130. Sources not yet reached are
    // left unread.
    if (stop != 0) return 128 + stop;
  }
  return 0;
}
