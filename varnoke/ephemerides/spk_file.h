#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "varnoke/ephemeris/source.h"

namespace varnoke {

// One segment of an SPK file: its summary, its name and, for the Chebyshev
// types 2 (position) and 3 (position and velocity), the directory at its end.
struct SpkSegment {
  std::string name;
  double startEt = 0.0;  // s past J2000 TDB, as the summary gives it
  double endEt = 0.0;
  std::int32_t target = 0;  // NAIF body codes
  std::int32_t center = 0;
  std::int32_t frame = 0;  // 1: equatorial J2000, 17: ecliptic J2000
  std::int32_t type = 0;
  std::int64_t begin = 0;  // first and last double-precision word, from 1
  std::int64_t end = 0;
  // Types 2 and 3 only: the first record's start (s past J2000 TDB), the
  // records' length (s), words per record and their count.
  double initialEt = 0.0;
  double intervalLength = 0.0;
  std::int64_t recordSize = 0;
  std::int64_t recordCount = 0;

  bool isChebyshev() const { return type == 2 || type == 3; }
};

// An SPK file (NAIF's DAF architecture): read once at opening, checked
// whole then, and evaluated without allocation from any number of threads.
// Little- and big-endian files are read as their file record says; a file
// record without a byte-order mark is read in the order its counts make
// sense in. Every address a summary gives is checked against the file's
// size before anything is read there, so that a damaged or truncated file
// is refused with an EphemerisError and never read out of bounds.
class SpkFile {
 public:
  // The file at path, mapped read-only; throws EphemerisError naming it.
  static SpkFile open(const std::string& path);
  // The same from bytes in memory; origin names them in messages.
  static SpkFile fromBytes(const std::string& origin, std::vector<unsigned char> bytes);

  const std::string& origin() const { return origin_; }
  const std::vector<SpkSegment>& segments() const { return segments_; }
  // FNV-1a (64 bits) of the file's bytes: names its contents, wherever it lies.
  std::uint64_t contentHash() const;

  // State of a type 2 or 3 segment's target relative to its centre, in the
  // segment's frame.
  //
  // Given:
  //   index     into segments(), a Chebyshev segment
  //   et        s past J2000 TDB, within [startEt, endEt]
  // Returned (arguments):
  //   position  km, 3 entries
  //   velocity  km/s, 3 entries (type 2: the derivative of the position)
  //
  // Out of domain: a date outside the segment's records is evaluated on the
  // nearest record, extrapolated; the caller picks the segment by its span.
  void segmentState(std::size_t index, double et, double position[3], double velocity[3]) const;

 private:
  SpkFile(std::string origin, std::shared_ptr<const unsigned char> bytes, std::size_t size);
  double word(std::int64_t address) const;  // the double at a word address, from 1

  std::string origin_;
  std::shared_ptr<const unsigned char> bytes_;
  std::size_t size_ = 0;
  bool swapped_ = false;  // the file's byte order is not this machine's
  std::vector<SpkSegment> segments_;
  friend class SpkFileReader;
};

}  // namespace varnoke
