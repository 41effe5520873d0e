#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace varnoke {

// A point of a two-objective problem, both objectives minimised: the
// objective, the second objective and the point itself.
struct ParetoPoint {
  double objective;
  double second;
  std::vector<double> x;
};

// Whether a is at least as good as b in both objectives and better in one.
bool dominates(double aObjective, double aSecond, double bObjective, double bSecond);

// The non-dominated points among all that were offered, at most capacity of
// them, sorted by the second objective (ascending, so that the objective
// descends). A point that ties another in both objectives is not taken: the
// first one offered stays. Past capacity, the point whose removal loses the
// least hypervolume is dropped (the area between its two neighbours; the
// two ends of the front are never dropped; a tie drops the one of the
// smaller second objective), so the front stays spread along both.
class ParetoArchive {
 public:
  // capacity >= 2 (std::invalid_argument otherwise).
  explicit ParetoArchive(std::size_t capacity);

  // Offers a point; NaN or infinite objectives are never taken. Returns
  // whether the point is on the front now. Costs a binary search when the
  // point is dominated.
  bool offer(double objective, double second, const double* x, std::size_t size);

  const std::vector<ParetoPoint>& points() const { return points_; }
  std::size_t capacity() const { return capacity_; }

 private:
  void dropLeastContributor();

  std::size_t capacity_;
  std::vector<ParetoPoint> points_;
};

// The count points of a front that dominate the most: its two ends and
// count - 2 points between them, chosen so that the area under the
// staircase they make from the one end to the other is least (by dynamic
// programming over the points in order, O(count x size)). With both ends
// kept, that choice is the same for every reference point beyond them, and
// no other count of the front's points has a larger hypervolume against
// any such reference.
//
// Given:
//   front    sorted by the second objective, non-dominated (as
//            ParetoArchive holds it)
//   count    >= 2
// Returned (function value):
//   the points chosen, in the front's order; the front itself when it has
//   no more than count points
std::vector<ParetoPoint> bestSubset(const std::vector<ParetoPoint>& front, std::size_t count);

// Points as text, one a line, every double as its 64-bit pattern in hex,
// after their count, so that they read back bit for bit.
void writePoints(std::ostream& out, const std::vector<ParetoPoint>& points);

// Points that writePoints wrote, of dimension coordinates each, offered to
// archive in order. Returned: false, with failbit set on in, for a count
// above the archive's capacity, a malformed point, or one that the archive
// does not take as it stands (dominated, tied or not finite): the text of
// another archive's points; the archive then holds what it took so far.
bool readPoints(std::istream& in, std::size_t dimension, ParetoArchive& archive);

// The area that the points dominate within the reference point's box: the
// two-objective hypervolume. Points not strictly better than the reference
// in both objectives add nothing, and dominated points add nothing more.
//
// Given:
//   points      any points (any order, duplicates and dominated ones
//               allowed)
//   objectiveReference, secondReference   the reference point
// Returned (function value):
//   the hypervolume (the product of the objectives' units), >= 0; NaN
//   objectives are left out
double hypervolume(const std::vector<ParetoPoint>& points, double objectiveReference,
                   double secondReference);

}  // namespace varnoke
