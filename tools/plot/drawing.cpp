/*
 * Draws a trajectory as a page with cairo and writes it as SVG, PDF or PNG to a stream.
 * drawTrajectory passes drawPicture to drawPage, which creates the surface, runs the drawing and
 * collects errors, while writeBytes carries cairo's output to the stream. drawPicture paints in
 * layers, each over the one before, and one PageMap turns au into page positions for all of them.
 * The helpers share the cairo context, whose colour, font, line width and dashes stay as the last
 * one set them, so the order of calls matters.
 */
#include "tools/plot/drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "tools/plot/layout.h"
#include "varnoke/astro/constants.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke::plot {

namespace {

constexpr Colour grid{0.88, 0.88, 0.90};
const Colour& ink = inkColour;

// A point of the chosen plane in au.
PlanePoint project(const Vector3& p, View view) {
  // Positions come in km: a point with x = auKm gets u = 1. The side view drops y and lets v carry
  // z.
  return {p.x / auKm, (view == View::top ? p.y : p.z) / auKm};
}

// Labels written where the layout puts them.
class LabelPlacer {
 public:
  explicit LabelPlacer(cairo_t* cr) : cr_(cr) {}

  // Writes text near the marker at (x, y) of radius clearance.
  void place(double x, double y, const std::string& text, double clearance) {
    // The text is measured in the font now set in cr_, so the caller must set the label's size
    // before it calls place.
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    const Box chosen = layout_.place(x, y, extents.x_advance, clearance);
    // A label pushed away by a crowd is joined to its marker.
    const double nearX = std::clamp(x, chosen.left, chosen.right);
    // Clamping the marker's centre to the box gives the box's nearest point; a centre inside the
    // box gives a gap of 0.
    const double nearY = std::clamp(y, chosen.top, chosen.bottom);
    const double gap = std::hypot(nearX - x, nearY - y);
    if (gap > clearance + 3.0 * labelSize) {
      // The line starts on the marker's rim, not at its centre: with the nearest point 50 to the
      // right and a clearance of 5, it starts at x + 50 * 5 / 50 = x + 5. The test above also
      // keeps gap from being 0 here.
      cairo_move_to(cr_, x + (nearX - x) * clearance / gap, y + (nearY - y) * clearance / gap);
      cairo_line_to(cr_, nearX, nearY);
      cairo_set_source_rgb(cr_, 0.55, 0.55, 0.58);
      cairo_set_line_width(cr_, 0.6);
      cairo_stroke(cr_);
    }
    // The text's baseline lies 3 above the bottom of the box, which leaves room for letters that
    // reach below it.
    haloText(cr_, chosen.left + 1.0, chosen.bottom - 3.0, text, ink);
  }

  void reserve(double x, double y, double radius) { layout_.reserve(x, y, radius); }
  void reserve(const Box& box) { layout_.reserve(box); }

