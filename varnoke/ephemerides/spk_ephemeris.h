#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "varnoke/ephemerides/spk_file.h"
#include "varnoke/ephemeris/source.h"

namespace varnoke {

// NAIF codes of the bodies a problem names: the Sun, the solar-system
// barycentre, and the body an SPK kernel gives for each planet code 1 to 9:
// the planet system's barycentre (what the general kernels carry for every
// planet), except Earth itself (399) in place of the Earth-Moon barycentre.
constexpr std::int32_t naifSun = 10;
constexpr std::int32_t naifSolarSystemBarycentre = 0;

// Given:
//   code   planet code, 1 (Mercury) to 9 (Pluto)
// Returned (function value):
//          399 for Earth (3), the code itself (the barycentre) otherwise
//
// Out of domain: nothing is checked; any other code comes back unchanged.
std::int32_t naifCodeOfPlanet(BodyCode code);

// Heliocentric states from SPK kernels: each body's segments chained through
// their centres (Earth to the Earth-Moon barycentre to the solar-system
// barycentre, say) and the Sun's chain taken off, each segment's state
// turned from the equatorial frame of J2000 to the ecliptic of J2000
// (obliquity 84381.448 arcseconds). Where segments overlap, the one loaded
// last wins: the later kernel, the later segment in a file, as NAIF's
// readers order them. Segments of types other than 2 and 3 or in frames
// other than J2000 (1) and ecliptic J2000 (17) are not used.
class SpkEphemeris : public EphemerisSource {
 public:
  // customBody: the NAIF code that the problem's custom body stands for, 0
  // for none.
  SpkEphemeris(std::vector<SpkFile> kernels, std::int32_t customBody);

  const std::vector<SpkFile>& kernels() const { return kernels_; }

  // Heliocentric state of a NAIF body.
  //
  // Given:
  //   body      NAIF code
  //   mjd2000   epoch, TDB (days from Julian date 2451544.5)
  // Returned (function value):
  //             position (km) and velocity (km/s), ecliptic of J2000
  //
  // Out of domain: a body or epoch that the kernels do not cover, through
  // the whole chain to the Sun, yields a NaN state.
  StateVector naifState(std::int32_t body, double mjd2000) const;
  // Throws EphemerisError naming the kernels, the body and the dates unless
  // naifState gives the body over [fromMjd2000, toMjd2000].
  void checkNaifCovers(std::int32_t body, double fromMjd2000, double toMjd2000) const;

  StateVector state(double mjd2000, BodyCode code) const override;
  void checkCovers(BodyCode code, double fromMjd2000, double toMjd2000) const override;
  // "spk" and each kernel's size and content hash (FNV-1a, 64 bits).
  std::string identity() const override;
  // "spk, kernels " and the kernels' paths.
  std::string description() const override { return "spk, kernels " + kernelNames(); }

 private:
  struct Link {
    std::int32_t target;
    std::size_t kernel;
    std::size_t segment;
  };

  std::int32_t naifCode(BodyCode code) const;
  const Link* covering(std::int32_t target, double et) const;
  bool addChain(std::int32_t body, bool stopAtSun, double et, double position[3],
                double velocity[3], std::int32_t& reached) const;
  void checkChain(std::int32_t body, bool stopAtSun, double fromEt, double toEt, int depth,
                  const std::string& wanted, std::vector<std::int32_t>& checked) const;
  std::string kernelNames() const;

  std::vector<SpkFile> kernels_;
  std::int32_t customBody_;
  std::vector<Link> links_;  // usable segments by target, the winning one first
};

}  // namespace varnoke
