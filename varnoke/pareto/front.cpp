#include "varnoke/pareto/front.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "varnoke/optimize/detail/state_text.h"

namespace varnoke {

bool dominates(double aObjective, double aSecond, double bObjective, double bSecond) {
  return aObjective <= bObjective && aSecond <= bSecond &&
         (aObjective < bObjective || aSecond < bSecond);
}

ParetoArchive::ParetoArchive(std::size_t capacity) : capacity_(capacity) {
  if (capacity < 2) throw std::invalid_argument("ParetoArchive: a capacity of at least 2");
}

bool ParetoArchive::offer(double objective, double second, const double* x, std::size_t size) {
  if (!std::isfinite(objective) || !std::isfinite(second)) return false;
  // The first point whose second objective is not below this one's; the
  // one before it is the only one that can dominate or tie this point.
  auto at = std::lower_bound(points_.begin(), points_.end(), second,
                             [](const ParetoPoint& p, double s) { return p.second < s; });
  if (at != points_.begin() && std::prev(at)->objective <= objective) return false;
  if (at != points_.end() && at->second == second && at->objective <= objective) return false;
  // Those from here on with an objective no better are dominated now.
  auto end = at;
  while (end != points_.end() && end->objective >= objective) ++end;
  at = points_.erase(at, end);
  points_.insert(at, ParetoPoint{objective, second, std::vector<double>(x, x + size)});
  if (points_.size() > capacity_) dropLeastContributor();
  return true;
}

void ParetoArchive::dropLeastContributor() {
  // The area that point i alone dominates, between its neighbours; the two
  // ends stay.
  std::size_t least = 1;
  double leastArea = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
    const double area = (points_[i + 1].second - points_[i].second) *
                        (points_[i - 1].objective - points_[i].objective);
    if (area < leastArea) {
      leastArea = area;
      least = i;
    }
  }
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(least));
}

std::vector<ParetoPoint> bestSubset(const std::vector<ParetoPoint>& front, std::size_t count) {
  const std::size_t n = front.size();
  if (count < 2) throw std::invalid_argument("bestSubset: a count of at least 2");
  if (n <= count) return front;
  // area[i]: the least area from point 0 to point i with the points chosen
  // so far, point i the last of them; chosen + 1 points from one round to
  // the next. The area of a step from h to i, objective(h) (second(i) -
  // second(h)), is a line in second(i) of slope objective(h), and the
  // slopes fall as h grows while second(i) rises: the lines that can still
  // be least form a lower envelope that both ends of a deque keep.
  const double unreached = std::numeric_limits<double>::infinity();
  std::vector<double> area(n, unreached);
  std::vector<double> next(n);
  std::vector<std::size_t> before(n * count);  // before[m * n + i]
  std::vector<std::size_t> lines(n);
  const auto stepArea = [&](std::size_t h, std::size_t i) {
    return area[h] + front[h].objective * (front[i].second - front[h].second);
  };
  // Whether line b is nowhere below both a and c (a, b, c in order): where
  // c meets a, b is no lower.
  const auto hidden = [&](std::size_t a, std::size_t b, std::size_t c) {
    const double interceptA = area[a] - front[a].objective * front[a].second;
    const double interceptB = area[b] - front[b].objective * front[b].second;
    const double interceptC = area[c] - front[c].objective * front[c].second;
    return (interceptC - interceptA) * (front[a].objective - front[b].objective) <=
           (interceptB - interceptA) * (front[a].objective - front[c].objective);
  };
  area[0] = 0.0;
  for (std::size_t m = 1; m < count; ++m) {
    std::size_t first = 0;
    std::size_t last = 0;  // lines[first, last)
    std::fill(next.begin(), next.end(), unreached);
    for (std::size_t i = m; i < n; ++i) {
      const std::size_t h = i - 1;  // reached with m - 1 steps once h >= m - 1
      while (last - first >= 2 && hidden(lines[last - 2], lines[last - 1], h)) --last;
      lines[last++] = h;
      while (last - first >= 2 && stepArea(lines[first + 1], i) <= stepArea(lines[first], i)) {
        ++first;
      }
      next[i] = stepArea(lines[first], i);
      before[m * n + i] = lines[first];
    }
    std::swap(area, next);
  }
  std::vector<ParetoPoint> chosen(count);
  std::size_t i = n - 1;
  for (std::size_t m = count; m-- > 0;) {
    chosen[m] = front[i];
    if (m > 0) i = before[m * n + i];
  }
  return chosen;
}

void writePoints(std::ostream& out, const std::vector<ParetoPoint>& points) {
  out << points.size() << '\n';
  for (const ParetoPoint& p : points) {
    writeDouble(out, p.objective);
    out << ' ';
    writeDouble(out, p.second);
    out << ' ';
    writeDoubles(out, p.x);
  }
}

bool readPoints(std::istream& in, std::size_t dimension, ParetoArchive& archive) {
  std::size_t count = 0;
  in >> count;
  const std::size_t before = archive.points().size();
  bool taken = static_cast<bool>(in) && count <= archive.capacity();
  std::vector<double> x;
  for (std::size_t i = 0; i < count && taken; ++i) {
    const double objective = readDouble(in);
    const double second = readDouble(in);
    readDoubles(in, x, dimension);
    taken = in && x.size() == dimension && archive.offer(objective, second, x.data(), dimension) &&
            archive.points().size() == before + i + 1;
  }
  if (!taken) in.setstate(std::ios::failbit);
  return taken;
}

double hypervolume(const std::vector<ParetoPoint>& points, double objectiveReference,
                   double secondReference) {
  std::vector<std::pair<double, double>> inside;  // (second, objective)
  for (const ParetoPoint& p : points) {
    if (p.objective < objectiveReference && p.second < secondReference) {
      inside.emplace_back(p.second, p.objective);
    }
  }
  std::sort(inside.begin(), inside.end());
  // Sweep along the second objective: each point that improves the best
  // objective so far adds the strip up to the next such point.
  double area = 0.0;
  double best = objectiveReference;
  double lastSecond = 0.0;
  bool started = false;
  for (const auto& [second, objective] : inside) {
    if (objective >= best) continue;
    if (started) area += (second - lastSecond) * (objectiveReference - best);
    best = objective;
    lastSecond = second;
    started = true;
  }
  if (started) area += (secondReference - lastSecond) * (objectiveReference - best);
  return area;
}

}  // namespace varnoke
