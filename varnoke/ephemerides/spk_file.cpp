#include "varnoke/ephemerides/spk_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

namespace varnoke {

namespace {

// The DAF layout: 1024-byte records numbered from 1, 8-byte words addressed
// from 1; an SPK file's summaries hold 2 doubles and 6 integers (5 words)
// and its names 40 characters.
constexpr std::size_t recordBytes = 1024;
constexpr int summaryWords = 5;
constexpr int nameBytes = 8 * summaryWords;
constexpr int summariesPerRecord = (128 - 3) / summaryWords;

// What a file transfer in text mode would have changed: the record carries
// these bytes so that such a copy can be told from a sound one.
constexpr std::string_view ftpValidation{"FTPSTR:\r:\n:\r\n:\r\x00:\x81:\x10\xce:ENDFTP", 28};
constexpr std::size_t ftpOffset = 699;

bool littleEndianMachine() {
  const std::uint16_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

template <class T>
T readAs(const unsigned char* at, bool swapped) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, at, sizeof(T));
  if (swapped) {
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
  }
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

// Text of the file shown in messages: printable ASCII, trailing blanks and
// NULs dropped, anything else as '?', so that a damaged name cannot drive a
// terminal.
std::string printable(const unsigned char* at, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = at[i];
    text += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : (c == 0 ? ' ' : '?');
  }
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

// Whether x is an integer in [low, high], so that it converts exactly (the
// bounds here are word counts of a file, far below 2^53).
bool isCount(double x, double low, double high) {
  return x >= low && x <= high && std::floor(x) == x;
}

// Sum of c_k T_k(tau) over count coefficients from word first, and its
// derivative by tau, by the forward recurrences of T_k and T_k'.
template <class Word>
void chebyshev(const Word& word, std::int64_t first, std::int64_t count, double tau, double& value,
               double& derivative) {
  double t0 = 1.0, t1 = tau, d0 = 0.0, d1 = 1.0;
  value = word(first);
  derivative = 0.0;
  if (count < 2) return;
  value += word(first + 1) * t1;
  derivative += word(first + 1) * d1;
  for (std::int64_t k = 2; k < count; ++k) {
    const double t2 = 2.0 * tau * t1 - t0;
    const double d2 = 2.0 * t1 + 2.0 * tau * d1 - d0;
    const double c = word(first + k);
    value += c * t2;
    derivative += c * d2;
    t0 = t1;
    t1 = t2;
    d0 = d1;
    d1 = d2;
  }
}

}  // namespace

// Reads and checks the file record, the summaries and the names.
class SpkFileReader {
 public:
  explicit SpkFileReader(SpkFile& file) : file_(file) {}

  void read() {
    if (file_.size_ < recordBytes) fail("shorter than its file record (1024 bytes)");
    const unsigned char* record = file_.bytes_.get();
    const std::string kind = printable(record, 8);
    if (kind.rfind("DAF/SPK", 0) != 0) {
      fail("not an SPK file (its file record begins \"" + kind + "\", not \"DAF/SPK\")");
    }
    readByteOrder(record);
    const auto nd = readAs<std::int32_t>(record + 8, file_.swapped_);
    const auto ni = readAs<std::int32_t>(record + 12, file_.swapped_);
    if (nd != 2 || ni != 6) {
      fail("its summaries hold " + std::to_string(nd) + " doubles and " + std::to_string(ni) +
           " integers, not an SPK file's 2 and 6");
    }
    const std::string_view ftp(reinterpret_cast<const char*>(record + ftpOffset),
                               ftpValidation.size());
    if (ftp.find_first_not_of('\0') != std::string_view::npos && ftp != ftpValidation) {
      fail("damaged: its line-end check bytes were changed, as a text-mode copy changes them");
    }
    readSummaries(readAs<std::int32_t>(record + 76, file_.swapped_));
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw EphemerisError(file_.origin_ + ": " + why);
  }

  void readByteOrder(const unsigned char* record) {
    const std::string format = printable(record + 88, 8);
    const bool little = littleEndianMachine();
    if (format == "LTL-IEEE" || format == "BIG-IEEE") {
      file_.swapped_ = (format == "LTL-IEEE") != little;
    } else if (format.empty()) {  // files older than the mark: the counts tell
      file_.swapped_ = readAs<std::int32_t>(record + 8, false) != 2;
    } else {
      fail("its numbers are in the format \"" + format + "\", not LTL-IEEE or BIG-IEEE");
    }
  }

  double word(std::size_t record, int index) const {
    return readAs<double>(file_.bytes_.get() + (record - 1) * recordBytes + 8 * index,
                          file_.swapped_);
  }

  void readSummaries(std::int32_t first) {
    const std::size_t records = file_.size_ / recordBytes;
    double next = first;
    // Each summary record is visited at most once: a chain longer than the
    // file has records loops.
    for (std::size_t visited = 0; next != 0.0; ++visited) {
      // The summaries' record and the names' record after it.
      if (visited == records) fail("damaged: its summary records loop");
      if (!isCount(next, 1, static_cast<double>(records) - 1)) {
        fail("damaged or truncated: a summary record number (" + std::to_string(next) +
             ") lies outside its " + std::to_string(records) + " records");
      }
      const auto record = static_cast<std::size_t>(next);
      next = word(record, 0);
      const double count = word(record, 2);
      if (!isCount(count, 0, summariesPerRecord)) {
        fail("damaged: summary record " + std::to_string(record) + " claims " +
             std::to_string(count) + " summaries");
      }
      for (int i = 0; i < static_cast<int>(count); ++i) readSegment(record, i);
    }
  }

