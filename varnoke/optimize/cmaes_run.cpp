/*
 * Carries out one CMA-ES run a generation at a time. draw takes the random numbers, sample turns
 * them into clipped candidates, and tell ranks their objectives, moves the mean, updates both
 * paths, the covariance and the step size, and finally tests whether the run is over. Sampling
 * uses basis_ and axes_, the last decomposition of covariance_, which tell renews only every
 * decompositionGap_ generations. The state can be written as text and read back; the derived
 * constants are not in it, as setConstants computes them again.
 */
#include "varnoke/optimize/detail/cmaes_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

#include "varnoke/optimize/detail/state_text.h"

namespace varnoke {

namespace {

constexpr double smallestStep = 1e-12;
constexpr double flatValues = 1e-12;
constexpr double largestAxisRatio = 1e7;

// NaN ranks below every number, so that it is never a parent.
bool ranksBefore(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// An integer that orders as ranksBefore orders values: the bits of a
// number made to compare as unsigned integers (its sign bit flipped if
// positive, all its bits if negative), -0 as +0, NaN last.
std::uint64_t rankKey(double value) {
  // No number shares the key of NaN: +infinity, the largest, has the bits 0x7FF0000000000000 and
  // so the key 0xFFF0000000000000. For the order of signs, 1.0 (0x3FF0...) gets 0xBFF0..., while
  // -1.0 (0xBFF0...) gets 0x400F..., which is smaller.
  if (std::isnan(value)) return UINT64_MAX;
  const double number = value == 0.0 ? 0.0 : value;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &number, sizeof bits);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

void writeVector(std::ostream& out, const Eigen::VectorXd& v) {
  writeDoubles(out, std::vector<double>(v.data(), v.data() + v.size()));
}

void readVector(std::istream& in, Eigen::VectorXd& v, std::size_t size) {
  std::vector<double> values;
  readDoubles(in, values, size);
  // The size is checked before the values are mapped, since the map would otherwise read past the
  // end of a short list.
  if (values.size() != size) {
    in.setstate(std::ios::failbit);
    return;
  }
  v = Eigen::Map<Eigen::VectorXd>(values.data(), static_cast<Eigen::Index>(size));
}

// The elements go out in Eigen's storage order, column by column, and readMatrix maps them back in
// the same order.
void writeMatrix(std::ostream& out, const Eigen::MatrixXd& m) {
  writeDoubles(out, std::vector<double>(m.data(), m.data() + m.size()));
}

void readMatrix(std::istream& in, Eigen::MatrixXd& m, std::size_t size) {
  std::vector<double> values;
  readDoubles(in, values, size * size);
  if (values.size() != size * size) {
    in.setstate(std::ios::failbit);
    return;
  }
  const auto n = static_cast<Eigen::Index>(size);
  m = Eigen::Map<Eigen::MatrixXd>(values.data(), n, n);
}

}  // namespace

CmaesRun::CmaesRun(const RunStart& start)
    : population_(start.population),
      budget_(start.budget),
      lower_(start.lower),
      upper_(start.upper),
      random_(start.seed) {
  const auto n = static_cast<Eigen::Index>(start.mean.size());
  // Needs population_ and lower_, which the initialiser list has already set.
  setConstants();
  mean_ = Eigen::Map<const Eigen::VectorXd>(start.mean.data(), n);
  // The largest spread becomes the step size and the axes keep the proportions. Spreads of 0.1 and
  // 0.05 give sigma_ = 0.1, axes 1 and 0.5, and a covariance diagonal of 1 and 0.25.
  sigma_ = *std::max_element(start.spread.begin(), start.spread.end());
  axes_.resize(n);
  for (Eigen::Index i = 0; i < n; ++i) axes_[i] = start.spread[i] / sigma_;
  basis_ = Eigen::MatrixXd::Identity(n, n);
  covariance_ = axes_.array().square().matrix().asDiagonal();
  pathC_ = Eigen::VectorXd::Zero(n);
  pathSigma_ = Eigen::VectorXd::Zero(n);
  // NaN stands for no best value yet; the first generation with a number in it replaces both value
  // and point.
  bestValue_ = std::numeric_limits<double>::quiet_NaN();
  bestPoint_ = start.mean;
}

// The standard settings for population lambda in dimension n.
void CmaesRun::setConstants() {
  const double n = static_cast<double>(lower_.size());
  const double lambda = static_cast<double>(population_);
  parents_ = population_ / 2;
  weights_.resize(static_cast<Eigen::Index>(parents_));
  // Each weight is positive, as i + 1 is at most lambda / 2. For lambda = 4 there are two parents
  // with log 2.5 = 0.916 and log 1.25 = 0.223, which scale to 0.804 and 0.196 and give about 1.46
  // effective parents.
  for (std::size_t i = 0; i < parents_; ++i) {
    weights_[static_cast<Eigen::Index>(i)] =
        std::log((lambda + 1.0) / 2.0) - std::log(static_cast<double>(i + 1));
  }
  weights_ /= weights_.sum();
  effectiveParents_ = 1.0 / weights_.squaredNorm();
  const double mu = effectiveParents_;
  cc_ = (4.0 + mu / n) / (n + 4.0 + 2.0 * mu / n);
  cs_ = (mu + 2.0) / (n + mu + 5.0);
  c1_ = 2.0 / ((n + 1.3) * (n + 1.3) + mu);
  // The cap keeps c1_ + cmu_ at 1 or less, so that tell never gives the old covariance a negative
  // weight.
  cmu_ = std::min(1.0 - c1_, 2.0 * (mu - 2.0 + 1.0 / mu) / ((n + 2.0) * (n + 2.0) + mu));
  damping_ = 1.0 + 2.0 * std::max(0.0, std::sqrt((mu - 1.0) / (n + 1.0)) - 1.0) + cs_;
  expectedNorm_ = std::sqrt(n) * (1.0 - 1.0 / (4.0 * n) + 1.0 / (21.0 * n * n));
  // The usual rule: decompose again once the evaluations since the last
  // decomposition exceed lambda / (c1 + cmu) / n / 10, that is after
  // 1 / (10 n (c1 + cmu)) generations.
  decompositionGap_ = static_cast<std::size_t>(std::floor(0.1 / ((c1_ + cmu_) * n))) + 1;
  historyLength_ = historyLength(lower_.size(), population_);
  candidates_.resize(population_ * lower_.size());
  normals_.resize(population_ * lower_.size());
  squares_.resize(population_ * lower_.size());
  order_.resize(population_);
}

void CmaesRun::draw() {
  if (drawnAhead_) {
    // The numbers are already in normals_ and squares_; only the generator has to catch up with
    // them.
    random_ = ahead_;
    drawnAhead_ = false;
    return;
  }
  random_.drawNormals(normals_.size(), normals_.data(), squares_.data());
}

// The numbers of the generation asked are no longer needed once its
// candidates are made, so the next ones take their place.
void CmaesRun::drawAhead() {
  ahead_ = random_;
  ahead_.drawNormals(normals_.size(), normals_.data(), squares_.data());
  drawnAhead_ = true;
}

void CmaesRun::sample(std::size_t first, std::size_t last) {
  const std::size_t n = dimension();
  // The slice is converted in place, so each candidate may be sampled only once per draw; a second
  // call would convert finished normals again. Ranges that do not overlap touch separate parts of
  // the buffers.
  Random::normalsOf((last - first) * n, normals_.data() + first * n, squares_.data() + first * n,
                    normals_.data() + first * n);
  Eigen::VectorXd z(static_cast<Eigen::Index>(n));
  Eigen::VectorXd y(static_cast<Eigen::Index>(n));
  for (std::size_t k = first; k < last; ++k) {
    for (std::size_t i = 0; i < n; ++i) z[static_cast<Eigen::Index>(i)] = normals_[k * n + i];
    // Scaling by the axes and then rotating by the basis gives y the covariance that was last
    // decomposed.
    y.noalias() = basis_ * axes_.cwiseProduct(z);
    double* x = candidates_.data() + k * n;
    for (std::size_t i = 0; i < n; ++i) {
      const double value =
          mean_[static_cast<Eigen::Index>(i)] + sigma_ * y[static_cast<Eigen::Index>(i)];
      x[i] = std::min(upper_[i], std::max(lower_[i], value));
    }
  }
}

void CmaesRun::tell(const double* objectives) {
  const std::size_t n = dimension();
  const auto size = static_cast<Eigen::Index>(n);
  // The parents in the order of a stable sort by rank: equal ranks in
  // candidate order, so that the order is total and the parents the same
  // whatever sorts them; only they are sorted.
  for (std::size_t k = 0; k < population_; ++k) order_[k] = {rankKey(objectives[k]), k};
  const auto before = [](const Ranked& a, const Ranked& b) {
    return a.key != b.key ? a.key < b.key : a.candidate < b.candidate;
  };
  const auto parents = order_.begin() + static_cast<std::ptrdiff_t>(parents_);
  std::nth_element(order_.begin(), parents, order_.end(), before);
  std::sort(order_.begin(), parents, before);
  evaluations_ += population_;
  ++generation_;

  const double generationBest = objectives[order_[0].candidate];
  // NaN comes first only when the whole generation is NaN, and then the best value and point stay
  // as they are.
  if (ranksBefore(generationBest, bestValue_) || std::isnan(bestValue_)) {
    if (!std::isnan(generationBest)) {
      bestValue_ = generationBest;
      const double* x = candidates_.data() + order_[0].candidate * n;
      bestPoint_.assign(x, x + n);
    }
  }
  history_.push_back(generationBest);
  if (history_.size() > historyLength_) history_.erase(history_.begin());

  // Steps of the parents from the old mean, in units of sigma.
  Eigen::MatrixXd steps(size, static_cast<Eigen::Index>(parents_));
  // This must come before mean_ and sigma_ change below, as both the old mean and the old step
  // size enter the steps.
  for (std::size_t p = 0; p < parents_; ++p) {
    const double* x = candidates_.data() + order_[p].candidate * n;
    for (std::size_t i = 0; i < n; ++i) {
      steps(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(p)) =
          (x[i] - mean_[static_cast<Eigen::Index>(i)]) / sigma_;
    }
  }
  const Eigen::VectorXd meanStep = steps * weights_;
  mean_ += sigma_ * meanStep;

  // C^(-1/2) times the mean step, through the last decomposition.
  const Eigen::VectorXd whitened = basis_ * (basis_.transpose() * meanStep).cwiseQuotient(axes_);
  pathSigma_ =
      (1.0 - cs_) * pathSigma_ + std::sqrt(cs_ * (2.0 - cs_) * effectiveParents_) * whitened;
  // The square root makes up for the path having started at zero. generation_ has to be counted up
  // before this, because at 0 the root would be zero.
  const double normRatio =
      pathSigma_.norm() /
      std::sqrt(1.0 - std::pow(1.0 - cs_, 2.0 * static_cast<double>(generation_))) / expectedNorm_;
  // True when the step size path is much longer than expected; h = 0 then leaves this generation's
  // mean step out of pathC_.
  const bool stalled = normRatio >= 1.4 + 2.0 / (static_cast<double>(n) + 1.0);
  const double h = stalled ? 0.0 : 1.0;
  pathC_ = (1.0 - cc_) * pathC_ + h * std::sqrt(cc_ * (2.0 - cc_) * effectiveParents_) * meanStep;

  // With h = 1 the old covariance, the path term and the parents' term have weights that sum to 1.
  // With h = 0 the extra term makes up for the variance missing from pathC_.
  const double keep = 1.0 - c1_ - cmu_ + (1.0 - h) * c1_ * cc_ * (2.0 - cc_);
  covariance_ *= keep;
  covariance_.noalias() += c1_ * pathC_ * pathC_.transpose();
  covariance_.noalias() += cmu_ * steps * weights_.asDiagonal() * steps.transpose();

  // A path longer than expected enlarges the step, a shorter one shrinks it, and one of just the
  // expected length leaves it alone.
  sigma_ *= std::exp(cs_ / damping_ * (pathSigma_.norm() / expectedNorm_ - 1.0));

  if (generation_ % decompositionGap_ == 0) decompose();
  checkEnd();
}

void CmaesRun::decompose() {
  // Mirrors the upper triangle onto the lower, so that rounding differences between the two cannot
  // build up. Eigen's solver reads only the lower one.
  covariance_ = covariance_.triangularView<Eigen::Upper>();
  covariance_ = covariance_.selfadjointView<Eigen::Upper>();
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(covariance_);
  basis_ = solver.eigenvectors();
  // Rounding can make a tiny eigenvalue negative, whose root would be NaN; as zero it makes
  // checkEnd end the run.
  axes_ = solver.eigenvalues().cwiseMax(0.0).cwiseSqrt();
}

void CmaesRun::checkEnd() {
  const double largestAxis = axes_.maxCoeff();
  const double smallestAxis = axes_.minCoeff();
  const auto [low, high] = std::minmax_element(history_.begin(), history_.end());
  const bool flat = history_.size() == historyLength_ && !std::isnan(*high) &&
                    *high - *low <= flatValues * std::max(1.0, std::fabs(*low));
  // The run stops when another whole generation would not fit: with a budget of 100 and a
  // population of 12 it ends after 96 evaluations. Writing the axis test as a negation makes it
  // catch NaN too.
  finished_ = evaluations_ + population_ > budget_ || sigma_ * largestAxis < smallestStep ||
              !(smallestAxis > 0.0) || largestAxis > largestAxisRatio * smallestAxis || flat ||
              !std::isfinite(sigma_);
}

void CmaesRun::write(std::ostream& out) const {
  out << "cmaes " << lower_.size() << ' ' << population_ << ' ' << budget_ << ' ' << generation_
      << ' ' << evaluations_ << ' ' << (finished_ ? 1 : 0) << '\n';
  writeDoubles(out, lower_);
  writeDoubles(out, upper_);
  random_.write(out);
  writeVector(out, mean_);
  writeVector(out, pathC_);
  writeVector(out, pathSigma_);
  writeVector(out, axes_);
  writeMatrix(out, covariance_);
  writeMatrix(out, basis_);
  writeDouble(out, sigma_);
  out << ' ';
  writeDouble(out, bestValue_);
  out << '\n';
  writeDoubles(out, bestPoint_);
  writeDoubles(out, history_);
  // The candidates are part of the state so that a run saved while they are out for evaluation can
  // still be told their objectives.
  writeDoubles(out, candidates_);
}

std::size_t CmaesRun::historyLength(std::size_t n, std::size_t population) {
  // For 10 coordinates and a population of 12 this is 10 + 25 = 35 generations.
  return 10 + static_cast<std::size_t>(
                  std::ceil(30.0 * static_cast<double>(n) / static_cast<double>(population)));
}

std::size_t CmaesRun::largestStateFields(std::size_t n, std::size_t population) {
  // The 7 are the word and six numbers of the first line, the lone 2 is sigma_ and bestValue_, and
  // each list counts one field besides its values. The history is taken at its longest.
  return 7 + 2 * (1 + n) + Random::stateFields + 4 * (1 + n) + 2 * (1 + n * n) + 2 + (1 + n) +
         (1 + historyLength(n, population)) + (1 + n * population);
}

void CmaesRun::read(std::istream& in, std::size_t n, std::size_t population) {
  expectWord(in, "cmaes");
  std::size_t dimension = 0;
  int finished = 0;
  in >> dimension >> population_ >> budget_ >> generation_ >> evaluations_ >> finished;
  if (!in || dimension != n || population_ != population) {
    in.setstate(std::ios::failbit);
    return;
  }
  finished_ = finished == 1;
  // Numbers drawn ahead belong to the state being replaced, and the next draw must not take them.
  drawnAhead_ = false;
  readDoubles(in, lower_, n);
  readDoubles(in, upper_, n);
  if (lower_.size() != n || upper_.size() != n) in.setstate(std::ios::failbit);
  if (!in) return;
  // Placed between the boxes and the rest: it takes the dimension from lower_ and sets
  // historyLength_, which limits the history read below.
  setConstants();
  random_.read(in);
  readVector(in, mean_, n);
  readVector(in, pathC_, n);
  readVector(in, pathSigma_, n);
  readVector(in, axes_, n);
  readMatrix(in, covariance_, n);
  readMatrix(in, basis_, n);
  sigma_ = readDouble(in);
  bestValue_ = readDouble(in);
  readDoubles(in, bestPoint_, n);
  readDoubles(in, history_, historyLength_);
  readDoubles(in, candidates_, n * population_);
  if (bestPoint_.size() != n || history_.size() > historyLength_ ||
      candidates_.size() != n * population_) {
    in.setstate(std::ios::failbit);
  }
}

}  // namespace varnoke
