/*
 * Holds a web page cut in two at the spot where the data go. The first part ends in the middle of
 * a script statement, just after "const front = ", and the second begins with the semicolon that
 * closes it, so the JSON object between them is read as a JavaScript literal and the page needs no
 * other file. Both parts are raw string literals, which end at the first closing parenthesis
 * followed by a double quote; the script keeps to single quotes, and an edit must not bring that
 * pair in.
 */
#include "tools/pareto/front_page.h"

namespace varnoke::pareto {

// The data: title, subtitle, unit, second, secondUnit, logarithmic and
// points, each {objective, second, x, report}, sorted by second. The
// script draws the axes, the edge of what the front dominates and the
// points as the Cairo chart does; a point under the pointer shows its
// numbers, a click shows its report below the chart.
const char* const frontPageHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Front</title>
<style>
body { font-family: sans-serif; margin: 16px; color: #1a1a1a; }
#tip { position: absolute; pointer-events: none; background: #fff; border: 1px solid #888;
       padding: 4px 6px; font-size: 12px; white-space: pre; display: none; }
#report { font-size: 12px; white-space: pre; overflow-x: auto; }
circle { cursor: pointer; }
</style>
</head>
<body>
<h3 id="title"></h3>
<div id="subtitle"></div>
<svg id="chart" width="800" height="560"></svg>
<div id="hint">Point at a point for its numbers; click it for its trajectory's report.</div>
<pre id="report"></pre>
<div id="tip"></div>
<script>
const front = )";

// The rules for axes and ticks repeat those of front_chart.cpp, so change both together. Points
// must come sorted by second with the objective falling: the ends of pts give the ranges, and the
// last point is drawn larger, as the cheapest. For second from 0 to 100 the axis is -5 to 105 and
// X(0) is 90 + 5/110 * 680, about 121. T is smaller than the Cairo chart's top margin because the
// title stands above the drawing. Names and reports go in through textContent, so markup in them
// shows as plain characters.
const char* const frontPageTail = R"(;
(function () {
  const W = 800, H = 560, L = 90, R = 30, T = 30, B = 60;
  const svg = document.getElementById('chart');
  const ns = 'http://www.w3.org/2000/svg';
  document.getElementById('title').textContent = front.title;
  document.getElementById('subtitle').textContent = front.subtitle;
  const pts = front.points;
  function axis(lo, hi, log) {
    if (log && lo > 0 && hi / lo > 20) return {lo: lo / 1.15, hi: hi * 1.15, log: true};
    let m = (hi - lo) * 0.05;
    if (!(m > 0)) m = Math.max(Math.abs(hi) * 0.05, 1);
    return {lo: lo - m, hi: hi + m, log: false};
  }
  function frac(a, v) {
    return a.log ? Math.log(v / a.lo) / Math.log(a.hi / a.lo) : (v - a.lo) / (a.hi - a.lo);
  }
  function ticks(a) {
    const t = [];
    if (a.log) {
      for (let d = Math.pow(10, Math.floor(Math.log10(a.lo))); d <= a.hi; d *= 10)
        for (const m of [1, 2, 5]) if (m * d >= a.lo && m * d <= a.hi) t.push(m * d);
      return t;
    }
    const rough = (a.hi - a.lo) / 6, p = Math.pow(10, Math.floor(Math.log10(rough)));
    let s = p;
    for (const m of [2, 5, 10]) if (s < rough) s = m * p;
    for (let v = Math.ceil(a.lo / s) * s; v <= a.hi; v += s) t.push(Math.abs(v) < s * 1e-9 ? 0 : v);
    return t;
  }
  const n = pts.length;
  const across = axis(n ? pts[0].second : 0, n ? pts[n - 1].second : 1, false);
  const up = axis(n ? pts[n - 1].objective : 0, n ? pts[0].objective : 1, front.logarithmic);
  const X = v => L + frac(across, v) * (W - L - R);
  const Y = v => H - B - frac(up, v) * (H - T - B);
  function el(name, attrs, text) {
    const e = document.createElementNS(ns, name);
    for (const k in attrs) e.setAttribute(k, attrs[k]);
    if (text !== undefined) e.textContent = text;
    svg.appendChild(e);
    return e;
  }
  const fmt = v => Number(v.toPrecision(6)).toString();
  for (const t of ticks(across)) {
    el('line', {x1: X(t), x2: X(t), y1: T, y2: H - B, stroke: '#e0e0e6'});
    el('text', {x: X(t), y: H - B + 16, 'text-anchor': 'middle', 'font-size': 12}, fmt(t));
  }
  for (const t of ticks(up)) {
    el('line', {x1: L, x2: W - R, y1: Y(t), y2: Y(t), stroke: '#e0e0e6'});
    el('text', {x: L - 6, y: Y(t) + 4, 'text-anchor': 'end', 'font-size': 12}, fmt(t));
  }
  el('rect', {x: L, y: T, width: W - L - R, height: H - T - B, fill: 'none', stroke: '#1a1a1a'});
  el('text', {x: (L + W - R) / 2, y: H - 18, 'text-anchor': 'middle', 'font-size': 13},
     front.second + ' (' + front.secondUnit + ')');
  el('text', {x: 24, y: (T + H - B) / 2, 'text-anchor': 'middle', 'font-size': 13,
              transform: 'rotate(-90 24 ' + (T + H - B) / 2 + ')'},
     'objective (' + front.unit + ')' + (up.log ? ', logarithmic' : ''));
  let path = '';
  pts.forEach((p, i) => {
    path += i === 0 ? 'M' + X(p.second) + ' ' + Y(p.objective)
                    : ' L' + X(p.second) + ' ' + Y(pts[i - 1].objective) +
                      ' L' + X(p.second) + ' ' + Y(p.objective);
  });
  el('path', {d: path, fill: 'none', stroke: '#8ca6d9', 'stroke-width': 1.5});
  const tip = document.getElementById('tip');
  pts.forEach((p, i) => {
    const c = el('circle', {cx: X(p.second), cy: Y(p.objective), r: i === n - 1 ? 6 : 4,
                            fill: i === n - 1 ? '#d94d1a' : '#1f59bf'});
    c.addEventListener('mousemove', e => {
      tip.textContent = 'point ' + (i + 1) + ' of ' + n + '\n' +
          'objective ' + p.objective + ' ' + front.unit + '\n' +
          front.second + ' ' + p.second + ' ' + front.secondUnit + '\n' +
          'x = ' + p.x.map(v => Number(v.toPrecision(6))).join(' ');
      tip.style.left = (e.pageX + 12) + 'px';
      tip.style.top = (e.pageY + 12) + 'px';
      tip.style.display = 'block';
    });
    c.addEventListener('mouseleave', () => { tip.style.display = 'none'; });
    c.addEventListener('click', () => {
      document.getElementById('report').textContent =
          'x = ' + p.x.join(' ') + '\n\n' + p.report;
    });
  });
})();
</script>
</body>
</html>
)";

}  // namespace varnoke::pareto
