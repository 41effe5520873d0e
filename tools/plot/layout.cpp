#include "tools/plot/layout.h"

#include <algorithm>
#include <cmath>

#include "varnoke/report/detail/formatted.h"

namespace varnoke::plot {

PageMap::PageMap(double uMin, double uMax, double vMin, double vMax, double stretch)
    : stretch_(stretch) {
  const double width = areaRight - areaLeft;
  const double height = areaBottom - areaTop;
  scale_ = std::min(width / (uMax - uMin), height / ((vMax - vMin) * stretch));
  uCentre_ = 0.5 * (uMin + uMax);
  vCentre_ = 0.5 * (vMin + vMax);
}

double niceStep(double range) {
  const double raw = range / 6.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw) return factor * power;
  }
  return 10.0 * power;
}

std::vector<double> axisTicks(double low, double high, double step) {
  std::vector<double> ticks;
  for (double t = std::ceil(low / step) * step; t <= high; t += step) ticks.push_back(t);
  return ticks;
}

std::string tickText(double value) {
  return formatted("%g", std::fabs(value) < 1e-9 ? 0.0 : value);
}

Box LabelLayout::place(double x, double y, double width, double clearance) {
  const double w = width;
  const double h = labelSize;
  const double d = clearance + 3.0;
  const double candidates[][2] = {
      {d, -d},           {d, d + h},       {-d - w, -d},           {-d - w, d + h},
      {d, -d - 1.2 * h}, {d, d + 2.2 * h}, {-d - w, -d - 1.2 * h}, {-d - w, d + 2.2 * h},
      {d, -d - 2.4 * h}, {d, d + 3.4 * h}, {-d - w, -d - 2.4 * h}, {-d - w, d + 3.4 * h},
  };
  for (const auto& offset : candidates) {
    const double left = x + offset[0];
    const double baseline = y + offset[1];
    const Box box{left - 1.0, baseline - h, left + w + 1.0, baseline + 3.0};
    if (box.left < page.left || box.right > page.right || box.top < page.top ||
        box.bottom > page.bottom) {
      continue;
    }
    if (std::none_of(placed_.begin(), placed_.end(),
                     [&box](const Box& other) { return box.overlaps(other); })) {
      placed_.push_back(box);
      return box;
    }
  }
  const double left = x + d;
  Box chosen{left - 1.0, y - d - h, left + w + 1.0, y - d + 3.0};
  // Inside the page: moved left or down as far as it sticks out, and then
  // right or up (a label wider than the page keeps its left edge in).
  const double dx = std::min(0.0, page.right - chosen.right);
  const double dy = std::max(0.0, page.top - chosen.top);
  chosen = {chosen.left + dx, chosen.top + dy, chosen.right + dx, chosen.bottom + dy};
  const double back = std::max(0.0, page.left - chosen.left);
  const double up = std::min(0.0, page.bottom - chosen.bottom);
  chosen = {chosen.left + back, chosen.top + up, chosen.right + back, chosen.bottom + up};
  placed_.push_back(chosen);
  return chosen;
}

void LabelLayout::reserve(double x, double y, double radius) {
  placed_.push_back({x - radius, y - radius, x + radius, y + radius});
}

}  // namespace varnoke::plot