  void readSegment(std::size_t record, int i) {
    const unsigned char* summary =
        file_.bytes_.get() + (record - 1) * recordBytes + 8 * (3 + summaryWords * i);
    SpkSegment s;
    s.name = printable(file_.bytes_.get() + record * recordBytes + nameBytes * i, nameBytes);
    s.startEt = readAs<double>(summary, file_.swapped_);
    s.endEt = readAs<double>(summary + 8, file_.swapped_);
    std::int32_t ints[6];
    for (int k = 0; k < 6; ++k)
      ints[k] = readAs<std::int32_t>(summary + 16 + 4 * k, file_.swapped_);
    s.target = ints[0];
    s.center = ints[1];
    s.frame = ints[2];
    s.type = ints[3];
    s.begin = ints[4];
    s.end = ints[5];
    const std::string which = "segment " + std::to_string(file_.segments_.size() + 1) + " (\"" +
                              s.name + "\", body " + std::to_string(s.target) + ")";
    const auto words = static_cast<std::int64_t>(file_.size_ / 8);
    if (!(s.startEt <= s.endEt) || !std::isfinite(s.startEt) || !std::isfinite(s.endEt)) {
      fail("damaged: " + which + " has no valid time span");
    }
    if (s.begin < 1 || s.begin > s.end || s.end > words) {
      fail("damaged or truncated: " + which + " lies at words " + std::to_string(s.begin) + " to " +
           std::to_string(s.end) + ", outside the file's " + std::to_string(words));
    }
    if (s.isChebyshev()) readDirectory(s, which);
    file_.segments_.push_back(std::move(s));
  }

  // The last four words of a type 2 or 3 segment: the first record's start,
  // the records' length, their size and their count, which must fill the
  // segment exactly.
  void readDirectory(SpkSegment& s, const std::string& which) const {
    const int components = s.type == 2 ? 3 : 6;
    const std::int64_t length = s.end - s.begin + 1;
    if (length < 4 + 2 + components) fail("damaged: " + which + " is too short for its type");
    s.initialEt = file_.word(s.end - 3);
    s.intervalLength = file_.word(s.end - 2);
    const double size = file_.word(s.end - 1);
    const double count = file_.word(s.end);
    const double limit = static_cast<double>(length - 4);
    if (!std::isfinite(s.initialEt) || !(s.intervalLength > 0.0) ||
        !std::isfinite(s.intervalLength) || !isCount(size, 2 + components, limit) ||
        !isCount(count, 1, limit) || static_cast<std::int64_t>(size - 2) % components != 0 ||
        size * count != limit) {
      fail("damaged: " + which + " has an inconsistent record directory (record size " +
           std::to_string(size) + ", " + std::to_string(count) + " records, " +
           std::to_string(length) + " words)");
    }
    s.recordSize = static_cast<std::int64_t>(size);
    s.recordCount = static_cast<std::int64_t>(count);
  }

  SpkFile& file_;
};

SpkFile::SpkFile(std::string origin, std::shared_ptr<const unsigned char> bytes, std::size_t size)
    : origin_(std::move(origin)), bytes_(std::move(bytes)), size_(size) {
  SpkFileReader(*this).read();
}

SpkFile SpkFile::open(const std::string& path) {
  // Without blocking: a FIFO named as a kernel would otherwise wait for a
  // writer forever; it is refused below as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw EphemerisError(path + ": cannot be opened: " + std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw EphemerisError(path + ": not a regular file");
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size < recordBytes) {
    ::close(fd);
    throw EphemerisError(path + ": shorter than its file record (1024 bytes)");
  }
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) {
    throw EphemerisError(path + ": cannot be mapped: " + std::strerror(errno));
  }
  std::shared_ptr<const unsigned char> bytes(
      static_cast<const unsigned char*>(mapped),
      [size](const unsigned char* p) { ::munmap(const_cast<unsigned char*>(p), size); });
  return SpkFile(path, std::move(bytes), size);
}

SpkFile SpkFile::fromBytes(const std::string& origin, std::vector<unsigned char> bytes) {
  auto owned = std::make_shared<std::vector<unsigned char>>(std::move(bytes));
  const std::size_t size = owned->size();
  std::shared_ptr<const unsigned char> view(owned, owned->data());
  return SpkFile(origin, std::move(view), size);
}

std::uint64_t SpkFile::contentHash() const {
  std::uint64_t hash = 14695981039346656037u;
  for (std::size_t i = 0; i < size_; ++i) hash = (hash ^ bytes_.get()[i]) * 1099511628211u;
  return hash;
}

double SpkFile::word(std::int64_t address) const {
  return readAs<double>(bytes_.get() + 8 * (address - 1), swapped_);
}

void SpkFile::segmentState(std::size_t index, double et, double position[3],
                           double velocity[3]) const {
  const SpkSegment& s = segments_[index];
  const double last = static_cast<double>(s.recordCount - 1);
  double slot = std::floor((et - s.initialEt) / s.intervalLength);
  slot = slot > last ? last : (slot >= 0.0 ? slot : 0.0);  // NaN to the first record
  const std::int64_t start = s.begin + static_cast<std::int64_t>(slot) * s.recordSize;
  const double mid = word(start);
  const double radius = word(start + 1);
  const double tau = (et - mid) / radius;
  const int components = s.type == 2 ? 3 : 6;
  const std::int64_t count = (s.recordSize - 2) / components;
  const auto at = [this](std::int64_t address) { return word(address); };
  double derivative;
  for (int c = 0; c < 3; ++c) {
    chebyshev(at, start + 2 + c * count, count, tau, position[c], derivative);
    velocity[c] = derivative / radius;
  }
  if (s.type == 3) {
    for (int c = 0; c < 3; ++c) {
      chebyshev(at, start + 2 + (3 + c) * count, count, tau, velocity[c], derivative);
    }
  }
}

}  // namespace varnoke
