// Where the picture's pieces go on the page: the plotting area, the scale
// from au to the page, the axis ticks and the labels' places. Drawing
// stays in drawing.cpp; what is here is measured, not drawn.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varnoke::plot {

// The page, in pixels for PNG and in points for SVG and PDF.
constexpr double pageWidth = 1100.0;
constexpr double pageHeight = 820.0;
// The plotting area: left, top, right and bottom edges.
constexpr double areaLeft = 80.0;
constexpr double areaTop = 70.0;
constexpr double areaRight = 840.0;
constexpr double areaBottom = 770.0;
constexpr double legendLeft = 860.0;
constexpr double labelSize = 12.0;

// A rectangle of the page: x to the right, y down.
struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool holds(double x, double y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

constexpr Box plottingArea{areaLeft, areaTop, areaRight, areaBottom};

// A point of the picture's plane (au): x, and y or z by the view.
struct PlanePoint {
  double u, v;
};

// Maps au of the plane onto the page with one scale for both axes.
class PageMap {
 public:
  // Given: the plane's bounds (au) to fit into the area (the plotting area
  // unless said), the vertical axis drawn `stretch` times the horizontal
  // scale.
  PageMap(double uMin, double uMax, double vMin, double vMax, double stretch,
          const Box& area = plottingArea);
  double x(double u) const { return xCentre_ + (u - uCentre_) * scale_; }
  double y(double v) const { return yCentre_ - (v - vCentre_) * scale_ * stretch_; }
  double u(double x) const { return uCentre_ + (x - xCentre_) / scale_; }
  double v(double y) const { return vCentre_ - (y - yCentre_) / (scale_ * stretch_); }
  double scale() const { return scale_; }  // page units per au
  double stretch() const { return stretch_; }

 private:
  double stretch_;
  double scale_;
  double uCentre_;
  double vCentre_;
  double xCentre_;
  double yCentre_;
};

// An inset that shows the inner solar system magnified: outer-planet tours
// crowd their launch, inner flybys and manoeuvres into a few pixels round
// the Sun.
struct Inset {
  Box box;        // on the page
  double radius;  // au along u: the inset shows the square of this half-side round the Sun
  double magnification;
};

// Given: the main map, the events' points and every other point drawn
// (orbits, path).
// Returned (function value): an inset where at least three events lie
// within 60 page units of the Sun, another one farther than 150, and the
// inset (250 units square, in a corner of the plotting area) magnifies them
// at least twice; the corner is the first of top right, top left, bottom
// right and bottom left (above the scale bar) that holds neither an event
// nor the Sun and, among those, holds the fewest points drawn. Nothing
// otherwise.
std::optional<Inset> insetFor(const PageMap& map, const std::vector<PlanePoint>& events,
                              const std::vector<PlanePoint>& drawn);

// The step between ticks: 1, 2 or 5 times a power of ten, the smallest of
// them that gives at most six intervals over range (> 0).
double niceStep(double range);

// The ticks from low to high: every multiple of step in [low, high], the
// first the smallest (as ceil(low / step) * step), then step after step.
std::vector<double> axisTicks(double low, double high, double step);

// A tick's text, as printf's "%g" writes it; 0 for values within 1e-9 of
// it, which the stepping leaves instead of an exact zero.
std::string tickText(double value);

// Where labels go: each at the first free place of a few beside its
// marker, or in a crowd of rings farther out, clear of the labels and
// markers before it and of the page's edges and the legend.
class LabelLayout {
 public:
  // Returns the box of a label of the given width next to the marker at
  // (x, y) of radius clearance, or up to 8 rings of 1.5 labels' height
  // farther out, and keeps it. Where no place is free, the label goes
  // above right of the marker, moved inside the page if need be, and may
  // then cover another.
  Box place(double x, double y, double width, double clearance);

  // Keeps labels off a marker, or off a part of the page.
  void reserve(double x, double y, double radius);
  void reserve(const Box& box);

  // Where a label may go: its text's baseline is at bottom - 3.
  static constexpr Box page{2.0, areaTop - 20.0, legendLeft - 4.0, pageHeight - 2.0};

 private:
  std::vector<Box> placed_;
};

}  // namespace varnoke::plot
