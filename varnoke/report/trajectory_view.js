// The 3-D view of one trajectory: reads the picture's contents from the
// page's JSON block (written by html_view.cpp) and shows them with three.js,
// which the build bundles into the page with this script. Positions are in
// au, heliocentric ecliptic, z towards the ecliptic's north; epochs in
// MJD2000 days.
import {BufferGeometry, Float32BufferAttribute, Group, LineBasicMaterial, LineSegments, PerspectiveCamera, Scene, Vector3, WebGLRenderer} from 'three/build/three.module.js';
import {OrbitControls} from 'three/examples/jsm/controls/OrbitControls.js';
import {Line2} from 'three/examples/jsm/lines/Line2.js';
import {LineGeometry} from 'three/examples/jsm/lines/LineGeometry.js';
import {LineMaterial} from 'three/examples/jsm/lines/LineMaterial.js';

const data = JSON.parse(document.getElementById('trajectory-data').textContent);
const element = (id) => document.getElementById(id);

const msPerDay = 86400000;
const mjd2000Ms = Date.UTC(2000, 0, 1);
// JavaScript's dates, like MJD2000, count no leap seconds.
const dayOf = (mjd) => new Date(mjd2000Ms + mjd * msPerDay).toISOString().slice(0, 10);

// A step of 1, 2 or 5 times a power of ten giving some six intervals.
function niceStep(range) {
  const raw = range / 6;
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  for (const factor of [1, 2, 5])
    if (factor * power >= raw) return factor * power;
  return 10 * power;
}

function triples(flat) {
  const points = [];
  for (let i = 0; i + 2 < flat.length; i += 3)
    points.push(new Vector3(flat[i], flat[i + 1], flat[i + 2]));
  return points;
}

const pieces = data.pieces.map((p) => ({...p, points: triples(p.points)}));
const orbits = data.orbits.map((o) => ({...o, points: triples(o.points)}));
const markers = data.markers.map((m) => ({...m, position: new Vector3(...m.position)}));

// The box about everything drawn, the Sun included, and the sphere about it.
const low = new Vector3(), high = new Vector3();
for (const list of [...pieces, ...orbits]) {
  for (const p of list.points) {
    low.min(p);
    high.max(p);
  }
}
const radius = high.distanceTo(low) / 2 || 1;
const start = pieces.length ? pieces[0].start : 0;
const end = pieces.length ? pieces[pieces.length - 1].end : 0;

// --- The scene ---

document.title = data.title;
element('title').textContent = data.name;
element('objective').textContent = data.objective;

// Without WebGL (turned off, or no graphics the browser trusts) three.js
// fails deep inside; say plainly what is missing instead.
const probe = document.createElement('canvas');
if (!(probe.getContext('webgl2') || probe.getContext('webgl'))) {
  throw new Error('WebGL unavailable: this browser cannot draw 3-D graphics here (WebGL or ' +
      'hardware acceleration is off). varnoke plot -o FILE.png draws the same trajectory as a picture.');
}

const view = element('view');
const renderer = new WebGLRenderer({antialias: true});
renderer.domElement.addEventListener('webglcontextlost', () => {
  const problem = element('problem');
  problem.textContent = 'This view stopped: the browser took its WebGL context back. Reload the page.';
  problem.hidden = false;
  document.body.classList.add('failed');
});
renderer.setPixelRatio(window.devicePixelRatio);
renderer.setClearColor(0xffffff);
view.prepend(renderer.domElement);

const scene = new Scene();
const world = new Group();  // stretched along z on request
scene.add(world);
const camera = new PerspectiveCamera(35, 1, radius / 1000, radius * 100);
camera.up.set(0, 0, 1);
const controls = new OrbitControls(camera, renderer.domElement);
controls.screenSpacePanning = true;

const fatLines = [];
function fatLine(points, colour, width, dashed) {
  const geometry = new LineGeometry();
  geometry.setPositions(points.flatMap((p) => [p.x, p.y, p.z]));
  const material = new LineMaterial({color: colour, linewidth: width});
  if (dashed) {
    material.dashed = true;
    material.defines.USE_DASH = '';
  }
  const line = new Line2(geometry, material);
  line.computeLineDistances();
  world.add(line);
  fatLines.push(line);
  return line;
}

