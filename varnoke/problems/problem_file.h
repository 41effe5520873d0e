#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "varnoke/optimize/box.h"
#include "varnoke/trajectory/problem.h"

namespace varnoke {

// A trajectory problem as a problem file poses it: the problem the
// evaluator takes, the search box of its decision vector and the names that
// reports and plots show. docs/problems.md has the file's keys.
struct ProblemDefinition {
  std::string name;
  TrajectoryProblem problem;
  Box box;                     // decisionVectorSize(problem) entries, lower < upper
  std::string customBodyName;  // empty unless the sequence names the custom body
  // Values that look like another unit (metres per second for km/s, years
  // for MJD2000 days, degrees for radians), each "FILE:LINE: key: ...";
  // loaded as written, since they may be meant.
  std::vector<std::string> warnings;
};

// Limits of a problem file, far above any real problem, each checked before
// anything is sized by what the file claims (docs/problems.md):
// - its size: a real problem takes a few kilobytes, and the reader holds
//   the whole text and a tree of it;
// - the bodies in its sequence: a tour of a dozen bodies is long already,
//   and the search's memory and time grow with the square of the vector;
// - nesting: brackets and braces open plus the dots of a key (a.b.c has
//   two); a problem needs two, and the reader recurses for each;
// - the bytes of a name: every report, plot and message shows it.
constexpr std::size_t maxProblemFileBytes = std::size_t{1} << 20;
constexpr std::size_t maxSequenceBodies = 100;
constexpr int maxProblemNesting = 32;
constexpr std::size_t maxNameBytes = 200;

// What is wrong with a problem file: one line per fault, each naming the
// file, the line (where the text has one) and the key.
class ProblemFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the text's line numbers mean something to the reader: they do for
// a file, not for text that a program wrote from other input.
enum class LineNumbers { shown, hidden };

// The problem of a TOML problem file, checked as a whole: unknown keys and
// bodies, missing or unused sections, flybys of bodies the tables give no
// radius for, orbit insertions at bodies without a gravitational
// parameter, bound pairs of the wrong count, inverted, not finite or
// outside the range where the objective is defined or of a width beyond
// the doubles, a custom body that is not defined or named like a planet,
// a file beyond the limits above. Throws ProblemFileError with every
// fault found, the file's name first on each line; a file that cannot be
// read throws it too. A problem that loads evaluates as evaluateTrajectory
// does on its TrajectoryProblem.
ProblemDefinition loadProblem(const std::string& path);

// The same from text; origin names it in messages and gives the default
// name ("problem" when empty).
ProblemDefinition parseProblem(std::string_view text, const std::string& origin,
                               LineNumbers lines = LineNumbers::shown);

// Sixteen hexadecimal digits that name the problem and its box: the same
// for every file that poses them (names, comments and layout aside), and
// another for any other kind, sequence, target, custom body or bound, with
// the chance of 64-bit hashes (FNV-1a over their bits) to collide.
std::string problemFingerprint(const ProblemDefinition& definition);

// Name of a body of the problem.
//
// Given:
//   definition   the problem
//   code         body code
// Returned (function value):
//                the custom body's own name for firstCustomBody and above
//                when the problem names one, else bodyName(code) of
//                varnoke/astro/bodies.h
std::string bodyName(const ProblemDefinition& definition, BodyCode code);

}  // namespace varnoke
