/*
 * Turns trajectory coordinates in au into page positions and decides where an inset, axis ticks
 * and labels go, by arithmetic on points and boxes alone. insetFor measures its points through a
 * PageMap, so its thresholds are page distances whatever the scale. The tick functions form a
 * chain: a step from niceStep suits axisTicks, and tickText cleans up the rounding left by its
 * additions. LabelLayout alone gathers state: each reserved or placed box blocks later labels, so
 * markers have to be reserved before the labels that must avoid them, and earlier labels get the
 * nearer places.
 */
#include "tools/plot/layout.h"

#include <algorithm>
#include <cmath>

#include "varnoke/report/detail/formatted.h"

namespace varnoke::plot {

PageMap::PageMap(double uMin, double uMax, double vMin, double vMax, double stretch,
                 const Box& area)
    : stretch_(stretch) {
  const double width = area.right - area.left;
  const double height = area.bottom - area.top;
  // The tighter direction decides, so that both spans fit. Ten au each way in the 760 by 700
  // plotting area gives 76 and 70, so 70. Both spans must be above zero, since they divide here.
  scale_ = std::min(width / (uMax - uMin), height / ((vMax - vMin) * stretch));
  uCentre_ = 0.5 * (uMin + uMax);
  vCentre_ = 0.5 * (vMin + vMax);
  xCentre_ = 0.5 * (area.left + area.right);
  yCentre_ = 0.5 * (area.top + area.bottom);
}

std::optional<Inset> insetFor(const PageMap& map, const std::vector<PlanePoint>& events,
                              const std::vector<PlanePoint>& drawn) {
  constexpr double near = 60.0, far = 150.0, side = 250.0, margin = 10.0;
  const double sunX = map.x(0.0), sunY = map.y(0.0);
  int inner = 0, outer = 0;
  double reach = 0.0;  // page units from the Sun to the farthest inner event
  for (const PlanePoint& e : events) {
    const double distance = std::hypot(map.x(e.u) - sunX, map.y(e.v) - sunY);
    // An event between 60 and 150 units out counts neither as inner nor as outer.
    if (distance <= near) {
      ++inner;
      reach = std::max(reach, distance);
    } else if (distance > far) {
      ++outer;
    }
  }
  // The floor of 8 keeps shown at 10 or more, so events right on the Sun cause no division by zero
  // and the magnification stays at or below 12.5.
  const double shown = 1.25 * std::max(reach, 8.0);  // page units round the Sun
  const double magnification = side / (2.0 * shown);
  if (inner < 3 || outer < 1 || magnification < 2.0) return std::nullopt;

  const Box corners[] = {
      {areaRight - margin - side, areaTop + margin, areaRight - margin, areaTop + margin + side},
      {areaLeft + margin, areaTop + margin, areaLeft + margin + side, areaTop + margin + side},
      {areaRight - margin - side, areaBottom - margin - side, areaRight - margin,
       areaBottom - margin},
      {areaLeft + margin, areaBottom - 40.0 - side, areaLeft + margin + side, areaBottom - 40.0},
  };
  std::optional<Inset> best;
  std::size_t fewest = 0;
  for (const Box& box : corners) {
    const auto inside = [&](const PlanePoint& p) { return box.holds(map.x(p.u), map.y(p.v)); };
    // An event or the Sun rules a corner out, while drawn points only count against it.
    if (box.holds(sunX, sunY) || std::any_of(events.begin(), events.end(), inside)) continue;
    const auto covered =
        static_cast<std::size_t>(std::count_if(drawn.begin(), drawn.end(), inside));
    // The strict comparison leaves a tie with the earlier corner.
    if (!best || covered < fewest) {
      best = Inset{box, shown / map.scale(), magnification};
      fewest = covered;
    }
  }
  return best;
}

double niceStep(double range) {
  // A range of 2900 gives raw 483.3 and power 100; 1 and 2 times 100 fall short, so the step is
  // 500. The logarithm needs a range above zero.
  const double raw = range / 6.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw) return factor * power;
  }
  return 10.0 * power;
}