 private:
  cairo_t* cr_;
  LabelLayout layout_;
};

void circle(cairo_t* cr, double x, double y, double r, const Colour& fill) {
  // Without a new sub-path cairo would join the current point, such as the end of text just shown,
  // to the start of the arc by a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0.0, 2.0 * pi);
  setColour(cr, fill);
  // The path is kept after filling so that the same shape can be outlined.
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// r is half the diagonal, so the diamond spans 2r in width and height, like a circle of radius r
// but with less area.
void diamond(cairo_t* cr, double x, double y, double r, const Colour& fill) {
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r, y);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r, y);
  cairo_close_path(cr);
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Strokes with the colour, width and dashes the caller has set. A point that is not finite breaks
// the line: A, B, NaN, C, D is drawn as A to B and C to D, with nothing across the gap.
void polyline(cairo_t* cr, const PageMap& map, View view, const std::vector<Vector3>& points) {
  bool started = false;
  for (const Vector3& p : points) {
    const PlanePoint q = project(p, view);
    if (!std::isfinite(q.u) || !std::isfinite(q.v)) {
      started = false;
      continue;
    }
    if (started) {
      cairo_line_to(cr, map.x(q.u), map.y(q.v));
    } else {
      cairo_move_to(cr, map.x(q.u), map.y(q.v));
      started = true;
    }
  }
  cairo_stroke(cr);
}

// The bounds of everything drawn, with a margin.
PageMap mapFor(const PlotData& data, View view) {
  // Starting from the origin keeps the Sun within the bounds, also when there are no points at
  // all.
  double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;  // the Sun
  const auto include = [&](const Vector3& p) {
    const PlanePoint q = project(p, view);
    // One infinite coordinate would otherwise make the whole range infinite.
    if (!std::isfinite(q.u) || !std::isfinite(q.v)) return;
    uMin = std::min(uMin, q.u);
    uMax = std::max(uMax, q.u);
    vMin = std::min(vMin, q.v);
    vMax = std::max(vMax, q.v);
  };
  for (const PathPoint& p : data.path) include(p.position);
  for (const PathPoint& p : data.beyond) include(p.position);
  for (const PlotData::Orbit& orbit : data.orbits) {
    for (const Vector3& p : orbit.points) include(p);
  }
  // Out of the ecliptic the path rises little: the side view stretches z
  // by 1, 2 or 5 times a power of ten to fill most of the height.
  double stretch = 1.0;
  const double uSpan = uMax - uMin;
  const double vSpan = vMax - vMin;
  // The height in au, before stretching, that would fill 90% of the area when the width sets the
  // scale.
  const double wanted = 0.9 * uSpan * (areaBottom - areaTop) / (areaRight - areaLeft);
  if (view == View::side && vSpan > 0.0 && vSpan < wanted) {
    // The condition makes the ratio finite and above 1, so the picture is never squeezed. Example:
    // with uSpan 60 and an area twice as wide as high, wanted is 0.9 * 60 / 2 = 27; a vSpan of 4
    // gives a ratio of 6.75 and a power of 1. Then 2 * 4 = 8 and 5 * 4 = 20 both fit, and the
    // stretch is 5.
    const double power = std::pow(10.0, std::floor(std::log10(wanted / vSpan)));
    stretch = power;
    // The factors must rise, since the last one that fits is kept.
    for (double factor : {2.0, 5.0}) {
      if (factor * power * vSpan <= wanted) stretch = factor * power;
    }
  }
  // The margin is reckoned in units of u and divided by the stretch for v, so that it is equally
  // wide on the page: spans of 60 and 4 with stretch 5 give 3.601 and 0.7202. The added 1e-3 keeps
  // the range from being empty when everything lies at the Sun.
  const double uMargin = 0.06 * std::max(uSpan, vSpan * stretch) + 1e-3;
  const double vMargin = uMargin / stretch;
  return PageMap(uMin - uMargin, uMax + uMargin, vMin - vMargin, vMax + vMargin, stretch);
}

void drawAxes(cairo_t* cr, const PageMap& map, View view) {
  // The limits are read back from the map at the edges of the area, so the ticks cover what is
  // really shown there. Page y grows downwards, hence the bottom edge gives the low v.
  const double uLow = map.u(areaLeft), uHigh = map.u(areaRight);
  const double vLow = map.v(areaBottom), vHigh = map.v(areaTop);
  // One step serves both axes: the longer side, measured in units of x, chooses it, and v takes it
  // divided by the stretch. A step of 10 au with stretch 5 gives ticks every 2 au in z, as far
  // apart on the page as those in x.
  const double step = niceStep(std::max(uHigh - uLow, (vHigh - vLow) * map.stretch()));
  const double vStep = step / map.stretch();
  cairo_set_font_size(cr, 11.0);
  cairo_set_line_width(cr, 1.0);
  for (double u : axisTicks(uLow, uHigh, step)) {
    setColour(cr, grid);
    cairo_move_to(cr, map.x(u), areaTop);
    cairo_line_to(cr, map.x(u), areaBottom);
    cairo_stroke(cr);
    const std::string text = tickText(u);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    setColour(cr, ink);
    // Half the text's width to the left centres the number under its grid line.
    cairo_move_to(cr, map.x(u) - e.x_advance / 2, areaBottom + 16.0);
    cairo_show_text(cr, text.c_str());
  }
  for (double v : axisTicks(vLow, vHigh, vStep)) {
    setColour(cr, grid);
    cairo_move_to(cr, areaLeft, map.y(v));
    cairo_line_to(cr, areaRight, map.y(v));
    cairo_stroke(cr);
    const std::string text = tickText(v);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    setColour(cr, ink);
    // Taking off the full width aligns the numbers at their right ends; 4 down brings their middle
    // to the grid line.
    cairo_move_to(cr, areaLeft - 8.0 - e.x_advance, map.y(v) + 4.0);
    cairo_show_text(cr, text.c_str());
  }
  setColour(cr, ink);
  cairo_rectangle(cr, areaLeft, areaTop, areaRight - areaLeft, areaBottom - areaTop);
  cairo_stroke(cr);

  cairo_set_font_size(cr, 13.0);
  cairo_move_to(cr, 0.5 * (areaLeft + areaRight) - 20.0, areaBottom + 38.0);
  cairo_show_text(cr, "x (au)");
  cairo_save(cr);
  cairo_move_to(cr, areaLeft - 48.0, 0.5 * (areaTop + areaBottom) + 60.0);
  // The current point keeps its place on the page when the axes turn, so the text starts there and
  // runs upwards. The restore below undoes the turn for what follows.
  cairo_rotate(cr, -halfPi);
  const std::string vAxis =
      view == View::top ? "y (au)"
                        : "z (au), stretched " + formatted("%g", map.stretch()) + "\xc3\x97";
  // The stretched caption speaks of z only; that is enough because mapFor stretches the side view
  // alone.
  cairo_show_text(cr,
                  map.stretch() == 1.0 ? (view == View::top ? "y (au)" : "z (au)") : vAxis.c_str());
  cairo_restore(cr);

  // Scale bar: one step, bottom left inside the frame.
  const double barLeft = areaLeft + 20.0;
  const double barY = areaBottom - 20.0;
  // scale() is the length of one au along x, so under a stretch the bar does not measure heights,
  // and its text says so.
  const double barLength = step * map.scale();
  cairo_set_line_width(cr, 2.0);
  cairo_move_to(cr, barLeft, barY);
  cairo_line_to(cr, barLeft + barLength, barY);
  cairo_move_to(cr, barLeft, barY - 5.0);
  cairo_line_to(cr, barLeft, barY + 5.0);
  cairo_move_to(cr, barLeft + barLength, barY - 5.0);
  cairo_line_to(cr, barLeft + barLength, barY + 5.0);
  cairo_stroke(cr);
  cairo_set_font_size(cr, 12.0);
  const std::string barText = formatted("%g au", step) + (map.stretch() == 1.0 ? "" : " along x");
  cairo_move_to(cr, barLeft + barLength / 2 - 14.0, barY - 8.0);
  cairo_show_text(cr, barText.c_str());
}

// The spacecraft's path: per leg a dashed coast and a solid transfer arc;
// for legs = 0, one coast (after the final flyby of time-to-distance).
void drawPath(cairo_t* cr, const PageMap& map, View view, const std::vector<PathPoint>& path,
              std::size_t legs) {
  if (path.empty()) return;
  // The path must hold the same number of points for each piece, coast and arc by turns. With 2
  // legs and 400 points there are 4 pieces of 100: points 0 to 99 are the first coast, 100 to 199
  // the first arc, and so on. Points left over by the division are not drawn.
  const std::size_t pieces = legs == 0 ? 1 : 2 * legs;
  const std::size_t piece = path.size() / pieces;
  setColour(cr, pathColour);
  for (std::size_t k = 0; k < pieces; ++k) {
    const bool coast = k % 2 == 0;
    const double dashes[] = {5.0, 3.0};
    // A count of 0 dashes makes the line solid.
    cairo_set_dash(cr, dashes, coast ? 2 : 0, 0.0);
    cairo_set_line_width(cr, coast ? 1.4 : 1.8);
    std::vector<Vector3> points;
    for (std::size_t j = k * piece; j < (k + 1) * piece; ++j) points.push_back(path[j].position);
    polyline(cr, map, view, points);
  }
  // The dashes stay set in cr and would otherwise show in the outlines and frames drawn later.
  cairo_set_dash(cr, nullptr, 0, 0.0);
}

// y is the baseline of the text; the sample line lies 4 above it, at about half the height of the
// letters. Dashes are switched off again and the colour is left at ink for the next entry.
void legendLine(cairo_t* cr, double y, const Colour& colour, bool dashed, double width,
                const std::string& text) {
  const double dashes[] = {5.0, 3.0};
  cairo_set_dash(cr, dashes, dashed ? 2 : 0, 0.0);
  setColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, legendLeft + 8.0, y - 4.0);
  cairo_line_to(cr, legendLeft + 36.0, y - 4.0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0.0);
  setColour(cr, ink);
  cairo_move_to(cr, legendLeft + 44.0, y);
  cairo_show_text(cr, text.c_str());
}

