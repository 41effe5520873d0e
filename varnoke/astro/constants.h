#pragma once

#include <cstdint>

namespace varnoke {

// Body codes: 0 the Sun, 1 to 9 Mercury to Pluto, 10 and above the custom
// body of a trajectory problem.
using BodyCode = std::int32_t;

constexpr BodyCode sun = 0;
constexpr BodyCode earth = 3;
constexpr BodyCode mars = 4;
constexpr BodyCode firstCustomBody = 10;

// Gravitational parameters (km^3/s^2), indexed by body code 0 (Sun) to 8
// (Neptune). Pluto and custom bodies have no entry.
constexpr double bodyMu[9] = {
    1.32712428e11,   // Sun
    22321.0,         // Mercury
    324860.0,        // Venus
    398601.19,       // Earth
    42828.3,         // Mars
    126700000.0,     // Jupiter
    37939519.70883,  // Saturn
    5780000.0,       // Uranus
    6800000.0,       // Neptune
};
constexpr int bodyMuCount = 9;

// Planet radii (km) for codes 1 (Mercury) to 6 (Saturn): code k is entry k - 1.
constexpr double planetRadius[6] = {2440.0, 6052.0, 6378.0, 3397.0, 71492.0, 60330.0};
constexpr int planetRadiusCount = 6;

constexpr double sunMu = 1.32712428e11;            // km^3/s^2, same double as bodyMu[0]
constexpr double auKm = 149597870.66;              // km per astronomical unit
constexpr double sunMuOverAu = 887.1277874109816;  // sunMu / auKm (km^2/s^2)
constexpr double secondsPerDay = 86400.0;
constexpr double daysPerYear = 365.25;
constexpr double daysPerCentury = 36525.0;
constexpr double mjd2000JdOffset = 2451544.5;  // Julian date = MJD2000 + offset
constexpr double mjdJdOffset = 2400000.5;      // Julian date = MJD + offset
constexpr double degreesPerHalfTurn = 180.0;

// The double nearest pi (what acos(-1) returns) and its power-of-two
// multiples, as literals.
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
constexpr double halfPi = 1.5707963267948966;
constexpr double quarterPi = 0.7853981633974483;

}  // namespace varnoke
