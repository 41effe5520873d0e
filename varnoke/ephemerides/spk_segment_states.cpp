// Prints every segment's state at the given epochs within its span, one line
// each: file, segment index, MJD2000 (TDB), position (km), velocity (km/s),
// for compare_with_jplephem.py.
//
//   spk_segment_states MJD2000,MJD2000,... FILE...
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "varnoke/ephemerides/spk_file.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: spk_segment_states MJD2000,MJD2000,... FILE...\n");
    return 2;
  }
  std::vector<double> epochs;
  std::stringstream list(argv[1]);
  for (std::string item; std::getline(list, item, ',');) epochs.push_back(std::stod(item));
  try {
    for (int f = 2; f < argc; ++f) {
      const varnoke::SpkFile file = varnoke::SpkFile::open(argv[f]);
      for (std::size_t i = 0; i < file.segments().size(); ++i) {
        const varnoke::SpkSegment& s = file.segments()[i];
        for (const double mjd2000 : epochs) {
          const double et = (mjd2000 - 0.5) * 86400.0;
          if (et < s.startEt || et > s.endEt) continue;
          double r[3], v[3];
          file.segmentState(i, et, r, v);
          std::printf("%s %zu %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", argv[f], i, mjd2000,
                      r[0], r[1], r[2], v[0], v[1], v[2]);
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
