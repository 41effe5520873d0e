/*
 * Keeps finished results sorted by value, at most one per neighbourhood as each arrives, and saves
 * and restores them as text. The sorted order carries the work: insert() scans from the best entry
 * up, finds its place by binary search and drops the last entry on overflow. read() takes the
 * fields in the order write() puts them.
 */
#include "varnoke/optimize/result_pool.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "varnoke/optimize/detail/state_text.h"

namespace varnoke {

namespace {

double distance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

}  // namespace

void ResultPool::insert(double value, const std::vector<double>& point) {
  if (!std::isfinite(value)) return;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (distance(entries_[i].point, point) < sameDistance_) {
      // On a tie the older entry stays.
      if (entries_[i].value <= value) return;
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // Past any equal values, so among equals the newest is last and leaves first.
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), value,
                                   [](double v, const Entry& e) { return v < e.value; });
  entries_.insert(at, Entry{value, point});
  // A result worse than all of a full pool is itself dropped here.
  if (entries_.size() > capacity_) entries_.pop_back();
}

void ResultPool::write(std::ostream& out) const {
  out << "pool " << capacity_ << ' ';
  writeDouble(out, sameDistance_);
  out << ' ' << entries_.size() << '\n';
  for (const Entry& entry : entries_) {
    writeDouble(out, entry.value);
    out << ' ';
    writeDoubles(out, entry.point);
  }
}

std::size_t ResultPool::largestStateFields(std::size_t dimension, std::size_t capacity) {
  // Four header fields, then value, coordinate count and coordinates per entry: 2 entries in 3
  // dimensions give 4 + 2 * 5 = 14.
  return 4 + capacity * (2 + dimension);
}

void ResultPool::read(std::istream& in, std::size_t dimension, std::size_t capacity,
                      double sameDistance) {
  expectWord(in, "pool");
  std::size_t count = 0;
  in >> capacity_;
  sameDistance_ = readDouble(in);
  in >> count;
  // Exact comparison works because the distance is stored bit for bit; capacity_ must match the
  // caller's before it can bound count.
  if (!in || capacity_ != capacity || sameDistance_ != sameDistance || count > capacity_) {
    in.setstate(std::ios::failbit);
    return;
  }
  entries_.assign(count, Entry{0.0, {}});
  for (Entry& entry : entries_) {
    entry.value = readDouble(in);
    readDoubles(in, entry.point, dimension);
    // readDoubles refuses only too many coordinates; a shorter point would make distance() read
    // past its end.
    if (entry.point.size() != dimension || !std::isfinite(entry.value)) {
      in.setstate(std::ios::failbit);
    }
    if (!in) return;
  }
}

}  // namespace varnoke
