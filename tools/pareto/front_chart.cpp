/*
 * Draws a trade-off front as a chart, either with Cairo onto a page or as JSON placed inside a web
 * page. drawFrontChart picks the path by kind: pageData builds the page's object, while drawChart
 * paints in layers, from background and axes to points and titles. Both get their axis choice from
 * frameOf, which maps objective values to chart coordinates through two Axis ranges. The front
 * must be sorted by the second objective with the objective falling along it, since the ends of
 * the vector are taken as the extremes.
 */
#include "tools/pareto/front_chart.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "tools/pareto/front_page.h"
#include "tools/plot/drawing.h"
#include "varnoke/report/detail/formatted.h"
#include "varnoke/report/document.h"
#include "varnoke/report/formats.h"
#include "varnoke/trajectory/description.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke::pareto {

namespace {

const double chartWidth = 800.0;
const double chartHeight = 560.0;
const double left = 90.0;
const double right = 30.0;
// Holds the title and subtitle, whose baselines are at 26 and 46. The web page sets them outside
// its drawing and has a smaller top margin, while the other measures are the same there.
const double top = 60.0;
const double bottom = 60.0;

// One axis: the range shown and whether it is logarithmic.
struct Axis {
  double low;
  double high;
  bool logarithmic;

  // Where v lies, from 0 at low to 1 at high.
  double fraction(double v) const {
    // Needs high to differ from low, and low above 0 on a logarithmic axis; axisOver makes ranges
    // that meet both.
    return logarithmic ? std::log(v / low) / std::log(high / low) : (v - low) / (high - low);
  }
};

// Widens the range so that no point lies on the frame. From 2 to 50 the ratio is 25, so a
// logarithmic axis runs from about 1.74 to 57.5; from 0 to 100 a linear one runs from -5 to 105. A
// single value has no span: 8 alone gets a margin of 1 and the axis 7 to 9, which keeps fraction
// from dividing by zero.
Axis axisOver(double least, double most, bool mayBeLogarithmic) {
  if (mayBeLogarithmic && least > 0.0 && most / least > 20.0) {
    return {least / 1.15, most * 1.15, true};
  }
  double margin = (most - least) * 0.05;
  if (!(margin > 0.0)) margin = std::max(std::fabs(most) * 0.05, 1.0);
  return {least - margin, most + margin, false};
}

// Round values within the axis: 1, 2 or 5 times a power of ten apart on a
// linear axis, the 1, 2 and 5 of each decade on a logarithmic one.
std::vector<double> ticksOf(const Axis& axis) {
  std::vector<double> ticks;
  if (axis.logarithmic) {
    // Starts at the power of ten at or below low, so ticks under low have to be skipped. An axis
    // from 1.74 to 57.5 starts at 1 and gets 2, 5, 10, 20 and 50.
    for (double decade = std::pow(10.0, std::floor(std::log10(axis.low))); decade <= axis.high;
         decade *= 10.0) {
      for (double m : {1.0, 2.0, 5.0}) {
        if (m * decade >= axis.low && m * decade <= axis.high) ticks.push_back(m * decade);
      }
    }
    return ticks;
  }
  // Aims at about six intervals and takes the first of 1, 2, 5 and 10 times power that is not
  // below rough. For -5 to 105, rough is 18.3 and power 10, so step becomes 20 and the ticks are
  // 0, 20, 40, 60, 80 and 100.
  const double rough = (axis.high - axis.low) / 6.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double m : {2.0, 5.0, 10.0}) {
    if (step < rough) step = m * power;
  }
  for (double t = std::ceil(axis.low / step) * step; t <= axis.high; t += step) {
    // Adding step repeatedly can leave a tiny remainder where 0 is meant, which would be printed
    // as something like 1e-17.
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
  }
  return ticks;
}

struct Frame {
  Axis across;  // the second objective
  Axis up;      // the objective
  double x(double second) const {
    return left + across.fraction(second) * (chartWidth - left - right);
  }
  double y(double objective) const {
    // Cairo's y grows downwards, so the fraction is taken off the bottom edge.
    return chartHeight - bottom - up.fraction(objective) * (chartHeight - top - bottom);
  }
};