void drawLegend(cairo_t* cr, const PlotData& data) {
  // y is the baseline of the current row and is moved on before each new entry, so the legend
  // grows with the number of orbits.
  double y = areaTop + 16.0;
  cairo_set_font_size(cr, 12.0);
  setColour(cr, ink);
  cairo_move_to(cr, legendLeft + 8.0, y);
  cairo_show_text(cr, "Legend");
  y += 22.0;
  circle(cr, legendLeft + 22.0, y - 4.0, 6.0, sunColour);
  setColour(cr, ink);
  cairo_move_to(cr, legendLeft + 44.0, y);
  cairo_show_text(cr, "Sun");
  for (const PlotData::Orbit& orbit : data.orbits) {
    y += 20.0;
    legendLine(cr, y, bodyColour(orbit.body), false, 1.2, orbit.name + " orbit");
  }
  y += 20.0;
  legendLine(cr, y, pathColour, true, 1.4, "coast");
  y += 20.0;
  legendLine(cr, y, pathColour, false, 1.8, "transfer arc");
  y += 22.0;
  circle(cr, legendLeft + 22.0, y - 4.0, 5.0, {1.0, 1.0, 1.0});
  setColour(cr, ink);
  cairo_move_to(cr, legendLeft + 44.0, y);
  cairo_show_text(cr, plotEncounterLegend(data.description));
  y += 22.0;
  diamond(cr, legendLeft + 22.0, y - 4.0, 6.0, manoeuvreColour);
  setColour(cr, ink);
  cairo_move_to(cr, legendLeft + 44.0, y);
  cairo_show_text(cr, "manoeuvre (size: \xce\x94v)");

  // What the trajectory adds up to.
  y += 40.0;
  // Unlike the entries above, line moves y on after writing. The closing remarks therefore follow
  // directly below however many notes there are.
  const auto line = [&](const std::string& text) {
    cairo_move_to(cr, legendLeft + 8.0, y);
    cairo_show_text(cr, text.c_str());
    y += 18.0;
  };
  for (const std::string& note : plotNotes(data.description)) line(note);
  y += 6.0;
  cairo_set_font_size(cr, 10.0);
  line("dates: MJD2000 days, no leap");
  line("seconds; heliocentric ecliptic");
}

