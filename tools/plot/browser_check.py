#!/usr/bin/env python3
"""Opens varnoke's 3-D view in headless Chromium and checks it as a user
would see it: the page loads with no console error, no exception and no
request beyond its own file; the screenshot shows the spacecraft's path,
and the spacecraft where the flight ends (its last event); a
drag of the mouse turns the view; the time slider and play move the
spacecraft on, pause stops it; the pointer held over each event's marker
tells that event.

    browser_check.py PAGE.html [--chromium PROGRAM] [--screenshots FOLDER]
                     [--expect PROBLEM]...

Chromium is driven through its DevTools protocol on a pipe (file
descriptors 3 and 4, one JSON message per NUL-terminated chunk), so only
the standard library is needed. PROGRAM defaults to $VARNOKE_CHROMIUM, then
to chromium on PATH; without one the check is skipped (exit status 77).
--screenshots writes default.png, turned.png, later.png and hover.png
(the window's size, 1200 x 800 unless --size WIDTHxHEIGHT says otherwise)
there. --browser-flag passes a flag on to Chromium (--disable-3d-apis, to
see the page without WebGL). --expect PROBLEM turns the verdict round, to
show that a broken page is caught: the page is only loaded, and the check
passes when, for each PROBLEM given, a problem that holds its text is
found; what the page itself says went wrong counts as "page says: ...".
Exit status 0 when the check passed, 1 otherwise.
"""

import argparse
import base64
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

SKIPPED = 77
DEADLINE = 25.0  # seconds for everything: a hung browser fails the check


