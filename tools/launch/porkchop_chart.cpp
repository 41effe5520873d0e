/*
 * Draws one porkchop chart onto a Cairo page: white ground, shaded cells, frame, flight-time
 * lines, contours, marked minima and a legend to the right of the frame. Every layer turns epochs
 * into page coordinates through one ChartFrame, whose ranges are set from the grid before anything
 * else is drawn. One Labels object is handed through the layers and collects their texts; whoever
 * asks first gets the place, so the minima go before the flight times and the contours. The texts
 * are painted last, so that no line crosses them.
 */
#include "tools/launch/porkchop_chart.h"

#include <algorithm>
#include <cmath>

#include "tools/launch/chart_frame.h"
#include "tools/plot/drawing.h"
#include "tools/plot/layout.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/launch/contours.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke::launch {

namespace {

// One colour stands for one quantity throughout: its contours, their labels, its marker and its
// legend entry all take it from here.
constexpr Colour c3Colour{0.12, 0.37, 0.75};
constexpr Colour vinfColour{0.75, 0.22, 0.17};
constexpr Colour flightColour{0.50, 0.50, 0.50};
constexpr Colour noTransferColour{0.85, 0.85, 0.87};

// Half a step beyond the first and last epoch, so that every cell's square
// is inside the frame.
void axisRange(const EpochAxis& axis, double& low, double& high) {
  // Departures 10, 15, 20 give half = 2.5 and the range 7.5 to 22.5. A single epoch gets half a
  // day on either side instead, so that high stays above low and ChartFrame does not divide by
  // zero.
  const double half = axis.count > 1 ? 0.5 * axis.step : 0.5;
  low = axis.first - half;
  high = axis.at(axis.count - 1) + half;
}

// Labels kept off one another, painted over everything else at the end.
class Labels {
 public:
  explicit Labels(cairo_t* cr) : cr_(cr) {}

  // Takes text with its baseline at (x, y) unless it would cover a label
  // taken before or leave the frame; returns whether it did.
  bool place(const ChartFrame& frame, double x, double y, const std::string& text,
             const Colour& colour) {
    // The extents are those of the font size now set on cr_, so the caller sets the size before it
    // calls place.
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    // The box is an estimate around the baseline: 11 up, 3 down and 2 to either side of the text's
    // advance, whatever the glyphs' real height.
    const plot::Box box{x - 2.0, y - 11.0, x + e.x_advance + 2.0, y + 3.0};
    if (box.left < frame.left || box.right > frame.right || box.top < frame.top ||
        box.bottom > frame.bottom) {
      return false;
    }
    for (const plot::Box& other : placed_) {
      if (box.overlaps(other)) return false;
    }
    placed_.push_back(box);
    // The font size is kept with the text because later callers change it before paint runs: the
    // minima use 11, the lines and contours 10.
    texts_.push_back({x, y, text, colour, fontSize()});
    return true;
  }

  void paint() {
    for (const Text& t : texts_) {
      cairo_set_font_size(cr_, t.size);
      plot::haloText(cr_, t.x, t.y, t.text, t.colour);
    }
  }

  // Keeps labels off a box of the page.
  void reserve(double left, double top, double right, double bottom) {
    // The box joins placed_ without a text, so place avoids it like a label while paint draws
    // nothing for it.
    placed_.push_back({left, top, right, bottom});
  }

 private:
  struct Text {
    double x, y;
    std::string text;
    Colour colour;
    double size;
  };

  // Cairo has no getter for the font size alone; after cairo_set_font_size the font matrix is a
  // plain scaling, and its yy is the size.
  double fontSize() const {
    cairo_matrix_t matrix;
    cairo_get_font_matrix(cr_, &matrix);
    return matrix.yy;
  }