void drawTitle(cairo_t* cr, const PlotData& data, View view) {
  setColour(cr, ink);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 17.0);
  cairo_move_to(cr, areaLeft, 30.0);
  cairo_show_text(cr, plotTitle(data).c_str());
  // Back to the normal weight, or all text drawn after the title would be bold as well.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12.0);
  cairo_move_to(cr, areaLeft, 52.0);
  cairo_show_text(cr, viewCaption(view));
}

// The orbits and the path, clipped to the area.
void drawScene(cairo_t* cr, const PlotData& data, const PageMap& map, View view, const Box& area) {
  // A clip can only be narrowed, so it is set between save and restore; without the restore
  // everything drawn later would be cut to this area too.
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
  cairo_clip(cr);
  for (const PlotData::Orbit& orbit : data.orbits) {
    setColour(cr, bodyColour(orbit.body));
    cairo_set_line_width(cr, 1.1);
    polyline(cr, map, view, orbit.points);
  }
  drawPath(cr, map, view, data.path, data.description.legs.size());
  // 0 legs makes the part beyond the last flyby a single dashed coast.
  if (!data.beyond.empty()) drawPath(cr, map, view, data.beyond, 0);
  cairo_restore(cr);
}

// A marker with its centre on the page, kept for placing labels later. The reference points into
// the vector given to drawMarkers, which must outlive the result and not be resized meanwhile.
struct Placed {
  double x, y;
  const PlotMarker& marker;
};

