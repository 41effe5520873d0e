#pragma once

#include <Eigen/Dense>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "varnoke/optimize/random.h"

namespace varnoke {

// Where a CMA-ES run starts and how far it may go. Coordinates are
// fractions of the search box, so 0 and 1 are its bounds.
struct RunStart {
  std::vector<double> mean;    // first mean, inside [lower, upper]
  std::vector<double> spread;  // first standard deviation per coordinate, > 0
  std::vector<double> lower;   // the run's own box, inside [0, 1]
  std::vector<double> upper;
  std::size_t population = 0;  // candidates per generation, >= 4
  std::uint64_t budget = 0;    // evaluations the run may make
  std::uint64_t seed = 1;      // its random generator's seed
};

// One run of the covariance matrix adaptation evolution strategy with
// weighted recombination, rank-one and rank-mu updates and cumulative step
// size control, driven from outside one generation at a time (ask, then
// tell), so that many runs can share one batch of evaluations. Candidates
// are clipped to the run's box, so its bounds are reached exactly, and the
// clipped points are the ones the run learns from.
//
// The run ends when its budget is spent, when its step size has collapsed
// (below 1e-12 of the box), when the best values of its last generations
// agree to 1e-12 relative, or when its covariance matrix becomes
// ill-conditioned (axis ratio above 1e7).
class CmaesRun {
 public:
  CmaesRun() = default;
  explicit CmaesRun(const RunStart& start);

  std::size_t population() const { return population_; }
  std::size_t dimension() const { return mean_.size(); }

  // The next generation, population() points of dimension() coordinates
  // one after another, kept as asked(), in two parts: draw() takes all its
  // random numbers, in the generator's order (Random::drawNormals);
  // sample() then makes the candidates [first, last) from them. Each
  // candidate is made on its own, so several threads may sample different
  // candidates at once.
  void draw();
  void sample(std::size_t first, std::size_t last);
  const std::vector<double>& asked() const { return candidates_; }

  // Draws the numbers of the generation after the one asked already, while
  // that one is still out for evaluation: they depend on nothing but the
  // generator. The next draw() then takes them. Until it does, the state
  // (write) holds the generator as it was before, so that drawing ahead
  // changes no state text and a run read back draws the same numbers.
  void drawAhead();

  // Takes the objectives of the generation last asked, in its order. NaN
  // ranks below every number.
  void tell(const double* objectives);

  bool finished() const { return finished_; }
  std::uint64_t evaluations() const { return evaluations_; }
  double bestValue() const { return bestValue_; }
  const std::vector<double>& bestPoint() const { return bestPoint_; }

  // The whole state as text; read() restores it exactly for a run of n
  // coordinates and the population given, and sets failbit on the stream
  // for any other text before it sizes anything.
  void write(std::ostream& out) const;
  void read(std::istream& in, std::size_t n, std::size_t population);
  // Numbers and words that write() writes, at most, for such a run.
  static std::size_t largestStateFields(std::size_t n, std::size_t population);

 private:
  void setConstants();
  static std::size_t historyLength(std::size_t n, std::size_t population);
  void decompose();
  void checkEnd();

  // Settings and derived constants.
  std::size_t population_ = 0;
  std::size_t parents_ = 0;
  std::uint64_t budget_ = 0;
  std::vector<double> lower_, upper_;
  Eigen::VectorXd weights_;
  double effectiveParents_ = 0.0, cc_ = 0.0, cs_ = 0.0, c1_ = 0.0, cmu_ = 0.0;
  double damping_ = 0.0, expectedNorm_ = 0.0;
  std::size_t decompositionGap_ = 1;
  std::size_t historyLength_ = 1;

  // State.
  Random random_;
  Eigen::VectorXd mean_, pathC_, pathSigma_, axes_;
  Eigen::MatrixXd covariance_, basis_;
  double sigma_ = 0.0;
  std::uint64_t generation_ = 0;
  std::uint64_t evaluations_ = 0;
  std::vector<double> history_;  // best value of each recent generation
  double bestValue_ = 0.0;
  std::vector<double> bestPoint_;
  bool finished_ = false;

  std::vector<double> candidates_;  // the generation asked

  // Work space of draw() and sample(): the coordinates of the polar
  // method's points, then the normal numbers made of them, and the squares.
  std::vector<double> normals_, squares_;
  Random ahead_;  // the generator after drawAhead()'s numbers
  bool drawnAhead_ = false;
  // Work space of tell(): candidates by rank.
  struct Ranked {
    std::uint64_t key;
    std::size_t candidate;
  };
  std::vector<Ranked> order_;
};

}  // namespace varnoke
