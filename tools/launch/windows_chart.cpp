/*
 * Shows the best result of each scanned window, as a cairo drawing or as a web page that needs no
 * other file. Both put departure date across and objective upward, and both treat a window whose
 * objective is not finite as having no result. The drawing goes from frame to joining line, then
 * bars and points, then the label of the overall best. The page carries its windows as JSON, with
 * each trajectory's report already formed, and a script draws them.
 */
#include "tools/launch/windows_chart.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/launch/chart_frame.h"
#include "tools/plot/drawing.h"
#include "varnoke/astro/calendar.h"
#include "varnoke/report/detail/formatted.h"
#include "varnoke/report/document.h"
#include "varnoke/report/formats.h"
#include "varnoke/trajectory/description.h"
#include "varnoke/trajectory/evaluator.h"

namespace varnoke::launch {

namespace {

constexpr Colour windowColour{0.12, 0.37, 0.75};

// False for NaN and for either infinity. Where it is true, the code below reads result.x[0] as the
// departure date, so x must not be empty.
bool found(const ScannedWindow& w) { return std::isfinite(w.result.objective); }

}  // namespace

void drawWindowsChart(cairo_t* cr, const std::vector<ScannedWindow>& windows,
                      const std::string& title, const std::string& unit) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  ChartFrame frame;
  frame.right = 1040.0;
  // Needs at least one window, and windows in order of date, since the axis runs from the first
  // one's start to the last one's end.
  frame.xLow = windows.front().window.first;
  frame.xHigh = windows.back().window.last;
  double least = INFINITY, most = -INFINITY;
  for (const ScannedWindow& w : windows) {
    if (!found(w)) continue;
    least = std::min(least, w.result.objective);
    most = std::max(most, w.result.objective);
  }
  // The bounds are still infinite and crossed when no window has a result; 0 to 1 then gives the
  // empty chart a usable axis.
  if (!(least <= most)) least = 0.0, most = 1.0;
  // Objectives from 10 to 30 get a margin of 1, so the axis runs from 9 to 31. When all are equal
  // there is no range to take a share of: a lone 100 gets 5, a lone 4 gets 1, and the axis keeps a
  // height above zero.
  const double margin = most > least ? 0.05 * (most - least) : std::max(1.0, 0.05 * most);
  frame.yLow = least - margin;
  frame.yHigh = most + margin;
  drawFrame(cr, frame, true, false, "Departure date", "Best objective (" + unit + ")");

  // Each window's best as a bar over its dates and a point at the best's
  // own departure; windows without a finite objective leave a gap.
  plot::setColour(cr, windowColour);
  cairo_set_line_width(cr, 1.2);
  // False at the start and after each gap, so that the next point opens a new stretch of line and
  // doesn't connect across windows without a result.
  bool joined = false;
  for (const ScannedWindow& w : windows) {
    if (!found(w)) {
      joined = false;
      continue;
    }
    const double x = frame.x(w.result.x[0]), y = frame.y(w.result.objective);
    if (joined) {
      cairo_line_to(cr, x, y);
    } else {
      cairo_move_to(cr, x, y);
    }
    joined = true;
  }
  cairo_stroke(cr);
  // A second pass, so that bars and points lie on top of the joining line.
  for (const ScannedWindow& w : windows) {
    if (!found(w)) continue;
    const double y = frame.y(w.result.objective);
    cairo_set_source_rgba(cr, windowColour.r, windowColour.g, windowColour.b, 0.35);
    cairo_set_line_width(cr, 3.0);
    cairo_move_to(cr, frame.x(w.window.first), y);
    cairo_line_to(cr, frame.x(w.window.last), y);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, frame.x(w.result.x[0]), y, 3.0, 0.0, 2.0 * std::acos(-1.0));
    // The bar left a translucent source colour, so the point sets its own.
    plot::setColour(cr, windowColour);
    cairo_fill(cr);
  }
  const auto best =
      std::min_element(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
        // Windows without a result order after those with one, and two of them count as equal,
        // which keeps the ordering consistent even for NaN. Among equal objectives the earliest
        // window wins.
        return found(a) && (!found(b) || a.result.objective < b.result.objective);
      });
  // When no window has a result, min_element still returns the first one, so it has to be tested
  // again before its vector is read.
  if (best != windows.end() && found(*best)) {
    cairo_set_font_size(cr, 11.0);
    plot::haloText(cr, frame.x(best->result.x[0]) + 6.0, frame.y(best->result.objective) + 14.0,
                   "best " + formatted("%.4g ", best->result.objective) + unit + ", departing " +
                       calendarDate(best->result.x[0]).substr(0, 10),
                   inkColour);
  }
  drawChartTitle(cr, title);
}