function thinLines(segments, colour) {
  const geometry = new BufferGeometry();
  geometry.setAttribute('position', new Float32BufferAttribute(segments, 3));
  world.add(new LineSegments(geometry, new LineBasicMaterial({color: colour})));
}

// The ecliptic grid under the box, lines through the Sun.
const gridStep = niceStep(radius);
{
  const [x0, x1, y0, y1] = [low.x, high.x, low.y, high.y].map(
      (v, i) => (i % 2 ? Math.ceil : Math.floor)(v / gridStep) * gridStep);
  const segments = [];
  for (let x = x0; x <= x1 + gridStep / 2; x += gridStep) segments.push(x, y0, 0, x, y1, 0);
  for (let y = y0; y <= y1 + gridStep / 2; y += gridStep) segments.push(x0, y, 0, x1, y, 0);
  thinLines(segments, 0xe0e0e6);
}
// Each event's height above the ecliptic, as a line down to it.
thinLines(
    markers.flatMap(
        (m) => [m.position.x, m.position.y, m.position.z, m.position.x, m.position.y, 0]),
    0xa0a0aa);

for (const orbit of orbits)
  if (orbit.points.length > 1) fatLine(orbit.points, orbit.colour, 1.2, false);
for (const piece of pieces) {
  if (piece.points.length > 1)
    fatLine(piece.points, data.colours.path, piece.coast ? 1.6 : 2.2, piece.coast);
}

// --- Markers and labels, drawn over the canvas ---

const overlay = element('overlay');
// {at(): Vector3, radius, dot, label, details (text, or a function of the
// date), epoch (of an event), x, y, visible}: where each was drawn last.
const items = [];

function addItem(at, radius, className, colour, labelText, details, labelled = true) {
  const dot = document.createElement('div');
  dot.className = className;
  dot.style.setProperty('--size', `${2 * radius}px`);
  dot.style.background = colour;
  if (labelText) dot.dataset.label = labelText;
  overlay.append(dot);
  let label = null;
  if (labelText && labelled) {
    label = document.createElement('div');
    // A body's name in grey italics; the spacecraft's and the events' in ink.
    label.className = className === 'body' ? 'label body-label' : 'label';
    label.textContent = labelText;
    overlay.append(label);
  }
  // A diamond is a square turned after it is moved into place.
  const turn = className.includes('diamond') ? ' rotate(45deg)' : '';
  const item = {at, radius, dot, label, details, turn, x: 0, y: 0, visible: false};
  items.push(item);
  return item;
}

addItem(() => new Vector3(0, 0, 0), 8, 'marker', data.colours.sun, 'Sun', 'Sun');
for (const m of markers) {
  const item = addItem(
      () => m.position, m.size, m.manoeuvre ? 'marker diamond' : 'marker', m.colour, m.label,
      m.details, m.labelled);
  item.epoch = m.epoch;
}

// Where a body is at an epoch: its sampled orbit, equal steps of time over
// one period from the epoch of its first visit.
function alongOrbit(orbit, t) {
  const n = orbit.points.length - 1;
  let phase = ((t - orbit.epoch) / orbit.period) % 1;
  if (phase < 0) phase += 1;
  const u = phase * n;
  const j = Math.min(Math.floor(u), n - 1);
  return orbit.points[j].clone().lerp(orbit.points[j + 1], u - j);
}

// Where the spacecraft is: the piece of the path flown at t, each piece
// sampled at equal steps of time.
function alongPath(t) {
  for (const piece of pieces) {
    if (t > piece.end || piece.points.length < 2) continue;
    const n = piece.points.length - 1;
    const u = piece.end > piece.start ?
        (Math.max(t, piece.start) - piece.start) / (piece.end - piece.start) * n :
        0;
    const j = Math.min(Math.floor(u), n - 1);
    return piece.points[j].clone().lerp(piece.points[j + 1], u - j);
  }
  const last = pieces[pieces.length - 1];
  return last ? last.points[last.points.length - 1].clone() : new Vector3();
}

let time = end;
for (const orbit of orbits) {
  if (orbit.points.length < 2 || !(orbit.period > 0)) continue;
  addItem(
      () => alongOrbit(orbit, time), 4, 'body', orbit.colour, orbit.name,
      () => `${orbit.name} on ${dayOf(time)}`);
}
addItem(
    () => alongPath(time), 5, 'body spacecraft', data.colours.ink, 'spacecraft',
    () => `spacecraft on ${dayOf(time)}`);

