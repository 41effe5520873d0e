// Any bytes as an SPK kernel: the reader either refuses them with an
// EphemerisError that names the origin, or gives segments whose states it
// evaluates at their spans' ends and middle without reading outside the
// bytes, and a chained ephemeris whose coverage checks and states end.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "varnoke/ephemerides/spk_ephemeris.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  std::vector<varnoke::SpkFile> kernels;
  try {
    kernels.push_back(varnoke::SpkFile::fromBytes("fuzz.bsp", std::move(bytes)));
  } catch (const varnoke::EphemerisError& error) {
    if (std::string(error.what()).rfind("fuzz.bsp: ", 0) != 0) std::abort();
    return 0;
  }
  const varnoke::SpkFile& file = kernels[0];
  for (std::size_t i = 0; i < file.segments().size(); ++i) {
    const varnoke::SpkSegment& s = file.segments()[i];
    if (!s.isChebyshev()) continue;
    for (const double et : {s.startEt, 0.5 * s.startEt + 0.5 * s.endEt, s.endEt}) {
      double r[3], v[3];
      file.segmentState(i, et, r, v);
    }
  }
  const std::int32_t custom = file.segments().empty() ? 0 : file.segments()[0].target;
  const varnoke::SpkEphemeris ephemeris(std::move(kernels), custom);
  for (const varnoke::BodyCode code : {3, 4, 5, varnoke::firstCustomBody}) {
    try {
      ephemeris.checkCovers(code, -1000.0, 1000.0);
    } catch (const varnoke::EphemerisError& error) {
      if (std::string(error.what()).rfind("fuzz.bsp: ", 0) != 0) std::abort();
    }
    ephemeris.state(0.0, code);
  }
  return 0;
}