// The Sun and the markers, sized by `size`; where each went.
std::vector<Placed> drawMarkers(cairo_t* cr, const std::vector<PlotMarker>& markers,
                                const PageMap& map, View view, double size) {
  // The Sun is the origin of the coordinates. It is drawn first, so a marker close to it stays
  // visible on top.
  circle(cr, map.x(0.0), map.y(0.0), 8.0 * size, sunColour);
  std::vector<Placed> placed;
  for (const PlotMarker& m : markers) {
    const PlanePoint q = project(m.position, view);
    placed.push_back({map.x(q.u), map.y(q.v), m});
    if (m.manoeuvre) {
      diamond(cr, placed.back().x, placed.back().y, m.size * size, manoeuvreColour);
    } else {
      circle(cr, placed.back().x, placed.back().y, m.size * size, bodyColour(m.body));
    }
  }
  return placed;
}

// Gives insetFor the events apart from the orbit and path points, all in au in the chosen plane.
// Without a value there is no inset, and drawPicture then neither draws one nor keeps labels away
// from it.
std::optional<Inset> insetOf(const PlotData& data, const std::vector<PlotMarker>& markers,
                             const PageMap& map, View view) {
  std::vector<PlanePoint> events, drawn;
  for (const PlotMarker& m : markers) events.push_back(project(m.position, view));
  for (const PlotData::Orbit& orbit : data.orbits) {
    for (const Vector3& p : orbit.points) drawn.push_back(project(p, view));
  }
  for (const PathPoint& p : data.path) drawn.push_back(project(p.position, view));
  for (const PathPoint& p : data.beyond) drawn.push_back(project(p.position, view));
  return insetFor(map, events, drawn);
}

// The inner solar system magnified in a box of its own, without labels
// (the main picture's name the events), with what it shows said at its top.
void drawInset(cairo_t* cr, const PlotData& data, const std::vector<PlotMarker>& markers,
               const PageMap& map, View view, const Inset& inset) {
  const Box& b = inset.box;
  // The white ground hides the axes, lines and markers of the main picture under the box.
  cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_fill(cr);
  const double r = inset.radius;
  // The inset keeps the main picture's stretch, so shapes look alike in both. A radius of 2 au
  // with stretch 5 shows x from -2 to 2 and z from -0.4 to 0.4.
  const PageMap zoomed(-r, r, -r / map.stretch(), r / map.stretch(), map.stretch(), b);
  drawScene(cr, data, zoomed, view, b);
  // drawScene clips for itself but drawMarkers does not; without this clip, markers outside the
  // radius would land on the main picture.
  cairo_save(cr);
  cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
  cairo_clip(cr);
  drawMarkers(cr, markers, zoomed, view, 0.8);
  cairo_restore(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 1.0);
  // The frame is drawn after the contents so that no line or marker covers it.
  cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
  cairo_stroke(cr);
  cairo_set_font_size(cr, 11.0);
  const std::string caption =
      formatted(view == View::top ? "within %.2g au of the Sun, %.0f\xc3\x97"
                                  : "x within %.2g au of the Sun, %.0f\xc3\x97",
                r, inset.magnification);
  // The white strip behind the caption is sized from the measured text, with the font size set
  // just before; it keeps the lines of the inset from running through the words.
  cairo_text_extents_t e;
  cairo_text_extents(cr, caption.c_str(), &e);
  cairo_rectangle(cr, b.left + 1.0, b.top + 1.0, e.x_advance + 10.0, 17.0);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_fill(cr);
  setColour(cr, ink);
  cairo_move_to(cr, b.left + 5.0, b.top + 14.0);
  cairo_show_text(cr, caption.c_str());
}