const stretch = () => Number(element('stretch').value);

// Places every label beside its dot, at the first of a few places that no
// dot or earlier label covers; a label with no free place is hidden (the
// pointer held over its dot still tells it).
function placeLabels(width, height) {
  const taken = items.filter((i) => i.visible)
                    .map((i) => [i.x - i.radius, i.y - i.radius, i.x + i.radius, i.y + i.radius]);
  for (const panel of document.querySelectorAll('header, .panel')) {
    const b = panel.getBoundingClientRect();
    taken.push([b.left, b.top, b.right, b.bottom]);
  }
  const free = (box) => box[0] >= 2 && box[2] <= width - 2 && box[1] >= 2 && box[3] <= height - 2 &&
      taken.every((t) => box[0] >= t[2] || t[0] >= box[2] || box[1] >= t[3] || t[1] >= box[3]);
  for (const item of items) {
    if (!item.label) continue;
    item.label.style.visibility = 'hidden';
    if (!item.visible) continue;
    item.labelWidth ??= item.label.offsetWidth;
    item.labelHeight ??= item.label.offsetHeight;
    const w = item.labelWidth, h = item.labelHeight, d = item.radius + 3;
    for (const [dx, dy] of [
             [d, -d - h], [d, d], [-d - w, -d - h], [-d - w, d], [d, -h / 2], [-d - w, -h / 2],
             [-w / 2, -d - h], [-w / 2, d], [d, -d - 2 * h], [d, d + h], [-d - w, -d - 2 * h],
             [-d - w, d + h]]) {
      const box = [item.x + dx, item.y + dy, item.x + dx + w, item.y + dy + h];
      if (!free(box)) continue;
      taken.push(box);
      item.label.style.transform = `translate(${box[0]}px, ${box[1]}px)`;
      item.label.style.visibility = 'visible';
      break;
    }
  }
}

function draw() {
  const width = view.clientWidth, height = view.clientHeight;
  world.scale.z = stretch();
  // Dashes of about the same size on screen at any zoom.
  const distance = camera.position.distanceTo(controls.target);
  for (const line of fatLines) {
    line.material.resolution.set(width, height);
    line.material.dashSize = 0.012 * distance;
    line.material.gapSize = 0.008 * distance;
  }
  renderer.render(scene, camera);
  const p = new Vector3();
  for (const item of items) {
    p.copy(item.at());
    p.z *= stretch();
    p.project(camera);
    item.visible = p.z < 1 && Math.abs(p.x) <= 1.2 && Math.abs(p.y) <= 1.2;
    item.x = (p.x + 1) / 2 * width;
    item.y = (1 - p.y) / 2 * height;
    item.dot.style.visibility = item.visible ? 'visible' : 'hidden';
    // Events still to come at the slider's date are faded.
    item.dot.classList.toggle('later', item.epoch > time);
    item.dot.style.transform = `translate(${item.x}px, ${item.y}px)${item.turn}`;
  }
  placeLabels(width, height);
}

// Every change asks for a frame; one is drawn for all the changes before it
// (software WebGL takes a good part of a second for a frame).
let framePending = false;
function render() {
  if (framePending) return;
  framePending = true;
  requestAnimationFrame(() => {
    framePending = false;
    draw();
    document.body.dataset.ready = 'true';
  });
}

function resize() {
  renderer.setSize(view.clientWidth, view.clientHeight);
  camera.aspect = view.clientWidth / Math.max(view.clientHeight, 1);
  camera.updateProjectionMatrix();
  render();
}

// --- Views, time and the pointer ---

// Looks at the middle of everything, heights stretched, from a direction,
// everything in sight.
function lookAlong(direction) {
  const s = new Vector3(1, 1, stretch());
  const centre = low.clone().multiply(s).add(high.clone().multiply(s)).multiplyScalar(0.5);
  const r = low.clone().multiply(s).distanceTo(high.clone().multiply(s)) / 2 || 1;
  const distance = r / Math.sin((camera.fov / 2) * Math.PI / 180) / Math.min(camera.aspect, 1);
  controls.target.copy(centre);
  camera.position.copy(centre).addScaledVector(direction.normalize(), distance);
  controls.update();
  render();
}
// From polar angle theta (deg, from the ecliptic's north), below the x axis.
const lookFrom = (theta) => {
  const t = Math.max(theta, 0.01) * Math.PI / 180;
  lookAlong(new Vector3(0, -Math.sin(t), Math.cos(t)));
};
const views = {
  oblique: 55,
  top: 0,
  side: 90
};
for (const [name, theta] of Object.entries(views))
  element(`view-${name}`).onclick = () => lookFrom(theta);