class Browser:
    """One headless Chromium with a fresh profile, spoken to over the pipe."""

    def __init__(self, program, size, extra_flags):
        self.width, self.height = size
        self.profile = tempfile.mkdtemp(prefix="varnoke-chromium-")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--enable-unsafe-swiftshader", "--hide-scrollbars",
                 f"--user-data-dir={self.profile}", f"--window-size={self.width},{self.height}",
                 "--remote-debugging-pipe", *extra_flags]
        # Chromium's sandbox refuses to run as root; nobody else needs this.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        # Above 4, so that placing them on 3 and 4 cannot overwrite each other.
        low = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser, from_browser)]

        def onto_three_and_four():
            os.dup2(low[0], 3)
            os.dup2(low[1], 4)

        self.process = subprocess.Popen([program, *flags, "about:blank"], pass_fds=(3, 4),
                                        preexec_fn=onto_three_and_four,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for fd in (to_browser, from_browser, *low):
            os.close(fd)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        self.started = time.monotonic()

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except (OSError, RuntimeError):
            pass
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.replies)
        shutil.rmtree(self.profile, ignore_errors=True)

    def remaining(self):
        left = DEADLINE - (time.monotonic() - self.started)
        if left <= 0:
            raise RuntimeError(f"the browser took longer than {DEADLINE:.0f} s")
        return left

    def read_message(self):
        while b"\0" not in self.buffer:
            self.remaining()
            chunk = os.read(self.replies, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe (did it start?)")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=True, **params):
        """Sends one command and returns its result; events that come
        meanwhile are kept in self.events."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, what):
        while not self.evaluate(expression):
            if self.remaining() < 0.1:
                raise RuntimeError(f"never {what}")
            time.sleep(0.05)

    def open(self, url):
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.send("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        for domain in ("Runtime", "Log", "Network", "Page"):
            self.send(f"{domain}.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height,
                  deviceScaleFactor=1, mobile=False)
        self.send("Page.navigate", url=url)

    def screenshot(self, scale=1.0):
        clip = {"x": 0, "y": 0, "width": self.width, "height": self.height, "scale": scale}
        return base64.b64decode(self.send("Page.captureScreenshot", format="png", clip=clip)["data"])

    def mouse(self, kind, x, y, buttons=0):
        self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y,
                  button="left" if kind != "mouseMoved" or buttons else "none",
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    def problems(self, page_url):
        """What went wrong on the page so far: errors, exceptions, requests."""
        found = []
        for event in self.events:
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                found.append(f"console error: {text}")
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append("exception: " + details.get("exception", {}).get(
                    "description", details.get("text", "")))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                found.append(f"browser error: {params['entry']['text']}")
            elif method == "Network.requestWillBeSent":
                url = params["request"]["url"]
                if url != page_url and not url.startswith(("data:", "blob:", "about:")):
                    found.append(f"request beyond the page: {url}")
        said = self.evaluate("(p => p && !p.hidden ? p.textContent : '')(document.getElementById('problem'))")
        if said:
            found.append(f"page says: {said}")
        return found


def pixels(png):
    """The RGB(A) rows of a PNG of 8-bit truecolour: (width, channels, rows)."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(png):
        length = int.from_bytes(png[at:at + 4], "big")
        kind, body = png[at + 4:at + 8], png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour = body[8], body[9]
            assert depth == 8 and colour in (2, 6), "not 8-bit RGB or RGBA"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for r in range(height):
        kind, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, channels, rows


def path_pixels(png):
    """How many pixels have the path's purple (and not the orbits' blue, red
    or green, the Sun's yellow or the ink's grey)."""
    width, channels, rows = pixels(png)
    count = 0
    for line in rows:
        for i in range(0, width * channels, channels):
            r, g, b = line[i], line[i + 1], line[i + 2]
            count += r - g > 40 and b - g > 60
    return count


def load(browser, page):
    """Opens the page and waits until it is drawn, or tells on itself why
    it cannot be."""
    browser.open(page.resolve().as_uri())
    browser.wait_for("document.readyState === 'complete' && (document.body.dataset.ready === 'true'"
                     " || !document.getElementById('problem').hidden)", "drew the view")
    browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")


def check(browser, page, screenshots):
    """Runs the checks on the loaded page; returns the list of what failed."""
    failed = []

    def shot(name, scale=0.5):
        if screenshots:
            (screenshots / f"{name}.png").write_bytes(browser.screenshot())
        return browser.screenshot(scale)

    # Whatever the window's size: every control in it, the title clear of
    # the legend, and the legend clear of the Sun and every event.
    overlaps = browser.evaluate("""(() => {
        const box = e => e.getBoundingClientRect();
        const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        const found = [];
        for (const control of document.querySelectorAll('#controls button, #controls select, #controls input')) {
          const b = box(control);
          if (b.left < 0 || b.top < 0 || b.right > innerWidth || b.bottom > innerHeight)
            found.push(`the control "${control.id || control.textContent}" is not all in the window`);
        }
        const legend = box(document.getElementById('legend'));
        for (const id of ['title', 'objective']) {
          const e = document.getElementById(id);
          if (e && meet(box(e), legend)) found.push(`the ${id} runs into the legend`);
        }
        for (const marker of document.querySelectorAll('#overlay .marker'))
          if (marker.style.visibility !== 'hidden' && meet(box(marker), legend))
            found.push(`the legend covers "${marker.dataset.label}"`);
        return found;
      })()""")
    failed += overlaps
    default = shot("default")
    # The page opens at the end of the flight, the spacecraft at the last
    # event: the arrival, or where the distance is reached.
    last, gap = browser.evaluate("""(() => {
        const markers = JSON.parse(document.getElementById('trajectory-data').textContent).markers;
        const last = markers.reduce((a, m) => m.epoch > a.epoch ? m : a);
        const centre = e => {
          const b = e.getBoundingClientRect();
          return [b.x + b.width / 2, b.y + b.height / 2];
        };
        const dot = [...document.querySelectorAll('#overlay .marker')]
            .find(m => m.dataset.label === last.label);
        const [x0, y0] = centre(dot), [x1, y1] = centre(document.querySelector('.spacecraft'));
        return [last.label, Math.hypot(x1 - x0, y1 - y0)];
      })()""")
    if gap > 2:
        failed.append(f"at the end of the flight the spacecraft is {gap:.0f} pixels from \"{last}\"")
    purple = path_pixels(default)
    # A path of one short leg is some hundred pixels long on a 600 x 400
    # picture, the sample's a thousand and more; a blank page or one
    # without WebGL has none.
    if purple < 50:
        failed.append(f"the screenshot shows {purple} pixels of the path (expected 50 or more)")

    # A drag across the middle turns the camera.
    x, y = browser.width // 2, browser.height // 2
    browser.mouse("mousePressed", x, y, buttons=1)
    # (Each step draws a frame, some 0.3 s on software WebGL.)
    for k in range(1, 4):
        browser.mouse("mouseMoved", x + 40 * k, y - 10 * k, buttons=1)
    browser.mouse("mouseReleased", x + 120, y - 30)
    browser.evaluate("new Promise(r => requestAnimationFrame(r))")
    turned = shot("turned")
    if turned == default:
        failed.append("a drag with the mouse did not change the view")

    # Half-way through the flight the spacecraft and the date move on.
    first_date = browser.evaluate("document.getElementById('date').textContent")
    spacecraft = "document.querySelector('.spacecraft').style.transform"
    before = browser.evaluate(spacecraft)
    browser.evaluate("(() => { const s = document.getElementById('time'); s.value = s.max / 2;"
                     " s.dispatchEvent(new Event('input')); })()")
    later = shot("later")
    if browser.evaluate("document.getElementById('date').textContent") == first_date:
        failed.append("the time slider did not change the date")
    if browser.evaluate(spacecraft) == before or later == turned:
        failed.append("the time slider did not move the spacecraft")

    # Played, the flight moves on by itself; paused, it stays.
    date = "document.getElementById('date').textContent"
    half_way = browser.evaluate(date)
    browser.evaluate("document.getElementById('play').click()")
    time.sleep(0.5)
    browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    browser.evaluate("document.getElementById('play').click()")
    paused = browser.evaluate(date)
    if paused == half_way:
        failed.append("play did not move the date on")
    time.sleep(0.3)
    if browser.evaluate(date) != paused:
        failed.append("pause did not stop the flight")

    # The pointer over each event's marker tells that event's first line:
    # the mouse over the first, pointer events (no frame to wait for) over
    # the others.
    tells = browser.evaluate("""(() => {
        const view = document.getElementById('view'), tip = document.getElementById('tip');
        const lines = new Map(JSON.parse(document.getElementById('trajectory-data').textContent)
            .markers.map(m => [m.label, m.details.split('\\n')[0]]));
        return [...document.querySelectorAll('#overlay .marker')]
            .filter(m => lines.has(m.dataset.label) && m.style.visibility !== 'hidden')
            .map(m => {
              const b = m.getBoundingClientRect(), x = b.x + b.width / 2, y = b.y + b.height / 2;
              view.dispatchEvent(new PointerEvent('pointermove', {clientX: x, clientY: y}));
              return [m.dataset.label, lines.get(m.dataset.label), tip.hidden ? '' : tip.textContent,
                      x, y];
            });
      })()""")
    markers = browser.evaluate(
        "JSON.parse(document.getElementById('trajectory-data').textContent).markers.length")
    if len(tells) != markers:
        failed.append(f"{len(tells)} event markers in sight, expected {markers}")
    for label, first_line, tip, _, _ in tells:
        if first_line not in tip:
            failed.append(f"the pointer over \"{label}\" tells \"{tip}\"")
    if tells:
        label, first_line, _, x, y = tells[0]
        browser.mouse("mouseMoved", x, y)
        tip = browser.evaluate("(t => t.hidden ? '' : t.textContent)(document.getElementById('tip'))")
        if first_line not in tip:
            failed.append(f"the mouse over \"{label}\" tells \"{tip}\"")
        if screenshots:
            browser.mouse("mouseMoved", tells[3][3], tells[3][4])
            shot("hover")

    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page", type=Path)
    parser.add_argument("--chromium", default=os.environ.get("VARNOKE_CHROMIUM") or shutil.which("chromium"))
    parser.add_argument("--screenshots", type=Path)
    parser.add_argument("--expect", metavar="PROBLEM", action="append", default=[])
    parser.add_argument("--size", default="1200x800", type=lambda t: tuple(map(int, t.split("x"))))
    parser.add_argument("--browser-flag", action="append", default=[])
    options = parser.parse_args()
    if not options.chromium or not shutil.which(options.chromium):
        print("browser_check: no Chromium (install the Debian package chromium, or name one with "
              "--chromium or VARNOKE_CHROMIUM): skipped")
        return SKIPPED
    if options.screenshots:
        options.screenshots.mkdir(parents=True, exist_ok=True)
    started = time.monotonic()
    browser = Browser(options.chromium, options.size, options.browser_flag)
    failed = []
    try:
        load(browser, options.page)
        if not options.expect:
            failed = check(browser, options.page, options.screenshots)
    except RuntimeError as problem:
        failed = [str(problem)]
    finally:
        failed += browser.problems(options.page.resolve().as_uri())
        browser.close()
    for line in failed:
        print(f"browser_check: {options.page}: {line}")
    print(f"browser_check: {len(failed)} problems in {time.monotonic() - started:.1f} s")
    missed = [e for e in options.expect if not any(e in line for line in failed)]
    for expected in missed:
        print(f"browser_check: {options.page}: expected a problem \"{expected}\", found none")
    if options.expect:
        return 1 if missed else 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
