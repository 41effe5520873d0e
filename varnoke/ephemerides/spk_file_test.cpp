#include "varnoke/ephemerides/spk_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/spk_test_motions.h"

namespace {

using varnoke::EphemerisError;
using varnoke::SpkFile;
using varnoke::SpkSegment;
using varnoke::testsupport::knownState;

const std::string planets = std::string(VARNOKE_SPK_TESTDATA) + "/planets_ltl.bsp";
const std::string smallBody = std::string(VARNOKE_SPK_TESTDATA) + "/small_body_big.bsp";

double etOf(double mjd2000) { return (mjd2000 - 0.5) * 86400.0; }

std::vector<unsigned char> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The segments as write_test_kernels.py lays them out: spans from the first
// MJD2000 over count records of the given days.
struct SegmentCase {
  const char* file;
  std::size_t index;
  const char* name;
  std::int32_t target, center, frame, type;
  double firstMjd2000, days;
  int records;
  std::int32_t motion;  // the known motion its records hold
};

const SegmentCase segmentCases[] = {
    {"planets", 0, "EMB TYPE 2", 3, 0, 1, 2, -200.0, 500.0, 4, 3},
    {"planets", 1, "EARTH TYPE 3", 399, 3, 1, 3, -200.0, 250.0, 8, 399},
    {"planets", 2, "SUN TYPE 2", 10, 0, 1, 2, -200.0, 1000.0, 2, 10},
    {"planets", 3, "MARS FIRST HALF TYPE 3", 4, 0, 1, 3, -200.0, 500.0, 2, 4},
    {"planets", 4, "MARS SECOND HALF TYPE 2", 4, 0, 1, 2, 800.0, 200.0, 5, 4},
    {"small body", 0, "SMALL BODY ECLIPTIC TYPE 3", 2000001, 10, 17, 3, 0.0, 100.0, 10, 2000001},
    {"small body", 1, "SMALL BODY OVERRIDE TYPE 2", 2000001, 10, 1, 2, 400.0, 200.0, 1, -2000001},
};

// Summaries, names and directories read as written, from a little- and a
// big-endian file; states at the segment's ends, at record boundaries and
// between them as the cubic gives them. The interpolants equal the cubic up
// to rounding in coefficients of up to 3e8 km (a type 2 velocity, their
// derivative over a radius of 1e7 s, to a few 1e-12 km/s): 1e-6 km and
// 1e-9 km/s hold with margin.
TEST(SpkFile, ReadsSummariesAndStatesOfBothByteOrders) {
  const SpkFile files[] = {SpkFile::open(planets), SpkFile::open(smallBody)};
  ASSERT_EQ(files[0].segments().size(), 5u);
  ASSERT_EQ(files[1].segments().size(), 2u);
  for (const SegmentCase& c : segmentCases) {
    SCOPED_TRACE(c.name);
    const SpkFile& file = files[std::string(c.file) == "planets" ? 0 : 1];
    const SpkSegment& s = file.segments()[c.index];
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.target, c.target);
    EXPECT_EQ(s.center, c.center);
    EXPECT_EQ(s.frame, c.frame);
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.startEt, etOf(c.firstMjd2000));
    EXPECT_EQ(s.endEt, etOf(c.firstMjd2000 + c.days * c.records));
    EXPECT_EQ(s.recordCount, c.records);
    EXPECT_EQ(s.recordSize, 2 + (c.type == 2 ? 3 : 6) * 8);
    EXPECT_EQ(s.intervalLength, c.days * 86400.0);
    for (const double fraction : {0.0, 0.13, 0.5, 0.999, 1.0}) {
      const double t = c.firstMjd2000 + fraction * c.days * c.records;
      double r[3], v[3], rKnown[3], vKnown[3];
      file.segmentState(c.index, etOf(t), r, v);
      knownState(c.motion, t, rKnown, vKnown);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r[k], rKnown[k], 1e-6) << "t " << t << " component " << k;
        EXPECT_NEAR(v[k], vKnown[k], 1e-9) << "t " << t << " component " << k;
      }
    }
  }
}