// Reads the extremes off the two ends: the first point has the least second objective and the
// largest objective, the last one the reverse. An empty front gets 0 to 1 on both axes, so that
// the chart can still be drawn. Only the objective axis may become logarithmic.
Frame frameOf(const std::vector<ParetoPoint>& front) {
  double leastSecond = front.empty() ? 0.0 : front.front().second;
  double mostSecond = front.empty() ? 1.0 : front.back().second;
  double leastObjective = front.empty() ? 0.0 : front.back().objective;
  double mostObjective = front.empty() ? 1.0 : front.front().objective;
  return {axisOver(leastSecond, mostSecond, false), axisOver(leastObjective, mostObjective, true)};
}

std::string titleOf(const ProblemDefinition& definition, const FrontSummary& summary) {
  return (definition.name.empty() ? std::string("the mission") : definition.name) +
         ": objective against " + summary.second;
}

std::string subtitleOf(const SweepResult& result, const FrontSummary& summary) {
  return formatted("%zu points, hypervolume %.6g against (%.6g %s, %.6g %s)", result.front.size(),
                   hypervolume(result.front, summary.reference[0], summary.reference[1]),
                   summary.reference[0], summary.unit.c_str(), summary.reference[1],
                   summary.secondUnit.c_str());
}

// alignX is the part of the text's width that lies left of x: 0 starts at x, 0.5 centres on it, 1
// ends there. The width is measured with the font size in force, so set that before the call.
void text(cairo_t* cr, double x, double y, const std::string& s, double alignX) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s.c_str(), &extents);
  cairo_move_to(cr, x - alignX * extents.x_advance, y);
  cairo_show_text(cr, s.c_str());
}

void drawAxes(cairo_t* cr, const Frame& frame, const FrontSummary& summary) {
  cairo_set_line_width(cr, 1.0);
  cairo_set_font_size(cr, 12.0);
  for (double t : ticksOf(frame.across)) {
    const double x = frame.x(t);
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.90);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, chartHeight - bottom);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, x, chartHeight - bottom + 16.0, formatted("%g", t), 0.5);
  }
  for (double t : ticksOf(frame.up)) {
    const double y = frame.y(t);
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.90);
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, chartWidth - right, y);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, left - 6.0, y + 4.0, formatted("%g", t), 1.0);
  }
  // Stroked after the grid lines so that it covers their ends, in the dark colour left by the
  // labels.
  cairo_rectangle(cr, left, top, chartWidth - left - right, chartHeight - top - bottom);
  cairo_stroke(cr);
  cairo_set_font_size(cr, 13.0);
  text(cr, (left + chartWidth - right) / 2, chartHeight - 18.0,
       summary.second + " (" + summary.secondUnit + ")", 0.5);
  // The quarter turn (acos(0) is half of pi) must not reach what is drawn later, so the
  // transformation is saved and restored around the label.
  cairo_save(cr);
  cairo_translate(cr, 24.0, (top + chartHeight - bottom) / 2);
  cairo_rotate(cr, -std::acos(0.0));
  text(cr, 0.0, 0.0,
       "objective (" + summary.unit + ")" + (frame.up.logarithmic ? ", logarithmic" : ""), 0.5);
  cairo_restore(cr);
}

void drawChart(cairo_t* cr, const ProblemDefinition& definition, const SweepResult& result,
               const FrontSummary& summary) {
  // Paint covers the whole page, so the background has to come before everything else.
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const Frame frame = frameOf(result.front);
  drawAxes(cr, frame, summary);
  // The edge of what the front dominates: across from each point to the
  // next one's second objective, then down to it.
  cairo_set_source_rgb(cr, 0.55, 0.65, 0.85);
  cairo_set_line_width(cr, 1.5);
  for (std::size_t i = 0; i < result.front.size(); ++i) {
    const ParetoPoint& p = result.front[i];
    if (i == 0) {
      cairo_move_to(cr, frame.x(p.second), frame.y(p.objective));
    } else {
      cairo_line_to(cr, frame.x(p.second), frame.y(result.front[i - 1].objective));
      cairo_line_to(cr, frame.x(p.second), frame.y(p.objective));
    }
  }
  cairo_stroke(cr);
  for (const ParetoPoint& p : result.front) {
    // cairo_arc draws a line from the current point, if there is one, to the start of the arc; a
    // new sub-path has none.
    cairo_new_sub_path(cr);
    cairo_arc(cr, frame.x(p.second), frame.y(p.objective), 3.5, 0.0, 4.0 * std::acos(0.0));
    cairo_set_source_rgb(cr, 0.12, 0.35, 0.75);
    cairo_fill(cr);
  }
  if (!result.front.empty()) {
    const ParetoPoint& cheapest = result.front.back();
    const double x = frame.x(cheapest.second);
    const double y = frame.y(cheapest.objective);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 6.0, 0.0, 4.0 * std::acos(0.0));
    cairo_set_source_rgb(cr, 0.85, 0.3, 0.1);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 12.0);
    // Aligned to end left of the point, because the cheapest point is the rightmost of the front
    // and a label to its right could run off the page.
    text(cr, x - 8.0, y - 10.0,
         formatted("cheapest %.5g %s at %.6g %s", cheapest.objective, summary.unit.c_str(),
                   cheapest.second, summary.secondUnit.c_str()),
         1.0);
  }
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_set_font_size(cr, 15.0);
  text(cr, left, 26.0, titleOf(definition, summary), 0.0);
  cairo_set_font_size(cr, 12.0);
  text(cr, left, 46.0, subtitleOf(result, summary), 0.0);
}