  cairo_t* cr_;
  // Holds the reserved boxes as well as the labels' own, so it can be longer than texts_.
  std::vector<plot::Box> placed_;
  std::vector<Text> texts_;
};

// The cells without a transfer as an image of one pixel per cell, scaled
// onto their squares.
void shadeCellsWithoutTransfer(cairo_t* cr, const PorkchopGrid& grid, const ChartFrame& frame) {
  const int width = static_cast<int>(grid.departures.count);
  const int height = static_cast<int>(grid.arrivals.count);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* pixels = cairo_image_surface_get_data(image);
  // Turns a colour component from 0..1 into a byte: 0.85 gives 217 and 0.87 gives 222, so the grey
  // is 0xffd9d9de. ARGB32 wants premultiplied colours, which for full alpha are the plain ones.
  const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(255.0 * v)); };
  const std::uint32_t grey = 0xff000000u | byte(noTransferColour.r) << 16 |
                             byte(noTransferColour.g) << 8 | byte(noTransferColour.b);
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      // Image rows run down while arrivals run up, so arrival j goes into row height - 1 - j: of
      // three arrivals the first lands in row 2, at the bottom. The stride counts bytes and may
      // include padding, hence the row is found on the byte pointer and i is added only after the
      // cast. Cells with a transfer stay transparent.
      auto* pixel = reinterpret_cast<std::uint32_t*>(pixels + (height - 1 - j) * stride) + i;
      *pixel = grid.cell(i, j).exists() ? 0u : grey;
    }
  }
  // Cairo has to be told that the pixels were written directly, before the image is used as a
  // source.
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_translate(cr, frame.left, frame.top);
  cairo_scale(cr, (frame.right - frame.left) / width, (frame.bottom - frame.top) / height);
  cairo_set_source_surface(cr, image, 0.0, 0.0);
  // Smoothing would blur the borders between cells when one pixel is stretched over a whole
  // square.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

// Lines of equal flight time, arrival = departure + T, at nice T.
void drawFlightTimeLines(cairo_t* cr, const ChartFrame& frame, Labels& labels) {
  // The times that cross the frame run from its lower right corner to its upper left. With
  // departures 7.5 to 22.5 and arrivals 2.5 to 17.5 that is -20, raised to 0, up to 10 days; if no
  // positive time remains, nothing is drawn.
  const double shortest = std::max(0.0, frame.yLow - frame.xHigh);
  const double longest = frame.yHigh - frame.xLow;
  if (!(longest > shortest)) return;
  const double step = plot::niceStep(longest - shortest);
  const double dashes[] = {5.0, 4.0};
  cairo_set_font_size(cr, 10.0);
  for (double days : plot::axisTicks(shortest, longest, step)) {
    if (!(days > 0.0)) continue;
    plot::setColour(cr, flightColour);
    cairo_set_dash(cr, dashes, 2, 0.0);
    cairo_set_line_width(cr, 0.8);
    // The line spans the frame's whole width and may run past its top or bottom; the caller's clip
    // cuts it there.
    cairo_move_to(cr, frame.x(frame.xLow), frame.y(frame.xLow + days));
    cairo_line_to(cr, frame.x(frame.xHigh), frame.y(frame.xHigh + days));
    cairo_stroke(cr);
    // The dash pattern stays set on cr, so without this reset the contours drawn next would be
    // dashed too.
    cairo_set_dash(cr, nullptr, 0, 0.0);
    // Near where the line leaves the frame at its top or right.
    const double x = std::min(frame.xHigh, frame.yHigh - days) - 0.07 * (frame.xHigh - frame.xLow);
    labels.place(frame, frame.x(x), frame.y(x + days) - 3.0, formatted("%g d", days), flightColour);
  }
}