const slider = element('time');
function setTime(t) {
  time = Math.min(Math.max(t, start), end);
  slider.value = String(Math.round((time - start) / (end - start || 1) * Number(slider.max)));
  element('date').textContent = `${dayOf(time)}  (MJD2000 ${time.toFixed(1)}, day ${
      (time - start).toFixed(0)} of the flight)`;
  render();
}
slider.oninput = () => setTime(start + (end - start) * Number(slider.value) / Number(slider.max));

// Plays the flight in some twenty seconds.
let playing = false, last = 0;
function step(now) {
  if (!playing) return;
  if (last) setTime(time + (end - start) * (now - last) / 20000);
  last = now;
  if (time >= end) {
    playing = false;
    element('play').textContent = 'play';
  } else {
    requestAnimationFrame(step);
  }
}
element('play').onclick = () => {
  playing = !playing;
  element('play').textContent = playing ? 'pause' : 'play';
  if (playing) {
    if (time >= end) setTime(start);
    last = 0;
    requestAnimationFrame(step);
  }
};
// A new stretch keeps the direction of view and brings everything in sight.
element('stretch').onchange = () => lookAlong(camera.position.clone().sub(controls.target));

// The details of every dot under the pointer: events on the same spot
// (flybys a year apart, say) are told together.
const tip = element('tip');
view.addEventListener('pointermove', (event) => {
  const box = view.getBoundingClientRect();
  const x = event.clientX - box.left, y = event.clientY - box.top;
  const under = items.filter((i) => i.visible && Math.hypot(i.x - x, i.y - y) <= i.radius + 3);
  tip.hidden = under.length === 0;
  if (tip.hidden) return;
  tip.textContent =
      under.map((i) => (typeof i.details === 'function' ? i.details() : i.details)).join('\n\n');
  tip.style.left = `${Math.min(x + 14, box.width - tip.offsetWidth - 4)}px`;
  tip.style.top = `${Math.min(y + 14, box.height - tip.offsetHeight - 4)}px`;
});
view.addEventListener('pointerleave', () => (tip.hidden = true));

// --- Title and legend ---

// On a small window the legend would cover the inner solar system: folded,
// one click opens it.
if (window.innerWidth < 900 || window.innerHeight < 600) element('legend').open = false;
element('grid-step').textContent = `${gridStep} au`;
const legend = element('legend-lines');
function legendRow(swatch, text) {
  const row = document.createElement('div');
  row.className = 'row';
  row.append(swatch, document.createTextNode(text));
  legend.append(row);
}
function swatch(className, colour) {
  const s = document.createElement('span');
  s.className = className;
  s.style.setProperty('--colour', colour);
  return s;
}
legendRow(swatch('swatch dot', data.colours.sun), 'Sun');
for (const orbit of orbits) legendRow(swatch('swatch line', orbit.colour), `${orbit.name} orbit`);
legendRow(swatch('swatch line dashed', data.colours.path), 'coast');
legendRow(swatch('swatch line thick', data.colours.path), 'transfer arc');
legendRow(swatch('swatch dot', '#ffffff'), data.encounters);
legendRow(swatch('swatch diamond', data.colours.manoeuvre), 'manoeuvre (size: \u0394v)');
legendRow(swatch('swatch small', data.colours.ink), 'spacecraft at the date');
legendRow(swatch('swatch small', '#9a9aa0'), 'bodies at the date');
legendRow(swatch('swatch drop', '#a0a0aa'), 'height above the ecliptic');
for (const note of data.notes) {
  const line = document.createElement('div');
  line.textContent = note;
  element('notes').append(line);
}

window.addEventListener('resize', resize);
controls.addEventListener('change', render);
resize();
lookFrom(views.oblique);
setTime(end);