void drawPicture(cairo_t* cr, const PlotData& data, View view) {
  const TrajectoryDescription& d = data.description;
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  // Axes, scene, markers and labels must all use this one map, or they would not line up.
  const PageMap map = mapFor(data, view);
  drawAxes(cr, map, view);

  drawScene(cr, data, map, view, plottingArea);
  const std::vector<PlotMarker> markers = plotMarkers(d);
  const std::vector<Placed> placed = drawMarkers(cr, markers, map, view, 1.0);
  const std::optional<Inset> inset = insetOf(data, markers, map, view);
  if (inset) drawInset(cr, data, markers, map, view, *inset);

  // Markers first, so that no label covers one; then their labels.
  LabelPlacer labels(cr);
  // The axes or the inset left another font size behind, and the placer measures with the size
  // that is set.
  cairo_set_font_size(cr, labelSize);
  const double sunX = map.x(0.0), sunY = map.y(0.0);
  labels.reserve(sunX, sunY, 8.0);
  // All reservations come before the first label is placed, since a label already written cannot
  // move away from a marker reserved later.
  if (inset) labels.reserve(inset->box);
  for (const Placed& p : placed) labels.reserve(p.x, p.y, p.marker.size);
  labels.place(sunX, sunY, "Sun", 8.0);
  for (const Placed& p : placed) {
    if (p.marker.labelled) labels.place(p.x, p.y, p.marker.label, p.marker.size);
  }

  drawLegend(cr, data);
  drawTitle(cr, data, view);
}

// Cairo's output, into the stream that closure points to.
cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
  // closure must come from a std::ostream pointer, as the cast from void* checks nothing; drawPage
  // passes the address of its out.
  std::ostream& out = *static_cast<std::ostream*>(closure);
  out.write(reinterpret_cast<const char*>(data), length);
  // A failed stream becomes a cairo error, which drawPage finds in the status and reports as its
  // problem.
  return out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Strokes the outline of the letters in white first, 1.5 wide on either side, and then writes the
// text over it, so that it stays readable across lines.
void haloText(cairo_t* cr, double x, double y, const std::string& text, const Colour& colour) {
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  // The stroke used up the path and with it the current point, so the start must be set again.
  cairo_move_to(cr, x, y);
  setColour(cr, colour);
  cairo_show_text(cr, text.c_str());
}

// Goes by the last dot, whatever the case of the letters: "front.PNG" gives png. A dot in a
// directory's name does not count, so "run.2/chart" has no format. When the result is false,
// format is left as it was.
bool formatOfFileName(const std::string& fileName, FileFormat& format) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos) return false;
  std::string extension = fileName.substr(dot + 1);
  // std::tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "svg") {
    format = FileFormat::svg;
  } else if (extension == "png") {
    format = FileFormat::png;
  } else if (extension == "pdf") {
    format = FileFormat::pdf;
  } else {
    return false;
  }
  return true;
}

// Width and height are points for SVG and PDF but whole pixels for PNG, where a fraction is cut
// off. When the result is false, out may already hold part of a file.
bool drawPage(FileFormat format, double width, double height,
              const std::function<void(cairo_t* cr)>& draw, std::ostream& out,
              std::string& problem) {
  // Cairo reports a failed creation by a surface in an error state, not by a null pointer, so the
  // calls below can go on and the status tells of it at the end.
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case FileFormat::svg:
      surface = cairo_svg_surface_create_for_stream(writeBytes, &out, width, height);
      break;
    case FileFormat::pdf:
      surface = cairo_pdf_surface_create_for_stream(writeBytes, &out, width, height);
      // Cairo would otherwise write the current time, and the same drawing would give different
      // bytes on each run.
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                     "2000-01-01T00:00:00Z");
      break;
    case FileFormat::png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                           static_cast<int>(height));
      break;
  }
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  // An error in a cairo context sticks, so this one check covers every call draw made; it must be
  // read before the context is destroyed.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // An image surface lives only in memory, so the PNG is written here as a whole, and only if the
  // drawing succeeded.
  if (status == CAIRO_STATUS_SUCCESS && format == FileFormat::png) {
    status = cairo_surface_write_to_png_stream(surface, writeBytes, &out);
  }
  // Finishing writes out what the SVG or PDF surface still holds, through writeBytes, so out must
  // still be alive and the surface's status is worth reading only afterwards. An earlier error is
  // kept in preference to a later one.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    problem = cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool drawTrajectory(const PlotData& data, View view, FileFormat format, std::ostream& out,
                    std::string& problem) {
  return drawPage(
      format, pageWidth, pageHeight, [&](cairo_t* cr) { drawPicture(cr, data, view); }, out,
      problem);
}

}  // namespace varnoke::plot
