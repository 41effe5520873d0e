/*
 * Writes a front as plain text, CSV or JSON lines, and works out the reference point against which
 * its hypervolume is measured. frontText goes through the points in the order given and formats
 * every value through number, so the three forms show the same digits. summaryLine supplies the
 * closing comment of the text form and can be used alone, as the CSV form carries no summary of
 * its own.
 */
#include "tools/pareto/front_output.h"

#include <algorithm>

#include "tools/cli/text.h"
#include "varnoke/report/detail/formatted.h"

namespace varnoke::pareto {

namespace {

std::string number(double value) {
  std::string text;
  cli::appendObjective(value, text);
  return text;
}

// The vector follows the two objectives with no limit on its length; the separator stands between
// values and not at the end of the row.
void appendRow(const ParetoPoint& p, char separator, std::string& text) {
  text += number(p.objective);
  text += separator;
  text += number(p.second);
  for (double v : p.x) {
    text += separator;
    text += number(v);
  }
  text += '\n';
}

std::string jsonNumbers(const std::vector<double>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += number(values[i]);
  }
  return text + "]";
}

}  // namespace

void defaultReference(const std::vector<ParetoPoint>& front, double secondUpper,
                      double reference[2]) {
  double largest = 0.0;
  for (const ParetoPoint& p : front) largest = std::max(largest, p.objective);
  // With a largest objective of 8 the reference is 8.8. The extra tenth lets the point with the
  // largest objective add to the hypervolume too, as one level with the reference would add
  // nothing. An empty front, or one with nothing above 0, gets 1.
  reference[0] = largest > 0.0 ? 1.1 * largest : 1.0;
  reference[1] = secondUpper;
}

std::string summaryLine(const SweepResult& result, const FrontSummary& summary) {
  // The arguments must follow the format in order and type; the 64-bit counts are cast because
  // std::uint64_t need not be the unsigned long long that %llu expects.
  return formatted(
      "hypervolume %.9g against (%.9g %s, %.9g %s), %zu points, %llu evaluations, "
      "%.1f s, seed %llu, stopped by %s",
      hypervolume(result.front, summary.reference[0], summary.reference[1]), summary.reference[0],
      summary.unit.c_str(), summary.reference[1], summary.secondUnit.c_str(), result.front.size(),
      static_cast<unsigned long long>(result.evaluations), result.seconds,
      static_cast<unsigned long long>(summary.seed), stopReasonName(result.stopped));
}

std::string frontText(const SweepResult& result, const FrontSummary& summary, FrontFormat format) {
  std::string text;
  switch (format) {
    case FrontFormat::csv: {
      text = "objective,second";
      // The columns are counted on the first point, so all vectors must have the same length. An
      // empty front gives the header "objective,second" alone.
      const std::size_t size = result.front.empty() ? 0 : result.front.front().x.size();
      for (std::size_t i = 0; i < size; ++i) text += ",x" + std::to_string(i);
      text += '\n';
      for (const ParetoPoint& p : result.front) appendRow(p, ',', text);
      break;
    }
    case FrontFormat::text:
      text = "# objective (" + summary.unit + "), " + summary.second + " (" + summary.secondUnit +
             "), decision vector\n";
      for (const ParetoPoint& p : result.front) appendRow(p, ' ', text);
      text += "# " + summaryLine(result, summary) + '\n';
      break;
    case FrontFormat::json:
      for (const ParetoPoint& p : result.front) {
        text += "{\"objective\":" + number(p.objective) + ",\"second\":" + number(p.second) +
                ",\"x\":" + jsonNumbers(p.x) + "}\n";
      }
      // Built by hand, with summary.second put in as it is, so that name must hold no quote or
      // backslash.
      text += "{\"hypervolume\":" +
              number(hypervolume(result.front, summary.reference[0], summary.reference[1])) +
              ",\"reference\":" + jsonNumbers({summary.reference[0], summary.reference[1]}) +
              ",\"second\":\"" + summary.second +
              "\",\"points\":" + std::to_string(result.front.size()) +
              ",\"evaluations\":" + std::to_string(result.evaluations) +
              ",\"seconds\":" + number(result.seconds) +
              ",\"seed\":" + std::to_string(summary.seed) + ",\"stopped\":\"" +
              stopReasonName(result.stopped) + "\"}\n";
      break;
  }
  return text;
}

}  // namespace varnoke::pareto
