// The forms in which varnoke pareto writes a front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnoke/pareto/epsilon_sweep.h"

namespace varnoke::pareto {

// What the output says beside the points.
struct FrontSummary {
  std::string unit;        // the objective's
  std::string second;      // the second objective's name
  std::string secondUnit;  // ... and unit
  double reference[2];     // objective, second
  std::uint64_t seed;
};

enum class FrontFormat { text, csv, json };

// The reference point when none is given: 1.1 times the front's largest
// objective (1 when the front has none above 0), and the upper end of the
// second objective over the box.
void defaultReference(const std::vector<ParetoPoint>& front, double secondUpper,
                      double reference[2]);

// The front in one of the forms, every number with 17 significant digits
// so that it reads back as the same double:
// - text: a comment line naming the columns, one line per point (the
//   objective, the second objective, the vector, separated by spaces),
//   then a comment line with the hypervolume, its reference point, the
//   points, the evaluations, the seconds, the seed and what ended the run;
// - csv: the header objective,second,x0,x1,... and one row per point;
// - json: one JSON object per line for each point ({"objective", "second",
//   "x"}), then one with the summary ({"hypervolume", "reference",
//   "points", "evaluations", "seconds", "seed", "stopped"}).
// The points in the front's order, by the second objective.
std::string frontText(const SweepResult& result, const FrontSummary& summary, FrontFormat format);

// The summary line of the text form, without its "# ": what the command
// tells on standard error for the CSV form.
std::string summaryLine(const SweepResult& result, const FrontSummary& summary);

}  // namespace varnoke::pareto
