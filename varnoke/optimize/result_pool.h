#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace varnoke {

// The best results of finished runs, ordered from the lowest value up, in
// box fractions. Two results closer than sameDistance (Euclidean, in box
// fractions) count as one: the better stays, so that the pool keeps
// distinct basins instead of copies of one.
class ResultPool {
 public:
  struct Entry {
    double value;
    std::vector<double> point;
  };

  ResultPool(std::size_t capacity = 500, double sameDistance = 1e-4)
      : capacity_(capacity), sameDistance_(sameDistance) {}

  // Adds a result, unless the first entry within sameDistance of it is no
  // worse; a worse one is replaced. The worst entry leaves when the pool
  // is full.
  //
  // Given:
  //   value   the objective; not finite: the result is ignored
  //   point   where (box fractions), of the pool's dimension
  //
  // Out of domain: the point's size is not checked; one shorter than the
  // entries' is read out of bounds.
  void insert(double value, const std::vector<double>& point);

  std::size_t size() const { return entries_.size(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }

  // The pool as text. read() restores a pool of the capacity and the
  // distance given, of points of that dimension with finite values, and
  // sets failbit on the stream for any other text before it sizes anything.
  void write(std::ostream& out) const;
  void read(std::istream& in, std::size_t dimension, std::size_t capacity, double sameDistance);
  // Numbers and words that write() writes, at most, for such a pool.
  static std::size_t largestStateFields(std::size_t dimension, std::size_t capacity);

 private:
  std::size_t capacity_;
  double sameDistance_;
  std::vector<Entry> entries_;
};

}  // namespace varnoke