void drawContours(cairo_t* cr, const PorkchopGrid& grid, const ChartFrame& frame,
                  PorkchopQuantity quantity, const std::vector<double>& levels,
                  const Colour& colour, Labels& labels) {
  const std::vector<double> values = quantityValues(grid, quantity);
  // Contour points are in grid indices, which may be fractional: with first = 10 and step = 5, u =
  // 1.5 is epoch 17.5.
  const auto pageX = [&](double u) {
    return frame.x(grid.departures.first + grid.departures.step * u);
  };
  const auto pageY = [&](double v) {
    return frame.y(grid.arrivals.first + grid.arrivals.step * v);
  };
  cairo_set_font_size(cr, 10.0);
  for (double level : levels) {
    for (const std::vector<GridPoint>& line :
         contourLines(values, grid.departures.count, grid.arrivals.count, level)) {
      plot::setColour(cr, colour);
      cairo_set_line_width(cr, 1.2);
      cairo_move_to(cr, pageX(line[0].u), pageY(line[0].v));
      double length = 0.0;
      for (std::size_t k = 1; k < line.size(); ++k) {
        cairo_line_to(cr, pageX(line[k].u), pageY(line[k].v));
        // The length is summed on the page, not in days, since it decides whether a label has
        // room: below 60 units a line is drawn but stays unlabelled.
        length += std::hypot(pageX(line[k].u) - pageX(line[k - 1].u),
                             pageY(line[k].v) - pageY(line[k - 1].v));
      }
      cairo_stroke(cr);
      if (length < 60.0) continue;
      // The label at the first free place of the middle, the thirds, the
      // quarters of the line.
      for (double at : {0.5, 0.33, 0.67, 0.25, 0.75}) {
        // The fractions count the line's points, not its length: of 21 points, 0.5 picks number 10
        // and 0.33 number 6. When all five places are refused the line goes without a label.
        const GridPoint& p = line[static_cast<std::size_t>(at * (line.size() - 1))];
        if (labels.place(frame, pageX(p.u) + 2.0, pageY(p.v) - 2.0, formatted("%g", level),
                         colour)) {
          break;
        }
      }
    }
  }
}

struct MarkedMinimum {
  double x, y;  // on the page
  // A reference, so the colour must outlive the marker; the callers pass the constants above.
  const Colour& colour;
};

// A minimum's label at the first free place around its marker, before the
// contours' labels take theirs.
MarkedMinimum labelMinimum(cairo_t* cr, const PorkchopGrid& grid, const ChartFrame& frame,
                           const PorkchopMinimum& least, const Colour& colour,
                           const std::string& text, Labels& labels) {
  const MarkedMinimum marked{frame.x(grid.departures.at(least.departure)),
                             frame.y(grid.arrivals.at(least.arrival)), colour};
  cairo_set_font_size(cr, 11.0);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Offsets of the baseline's start from the marker's centre: right, left, the four corners,
  // above, below. They are just clear of the box reserved below: at 9 to the right the label's box
  // begins at 7, and the marker's ends at 6.
  const double places[][2] = {{9.0, 4.0},
                              {-9.0 - e.x_advance, 4.0},
                              {9.0, -9.0},
                              {9.0, 17.0},
                              {-9.0 - e.x_advance, -9.0},
                              {-9.0 - e.x_advance, 17.0},
                              {-e.x_advance / 2, -12.0},
                              {-e.x_advance / 2, 22.0}};
  labels.reserve(marked.x - 6.0, marked.y - 6.0, marked.x + 6.0, marked.y + 6.0);
  for (const auto& place : places) {
    if (labels.place(frame, marked.x + place[0], marked.y + place[1], text, inkColour)) break;
  }
  // Returned even if no place was free, so the marker is drawn without its label then.
  return marked;
}

// Fills first and strokes the same path after, so that the outline lies over the fill.
void drawMarker(cairo_t* cr, const MarkedMinimum& marked) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, marked.x, marked.y, 5.0, 0.0, 2.0 * std::acos(-1.0));
  plot::setColour(cr, marked.colour);
  cairo_fill_preserve(cr);
  plot::setColour(cr, inkColour);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Puts a sample from 850 to 880, right of the frame's edge at 830, and the text with its baseline
// at y. The sample sits 4 higher, about mid-height of the letters. The font size is the caller's.
void legendLine(cairo_t* cr, double y, const Colour& colour, bool dashed, const std::string& text) {
  const double dashes[] = {5.0, 4.0};
  plot::setColour(cr, colour);
  cairo_set_line_width(cr, dashed ? 0.8 : 1.5);
  if (dashed) cairo_set_dash(cr, dashes, 2, 0.0);
  cairo_move_to(cr, 850.0, y - 4.0);
  cairo_line_to(cr, 880.0, y - 4.0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0.0);
  plot::setColour(cr, inkColour);
  cairo_move_to(cr, 888.0, y);
  cairo_show_text(cr, text.c_str());
}