std::string windowsPage(const std::vector<ScannedWindow>& windows,
                        const ProblemDefinition& definition, const std::string& unit) {
  TrajectoryEvaluator evaluator(definition.problem);
  nlohmann::json points = nlohmann::json::array();
  for (std::size_t k = 0; k < windows.size(); ++k) {
    const ScannedWindow& w = windows[k];
    nlohmann::json point = {{"first", w.window.first}, {"last", w.window.last}};
    // A window without a result gets only its dates. The page's script tells the two kinds apart
    // by whether objective is defined, so the key must stay absent here.
    if (found(w)) {
      const TrajectoryDescription description =
          describeTrajectory(evaluator, w.result.x, definition.customBodyName);
      point["objective"] = w.result.objective;
      point["departure"] = w.result.x[0];
      point["x"] = w.result.x;
      // The report is formed now and stored as text, because the page can't evaluate a trajectory.
      // Windows are numbered from 1 in it.
      point["report"] = reportText(reportDocument(description, w.result.x, definition.name),
                                   "window", static_cast<long>(k + 1));
    }
    points.push_back(point);
  }
  const nlohmann::json data = {{"title", definition.name}, {"unit", unit}, {"windows", points}};
  // Bytes that are not valid UTF-8, in a name for instance, are replaced; by default dump would
  // throw on them.
  std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string escaped;
  // A "</script>" inside a name or report would end the data element early. In JSON text "<"
  // occurs only within strings, where JSON.parse turns the escape back into the same character.
  for (char c : text) escaped += c == '<' ? std::string("\\u003c") : std::string(1, c);
  // The page is two raw strings with the escaped data between them; the script finds the data by
  // the id windows-data, and the keys it reads are those set above. It turns days into dates by
  // counting from 2000-01-01, so 9740 shows as 2026-09-01. The pointer picks the nearest point
  // less than 100 pixels away, and each move redraws the whole canvas to highlight it. Unlike the
  // cairo chart, the line here runs straight across windows without a result. Title and report are
  // set as textContent, so markup in them appears as plain characters.
  return R"page(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Launch windows</title>
<style>body{margin:0;font:13px sans-serif;color:#222;display:flex}#side{padding:12px;max-width:520px}
#report{white-space:pre;font-family:monospace;font-size:11px}h1{font-size:16px}</style></head>
<body><canvas id="chart" width="900" height="600"></canvas><div id="side"><h1 id="title"></h1>
<p>Each point is a window's best, at its own departure date. Pointer: the window; click: its trajectory's report.</p>
<div id="hover"></div><div id="report"></div></div>
<script type="application/json" id="windows-data">)page" +
         escaped + R"page(</script>
<script>
"use strict";
const data = JSON.parse(document.getElementById("windows-data").textContent);
const canvas = document.getElementById("chart"), g = canvas.getContext("2d");
const area = {left: 90, top: 30, right: 880, bottom: 540};
const ws = data.windows, found = ws.filter((w) => w.objective !== undefined);
const xLow = ws[0].first, xHigh = ws[ws.length - 1].last;
let yLow = Math.min(...found.map((w) => w.objective)), yHigh = Math.max(...found.map((w) => w.objective));
if (!(yHigh > yLow)) { yLow -= 1; yHigh += 1; }
const m = 0.05 * (yHigh - yLow); yLow -= m; yHigh += m;
const px = (t) => area.left + (t - xLow) / (xHigh - xLow) * (area.right - area.left);
const py = (v) => area.bottom - (v - yLow) / (yHigh - yLow) * (area.bottom - area.top);
const date = (t) => new Date(Date.UTC(2000, 0, 1) + t * 86400000).toISOString().slice(0, 10);
function draw(hover) {
  g.fillStyle = "#fff"; g.fillRect(0, 0, canvas.width, canvas.height);
  g.strokeStyle = "#222"; g.lineWidth = 1; g.strokeRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
  g.fillStyle = "#222"; g.font = "11px sans-serif"; g.textAlign = "center";
  for (let k = 0; k <= 6; ++k) { const t = xLow + k * (xHigh - xLow) / 6; g.fillText(date(t), px(t), area.bottom + 16); }
  g.textAlign = "right";
  for (let k = 0; k <= 5; ++k) { const v = yLow + k * (yHigh - yLow) / 5; g.fillText(v.toPrecision(4), area.left - 6, py(v) + 4); }
  g.textAlign = "center"; g.font = "13px sans-serif";
  g.fillText("Departure date", 0.5 * (area.left + area.right), area.bottom + 40);
  g.save(); g.translate(20, 0.5 * (area.top + area.bottom)); g.rotate(-Math.PI / 2);
  g.fillText(`Best objective (${data.unit})`, 0, 0); g.restore();
  g.strokeStyle = "#1f5fbf"; g.lineWidth = 1.2; g.beginPath();
  found.forEach((w, k) => (k ? g.lineTo : g.moveTo).call(g, px(w.departure), py(w.objective)));
  g.stroke();
  for (const w of found) {
    g.fillStyle = w === hover ? "#d35400" : "#1f5fbf";
    g.beginPath(); g.arc(px(w.departure), py(w.objective), w === hover ? 6 : 4, 0, 2 * Math.PI); g.fill();
  }
}
function nearest(e) {
  const r = canvas.getBoundingClientRect(), x = e.clientX - r.left, y = e.clientY - r.top;
  let best = null, d = 100;
  for (const w of found) {
    const dd = Math.hypot(px(w.departure) - x, py(w.objective) - y);
    if (dd < d) { d = dd; best = w; }
  }
  return best;
}
document.getElementById("title").textContent = data.title;
draw(null);
canvas.addEventListener("mousemove", (e) => {
  const w = nearest(e);
  document.getElementById("hover").textContent = w ?
    `window ${date(w.first)} to ${date(w.last)}: best ${w.objective.toPrecision(6)} ${data.unit}, departing ${date(w.departure)}` : "";
  draw(w);
});
canvas.addEventListener("click", (e) => {
  const w = nearest(e);
  if (w) document.getElementById("report").textContent = w.report;
});
</script></body></html>
)page";
}

}  // namespace varnoke::launch