std::string pageData(const ProblemDefinition& definition, const SweepResult& result,
                     const FrontSummary& summary) {
  TrajectoryEvaluator evaluator(definition.problem);
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < result.front.size(); ++i) {
    const ParetoPoint& p = result.front[i];
    // A view onto the point's own numbers, so result must stay unchanged while it is in use.
    const DecisionVectorView view(p.x.data(), p.x.size());
    const TrajectoryDescription description =
        describeTrajectory(evaluator, view, definition.customBodyName);
    // The report of every point is computed now, so that the page can show it on a click without
    // running anything. Reports are numbered from 1, as the page numbers its points.
    points.push_back({{"objective", p.objective},
                      {"second", p.second},
                      {"x", p.x},
                      {"report", reportText(reportDocument(description, view, definition.name),
                                            "front", static_cast<long>(i + 1))}});
  }
  const Frame frame = frameOf(result.front);
  const nlohmann::ordered_json data = {{"title", titleOf(definition, summary)},
                                       {"subtitle", subtitleOf(result, summary)},
                                       {"unit", summary.unit},
                                       {"second", summary.second},
                                       {"secondUnit", summary.secondUnit},
                                       {"logarithmic", frame.up.logarithmic},
                                       {"points", points}};
  std::string json = data.dump();
  // Nothing in it may end the script element early.
  for (std::size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at)) {
    // In a JSON string an escaped slash still reads as a slash, so the data stay the same: "a</b"
    // becomes "a<\/b". The replaced text no longer matches, so the search moves on from the same
    // place.
    json.replace(at, 2, "<\\/");
  }
  return json;
}

}  // namespace

bool chartKindOfFileName(const std::string& fileName, ChartKind& kind) {
  const std::size_t dot = fileName.rfind('.');
  // A slash after the last dot means that the dot belongs to a directory, as in "runs.html/front",
  // and not to an extension.
  if (dot != std::string::npos && fileName.find('/', dot) == std::string::npos) {
    std::string extension = fileName.substr(dot + 1);
    // std::tolower is undefined for negative values, which a plain char can have, hence the cast
    // to unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "html") {
      kind = ChartKind::html;
      return true;
    }
  }
  plot::FileFormat format;
  if (!plot::formatOfFileName(fileName, format)) return false;
  kind = format == plot::FileFormat::svg   ? ChartKind::svg
         : format == plot::FileFormat::pdf ? ChartKind::pdf
                                           : ChartKind::png;
  return true;
}

bool drawFrontChart(const ProblemDefinition& definition, const SweepResult& result,
                    const FrontSummary& summary, ChartKind kind, std::ostream& out,
                    std::string& problem) {
  if (kind == ChartKind::html) {
    out << frontPageHead << pageData(definition, result, summary) << frontPageTail;
    // A failed stream stays failed, so one test after the three writes covers them all.
    if (out) return true;
    problem = "the stream failed";
    return false;
  }
  const plot::FileFormat format = kind == ChartKind::svg   ? plot::FileFormat::svg
                                  : kind == ChartKind::pdf ? plot::FileFormat::pdf
                                                           : plot::FileFormat::png;
  return plot::drawPage(
      format, chartWidth, chartHeight,
      [&](cairo_t* cr) { drawChart(cr, definition, result, summary); }, out, problem);
}

}  // namespace varnoke::pareto