void legendMark(cairo_t* cr, double y, const Colour& colour, const std::string& text) {
  // Starts the circle afresh; otherwise the arc would be joined by a line to a current point left
  // by earlier drawing.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 865.0, y - 4.0, 5.0, 0.0, 2.0 * std::acos(-1.0));
  plot::setColour(cr, colour);
  cairo_fill_preserve(cr);
  plot::setColour(cr, inkColour);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_move_to(cr, 888.0, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

void drawPorkchopChart(cairo_t* cr, const PorkchopGrid& grid, const PorkchopChartText& text) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  ChartFrame frame;
  axisRange(grid.departures, frame.xLow, frame.xHigh);
  axisRange(grid.arrivals, frame.yLow, frame.yHigh);
  // The shading goes under the frame, whose grid lines would otherwise be hidden in the grey
  // cells.
  shadeCellsWithoutTransfer(cr, grid, frame);
  drawFrame(cr, frame, true, true, "Departure from " + text.departureBody,
            "Arrival at " + text.arrivalBody);

  Labels labels(cr);
  const PorkchopMinimum leastC3 = minimumOf(grid, PorkchopQuantity::c3);
  const PorkchopMinimum leastArrival = minimumOf(grid, PorkchopQuantity::arrivalSpeed);
  std::vector<MarkedMinimum> markers;
  if (leastC3.found) {
    markers.push_back(labelMinimum(cr, grid, frame, leastC3, c3Colour,
                                   formatted("least C3 %.2f km\xc2\xb2/s\xc2\xb2", leastC3.value),
                                   labels));
  }
  if (leastArrival.found) {
    markers.push_back(labelMinimum(
        cr, grid, frame, leastArrival, vinfColour,
        formatted("least arrival v\xe2\x88\x9e %.2f km/s", leastArrival.value), labels));
  }
  // The clip holds for the lines and contours only. The markers come after the restore, so one
  // near the frame's edge is still a full circle.
  cairo_save(cr);
  cairo_rectangle(cr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  cairo_clip(cr);
  drawFlightTimeLines(cr, frame, labels);
  drawContours(cr, grid, frame, PorkchopQuantity::c3, text.c3Levels, c3Colour, labels);
  drawContours(cr, grid, frame, PorkchopQuantity::arrivalSpeed, text.vinfLevels, vinfColour,
               labels);
  cairo_restore(cr);
  for (const MarkedMinimum& marked : markers) drawMarker(cr, marked);
  labels.paint();

  drawChartTitle(cr, text.title);
  cairo_set_font_size(cr, 12.0);
  legendLine(cr, 80.0, c3Colour, false, "C3 (km\xc2\xb2/s\xc2\xb2)");
  legendLine(cr, 100.0, vinfColour, false, "arrival v\xe2\x88\x9e (km/s)");
  legendLine(cr, 120.0, flightColour, true, "flight time (days)");
  legendMark(cr, 140.0, c3Colour, "least C3");
  legendMark(cr, 160.0, vinfColour, "least arrival v\xe2\x88\x9e");
  cairo_rectangle(cr, 850.0, 170.0, 30.0, 12.0);
  plot::setColour(cr, noTransferColour);
  cairo_fill(cr);
  plot::setColour(cr, inkColour);
  cairo_move_to(cr, 888.0, 180.0);
  cairo_show_text(cr, "no transfer");

  // The minima in words, under the legend.
  cairo_set_font_size(cr, 11.0);
  // A found minimum takes five lines of 15 and a gap of 8, so the second block starts at 298; one
  // that was not found leaves no gap.
  double y = 215.0;
  for (const auto& [least, name] :
       {std::pair{leastC3, "least C3"}, std::pair{leastArrival, "least arrival v\xe2\x88\x9e"}}) {
    if (!least.found) continue;
    const PorkchopTransfer& t = grid.cell(least.departure, least.arrival);
    const std::string lines[] = {
        name, "  depart " + calendarDate(grid.departures.at(least.departure)).substr(0, 10),
        "  arrive " + calendarDate(grid.arrivals.at(least.arrival)).substr(0, 10) +
            formatted(" (%.0f d)", grid.flightDays(least.departure, least.arrival)),
        formatted("  C3 %.2f km\xc2\xb2/s\xc2\xb2", t.c3()),
        formatted("  arrival v\xe2\x88\x9e %.2f km/s", t.arrivalSpeed())};
    for (const std::string& line : lines) {
      cairo_move_to(cr, 850.0, y);
      cairo_show_text(cr, line.c_str());
      y += 15.0;
    }
    y += 8.0;
  }
}

}  // namespace varnoke::launch
