#!/usr/bin/env python3
"""Opens the launch commands' pages in headless Chromium as a user would:
each loads with no console error, no exception and no request beyond its
own file; on the porkchop page the pointer over the chart tells the cell's
numbers and a click the transfer's report; on the windows page a click on
a point tells its window's trajectory report.

    chart_browser_check.py PORKCHOP.html WINDOWS.html [--chromium PROGRAM]

Drives Chromium as browser_check.py of the 3-D page does (its Browser);
without a Chromium the check is skipped (exit status 77).
"""

import argparse
import os
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "plot"))
from browser_check import SKIPPED, Browser  # noqa: E402


def text_of(browser, element):
    return browser.evaluate(f"document.getElementById('{element}').textContent")


def click(browser, x, y):
    browser.mouse("mouseMoved", x, y)
    browser.mouse("mousePressed", x, y, 1)
    browser.mouse("mouseReleased", x, y, 1)


def check_porkchop(browser, page):
    failed = []
    browser.open(page.resolve().as_uri())
    browser.wait_for("document.readyState === 'complete'", "loaded")
    # The cell of least C3 lies inside the chart, and has a transfer.
    x, y = browser.evaluate("(() => { let b = null; for (let i = 0; i < nd; ++i)"
                            " for (let j = 0; j < na; ++j) { const c = cell(i, j);"
                            " if (c && (!b || c.c3 < b.c3)) b = c; }"
                            " return [px(b.depart), py(b.arrive)]; })()")
    browser.mouse("mouseMoved", x, y)
    hovered = text_of(browser, "cell")
    if "departure" not in hovered or "C3" not in hovered:
        failed.append(f"the pointer over the least C3 tells {hovered!r}")
    click(browser, x, y)
    report = text_of(browser, "report")
    if "Transfer Earth to Mars, prograde" not in report or "asymptote" not in report:
        failed.append(f"a click on the least C3 tells {report!r}")
    return failed + browser.problems(page.resolve().as_uri())


def check_windows(browser, page):
    failed = []
    browser.open(page.resolve().as_uri())
    browser.wait_for("document.readyState === 'complete'", "loaded")
    x, y = browser.evaluate("[px(found[0].departure), py(found[0].objective)]")
    click(browser, x, y)
    report = text_of(browser, "report")
    if "objective" not in report:
        failed.append(f"a click on the first window's point tells {report!r}")
    if "window" not in text_of(browser, "hover"):
        failed.append("the pointer over a point tells no window")
    return failed + browser.problems(page.resolve().as_uri())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("porkchop", type=Path)
    parser.add_argument("windows", type=Path)
    parser.add_argument("--chromium",
                        default=os.environ.get("VARNOKE_CHROMIUM") or shutil.which("chromium"))
    options = parser.parse_args()
    if not options.chromium or not shutil.which(options.chromium):
        print("chart_browser_check: no Chromium: skipped")
        return SKIPPED
    failed = []
    for page, check in ((options.porkchop, check_porkchop), (options.windows, check_windows)):
        browser = Browser(options.chromium, (1300, 800), [])
        try:
            failed += [f"{page.name}: {line}" for line in check(browser, page)]
        except RuntimeError as problem:
            failed.append(f"{page.name}: {problem}")
        finally:
            browser.close()
    for line in failed:
        print(f"chart_browser_check: {line}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
