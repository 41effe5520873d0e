#include "varnoke/launch/contours.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace varnoke {

namespace {

// An edge of the grid, between sample (i, j) and (i + 1, j) (along u) or
// (i, j + 1) (along v); a line crosses it at one point.
using EdgeId = std::size_t;

struct Segment {
  EdgeId from, to;
};

class Marcher {
 public:
  Marcher(const std::vector<double>& values, std::size_t rows, std::size_t columns, double level)
      : values_(values), columns_(columns), rows_(rows), level_(level) {}

  ContourLines lines() {
    for (std::size_t i = 0; i + 1 < rows_; ++i) {
      for (std::size_t j = 0; j + 1 < columns_; ++j) square(i, j);
    }
    return joined();
  }

 private:
  double at(std::size_t i, std::size_t j) const { return values_[i * columns_ + j]; }
  EdgeId alongU(std::size_t i, std::size_t j) const { return 2 * (i * columns_ + j); }
  EdgeId alongV(std::size_t i, std::size_t j) const { return 2 * (i * columns_ + j) + 1; }

  GridPoint crossing(EdgeId edge) const {
    const std::size_t sample = edge / 2;
    const std::size_t i = sample / columns_, j = sample % columns_;
    const bool u = edge % 2 == 0;
    const double a = at(i, j);
    const double b = u ? at(i + 1, j) : at(i, j + 1);
    const double t = (level_ - a) / (b - a);
    return u ? GridPoint{static_cast<double>(i) + t, static_cast<double>(j)}
             : GridPoint{static_cast<double>(i), static_cast<double>(j) + t};
  }

  void add(EdgeId from, EdgeId to) {
    const std::size_t index = segments_.size();
    segments_.push_back({from, to});
    touching_[from].push_back(index);
    touching_[to].push_back(index);
  }

  // The corners counter-clockwise from (i, j): (i, j), (i + 1, j),
  // (i + 1, j + 1), (i, j + 1); the edges between them bottom, right, top,
  // left in that order.
  void square(std::size_t i, std::size_t j) {
    const double corner[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
    int above = 0;
    for (int k = 0; k < 4; ++k) {
      if (!std::isfinite(corner[k])) return;
      if (corner[k] >= level_) above |= 1 << k;
    }
    if (above == 0 || above == 15) return;
    const EdgeId edge[4] = {alongU(i, j), alongV(i + 1, j), alongU(i, j + 1), alongV(i, j)};
    // The edges whose ends lie on either side of the level, in order.
    int crossed[4];
    int count = 0;
    for (int k = 0; k < 4; ++k) {
      if (((above >> k) & 1) != ((above >> ((k + 1) % 4)) & 1)) crossed[count++] = k;
    }
    if (count == 2) {
      add(edge[crossed[0]], edge[crossed[1]]);
      return;
    }
    // A saddle: corners 0 and 2 on one side, 1 and 3 on the other. Where
    // the centre is on the side of corner 0, the lines cut off corners 1
    // and 3; otherwise corners 0 and 2.
    const double centre = 0.25 * (corner[0] + corner[1] + corner[2] + corner[3]);
    const bool centreLikeCorner0 = (centre >= level_) == ((above & 1) != 0);
    if (centreLikeCorner0) {
      add(edge[0], edge[1]);  // around corner 1
      add(edge[2], edge[3]);  // around corner 3
    } else {
      add(edge[3], edge[0]);  // around corner 0
      add(edge[1], edge[2]);  // around corner 2
    }
  }

  // Segments chained through their shared edges into polylines.
  ContourLines joined() {
    std::vector<bool> used(segments_.size(), false);
    ContourLines lines;
    const auto otherEnd = [&](std::size_t s, EdgeId edge) {
      return segments_[s].from == edge ? segments_[s].to : segments_[s].from;
    };
    const auto unusedAt = [&](EdgeId edge) -> long {
      for (std::size_t s : touching_[edge]) {
        if (!used[s]) return static_cast<long>(s);
      }
      return -1;
    };
    for (std::size_t start = 0; start < segments_.size(); ++start) {
      if (used[start]) continue;
      used[start] = true;
      // Walk forward from the segment's end, then backward from its start.
      std::vector<EdgeId> forward{segments_[start].from, segments_[start].to};
      for (long s = unusedAt(forward.back()); s >= 0; s = unusedAt(forward.back())) {
        used[s] = true;
        forward.push_back(otherEnd(static_cast<std::size_t>(s), forward.back()));
      }
      std::vector<EdgeId> backward;
      EdgeId end = forward.front();
      for (long s = unusedAt(end); s >= 0; s = unusedAt(end)) {
        used[s] = true;
        end = otherEnd(static_cast<std::size_t>(s), end);
        backward.push_back(end);
      }
      std::vector<GridPoint> line;
      line.reserve(backward.size() + forward.size());
      for (auto e = backward.rbegin(); e != backward.rend(); ++e) line.push_back(crossing(*e));
      for (EdgeId e : forward) line.push_back(crossing(e));
      lines.push_back(std::move(line));
    }
    return lines;
  }

  const std::vector<double>& values_;
  std::size_t columns_;
  std::size_t rows_;
  double level_;
  std::vector<Segment> segments_;
  std::unordered_map<EdgeId, std::vector<std::size_t>> touching_;
};

}  // namespace

ContourLines contourLines(const std::vector<double>& values, std::size_t rows, std::size_t columns,
                          double level) {
  return Marcher(values, rows, columns, level).lines();
}

std::vector<double> contourLevels(const std::vector<double>& values, int wanted) {
  std::vector<double> finite;
  for (double v : values) {
    if (std::isfinite(v)) finite.push_back(v);
  }
  if (finite.size() < 2 || wanted < 1) return {};
  const auto middle = finite.begin() + static_cast<std::ptrdiff_t>(finite.size() / 2);
  std::nth_element(finite.begin(), middle, finite.end());
  const double median = *middle;
  const double least = *std::min_element(finite.begin(), finite.end());
  // Four times the least value at most: far above it the lines crowd
  // into the ridges of the chart, where no one would launch.
  const double highest = least > 0.0 ? std::min(median, 4.0 * least) : median;
  if (!(highest > least)) return {};
  const double range = highest - least;
  double step = std::pow(10.0, std::floor(std::log10(range / wanted)));
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (range / (factor * step) <= wanted) {
      step *= factor;
      break;
    }
  }
  std::vector<double> levels;
  for (double k = std::floor(least / step) + 1.0; k * step <= highest; k += 1.0) {
    levels.push_back(k * step);
  }
  return levels;
}

}  // namespace varnoke
