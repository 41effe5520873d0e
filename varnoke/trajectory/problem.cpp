/*
 * Gives every code from firstCustomBody up the same customMu; lower codes, negatives included,
 * reach the table.
 */
#include "varnoke/trajectory/problem.h"

#include "varnoke/astro/bodies.h"

namespace varnoke {

double gravitationalParameter(const TrajectoryProblem& problem, BodyCode code) {
  if (code >= firstCustomBody) return problem.customMu;
  return tabulatedGravitationalParameter(code);
}

}  // namespace varnoke