std::vector<double> axisTicks(double low, double high, double step) {
  std::vector<double> ticks;
  // Rounding up also works below zero: -1.3 / 0.5 is -2.6, which becomes -2, so the first tick is
  // -1. The step must be positive for t to climb past high.
  for (double t = std::ceil(low / step) * step; t <= high; t += step) ticks.push_back(t);
  return ticks;
}

std::string tickText(double value) {
  return formatted("%g", std::fabs(value) < 1e-9 ? 0.0 : value);
}

Box LabelLayout::place(double x, double y, double width, double clearance) {
  const double w = width;
  const double h = labelSize;
  // A successful try also records the box, which is why the loops below return placed_.back().
  // Boxes that merely touch do not overlap.
  const auto fits = [&](double left, double baseline) {
    const Box box{left - 1.0, baseline - h, left + w + 1.0, baseline + 3.0};
    const bool onPage = box.left >= page.left && box.right <= page.right && box.top >= page.top &&
                        box.bottom <= page.bottom;
    if (!onPage || std::any_of(placed_.begin(), placed_.end(),
                               [&box](const Box& other) { return box.overlaps(other); })) {
      return false;
    }
    placed_.push_back(box);
    return true;
  };
  // Beside the marker first: at its four corners, then stacked above and
  // below them.
  const double d = clearance + 3.0;
  const double beside[][2] = {
      {d, -d},           {d, d + h},       {-d - w, -d},           {-d - w, d + h},
      {d, -d - 1.2 * h}, {d, d + 2.2 * h}, {-d - w, -d - 1.2 * h}, {-d - w, d + 2.2 * h},
      {d, -d - 2.4 * h}, {d, d + 3.4 * h}, {-d - w, -d - 2.4 * h}, {-d - w, d + 3.4 * h},
  };
  for (const auto& offset : beside) {
    if (fits(x + offset[0], y + offset[1])) return placed_.back();
  }
  // In a crowd, farther out ring by ring (the drawing joins such a label to
  // its marker by a line): the corners, above and below, left and right.
  for (int ring = 1; ring <= 8; ++ring) {
    // With clearance 6, d is 9 and the rings lie 27, 45 and so on up to 153 units out.
    const double r = d + 1.5 * h * ring;
    const double around[][2] = {
        {r, -r},        {r, r + h},        {-r - w, -r},       {-r - w, r + h},
        {-0.5 * w, -r}, {-0.5 * w, r + h}, {r, 0.5 * h - 1.0}, {-r - w, 0.5 * h - 1.0},
    };
    for (const auto& offset : around) {
      if (fits(x + offset[0], y + offset[1])) return placed_.back();
    }
  }
  const double left = x + d;
  Box chosen{left - 1.0, y - d - h, left + w + 1.0, y - d + 3.0};
  // Inside the page: moved left or down as far as it sticks out, and then
  // right or up (a label wider than the page keeps its left edge in).
  const double dx = std::min(0.0, page.right - chosen.right);
  // The left and bottom corrections come last, so those edges win when a box cannot satisfy both
  // sides.
  const double dy = std::max(0.0, page.top - chosen.top);
  chosen = {chosen.left + dx, chosen.top + dy, chosen.right + dx, chosen.bottom + dy};
  const double back = std::max(0.0, page.left - chosen.left);
  const double up = std::min(0.0, page.bottom - chosen.bottom);
  chosen = {chosen.left + back, chosen.top + up, chosen.right + back, chosen.bottom + up};
  placed_.push_back(chosen);
  return chosen;
}

void LabelLayout::reserve(double x, double y, double radius) {
  // The marker's square is blocked, not its circle. Nothing is tested here, so reserved boxes may
  // overlap each other or leave the page.
  placed_.push_back({x - radius, y - radius, x + radius, y + radius});
}

void LabelLayout::reserve(const Box& box) { placed_.push_back(box); }

}  // namespace varnoke::plot