TEST(SpkFile, NamesTheFileItCannotOpen) {
  try {
    SpkFile::open(std::string(VARNOKE_SPK_TESTDATA) + "/missing.bsp");
    FAIL() << "opened a missing file";
  } catch (const EphemerisError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.bsp: cannot be opened"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(SpkFile::open(VARNOKE_SPK_TESTDATA), EphemerisError);  // a folder
  EXPECT_THROW(SpkFile::open("/dev/zero"), EphemerisError);           // a device
  // A FIFO without a writer: refused at once, not waited on.
  const std::string fifo = ::testing::TempDir() + "varnoke_spk_fifo_" + std::to_string(::getpid());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(SpkFile::open(fifo), EphemerisError);
  std::remove(fifo.c_str());
}

void putInt(std::vector<unsigned char>& b, std::size_t at, std::int32_t value) {
  std::memcpy(b.data() + at, &value, 4);
}
void putDouble(std::vector<unsigned char>& b, std::size_t at, double value) {
  std::memcpy(b.data() + at, &value, 8);
}

// Damage to the little-endian file, each refused with what is wrong. The
// summary record is record 2 (bytes 1024 on), its first summary at word 4;
// the first segment's data begin at word 385 and its 4 records of 26 words
// end with the directory at words 489 to 492 (bytes 8 (word - 1) on).
struct DamageCase {
  const char* name;
  std::function<void(std::vector<unsigned char>&)> damage;
  const char* message;
};

const DamageCase damageCases[] = {
    {"empty", [](auto& b) { b.clear(); }, "shorter than its file record"},
    {"cut in the file record", [](auto& b) { b.resize(700); }, "shorter than its file record"},
    {"cut before the names", [](auto& b) { b.resize(1500); },
     "summary record number (2.000000) lies outside"},
    {"cut in the data", [](auto& b) { b.resize(4096); }, "truncated: segment 2"},
    {"another DAF kind", [](auto& b) { std::memcpy(b.data(), "DAF/PCK ", 8); }, "not an SPK file"},
    {"text", [](auto& b) { std::memcpy(b.data(), "hello wo", 8); }, "not an SPK file"},
    {"summary sizes", [](auto& b) { putInt(b, 12, 5); }, "2 doubles and 5 integers"},
    {"number format", [](auto& b) { std::memcpy(b.data() + 88, "VAX-GFLT", 8); }, "VAX-GFLT"},
    {"text-mode copy", [](auto& b) { b[699 + 8] = '\n'; }, "text-mode copy"},
    {"first summary record beyond", [](auto& b) { putInt(b, 76, 1000); },
     "lies outside its 10 records"},
    {"summary chain loops", [](auto& b) { putDouble(b, 1024, 2.0); }, "summary records loop"},
    {"too many summaries", [](auto& b) { putDouble(b, 1024 + 16, 26.0); },
     "claims 26.000000 summaries"},
    {"fractional summary count", [](auto& b) { putDouble(b, 1024 + 16, 2.5); }, "claims 2.500000"},
    {"NaN span", [](auto& b) { putDouble(b, 1024 + 24, std::nan("")); }, "no valid time span"},
    {"inverted span", [](auto& b) { putDouble(b, 1024 + 32, -1e12); }, "no valid time span"},
    {"segment past the end", [](auto& b) { putInt(b, 1024 + 24 + 16 + 20, 100000); },
     "outside the file's 1280"},
    {"segment before the start", [](auto& b) { putInt(b, 1024 + 24 + 16 + 16, 0); },
     "lies at words 0"},
    {"record size", [](auto& b) { putDouble(b, 491 * 8 - 8, 27.0); },
     "inconsistent record directory"},
    {"record count", [](auto& b) { putDouble(b, 491 * 8, 5.0); }, "inconsistent record directory"},
    {"zero record length", [](auto& b) { putDouble(b, 491 * 8 - 16, 0.0); },
     "inconsistent record directory"},
    {"infinite first record", [](auto& b) { putDouble(b, 491 * 8 - 24, INFINITY); },
     "inconsistent record directory"},
};

TEST(SpkFile, RefusesDamagedAndTruncatedFiles) {
  const std::vector<unsigned char> sound = bytesOf(planets);
  ASSERT_EQ(sound.size(), 10240u);
  ASSERT_NO_THROW(SpkFile::fromBytes("sound", sound));
  for (const DamageCase& c : damageCases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> bytes = sound;
    c.damage(bytes);
    try {
      SpkFile::fromBytes("damaged.bsp", bytes);
      ADD_FAILURE() << "read";
    } catch (const EphemerisError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("damaged.bsp: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

// A file record without a byte-order mark (files older than the mark) is
// read in the order that makes its summary sizes 2 and 6.
TEST(SpkFile, ReadsAFileWithoutByteOrderMark) {
  for (const std::string& path : {planets, smallBody}) {
    std::vector<unsigned char> bytes = bytesOf(path);
    std::memset(bytes.data() + 88, ' ', 8);
    const SpkFile file = SpkFile::fromBytes(path, bytes);
    EXPECT_EQ(file.segments()[0].recordCount, path == planets ? 4 : 10);
  }
}

// Printable names only: a name with control characters cannot drive a
// terminal when a message shows it.
TEST(SpkFile, ShowsNamesAsPrintableText) {
  std::vector<unsigned char> bytes = bytesOf(planets);
  bytes[2048] = 0x1b;
  bytes[2049] = 0x9b;
  EXPECT_EQ(SpkFile::fromBytes("x", bytes).segments()[0].name, "??B TYPE 2");
}

}  // namespace
