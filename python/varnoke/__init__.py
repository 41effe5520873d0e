"""varnoke: the total velocity change of one fixed interplanetary trajectory.

The mission departs from Earth, flies by Earth, Mars, Earth and Earth and
meets a small body, with one deep-space manoeuvre on each of its five legs.
A decision vector of 22 real numbers (see help(varnoke.objective)) gives the
total velocity change in km/s, bit for bit what every other varnoke host
gives for it.

    objective(x)                one vector, shape (22,), to a float
    objectives(X, threads)      one vector per row, shape (m, 22), on threads
    column_objectives(X)        one vector per column, the form scipy.optimize
                                calls (differential_evolution vectorized)
    bounds()                    the standard search box: (lower, upper)
    Problem()                   the problem-object convention: fitness,
                                get_bounds, batch_fitness, get_name
    report(x)                   what the trajectory of x does, as a dict
    plot(x, ax, view)           the trajectory of x on matplotlib axes
    plot_html(x, file)          the trajectory of x in 3-D, a web page
    optimize(...)               varnoke's own optimiser on the mission
"""

import json
import os
from dataclasses import dataclass
from typing import Any, Callable, Dict, List, Optional, Tuple

import numpy as np
import numpy.typing as npt

from varnoke import _core
from varnoke._core import (
    __version__,
    au_km,
    bounds,
    column_objectives,
    flat_objectives,
    objective,
    objectives,
    vector_size,
)

__all__ = [
    "OptimizeResult",
    "Problem",
    "bounds",
    "column_objectives",
    "objective",
    "objectives",
    "optimize",
    "plot",
    "plot_html",
    "report",
    "vector_size",
]


class Problem:
    """The mission as a problem object of the usual optimisation frameworks.

    The convention of the frameworks whose problems are objects with
    fitness and get_bounds: such a framework takes an instance as it is.

        fitness(x)          -> [f], the objective of one vector in a list
        get_bounds()        -> (lower, upper), the standard search box
        batch_fitness(dvs)  -> objectives of vectors stored one after the
                               other in a flat array, evaluated on threads
        get_name()          -> the problem's name

    threads: the threads of batch_fitness, a positive integer, or None (the
    default) for one per CPU
    this process may use; a wrong count is reported by batch_fitness.
    """

    def __init__(self, threads: Optional[int] = None) -> None:
        self.threads = threads

    def fitness(self, x: npt.ArrayLike) -> List[float]:
        """[objective(x)]: the total velocity change (km/s) of one vector."""
        return [objective(x)]

    def get_bounds(self) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]:
        """(lower, upper): the standard search box, two arrays of shape (22,)."""
        return bounds()

    def batch_fitness(self, dvs: npt.ArrayLike) -> npt.NDArray[np.float64]:
        """Objectives (km/s) of vectors stored one after the other.

        dvs has shape (22 m,); the result has shape (m,), entry j bit for
        bit objective(dvs[22 j : 22 j + 22]).
        """
        return flat_objectives(dvs, self.threads)

    def get_name(self) -> str:
        """The problem's name."""
        return "varnoke: Earth-Earth-Mars-Earth-Earth-small body, total delta-v (km/s)"


def report(x: npt.ArrayLike) -> Dict[str, Any]:
    """What the trajectory of one decision vector does, as a dict.

    The document of `varnoke report --format json` (its fields are listed in
    docs/report.md), without the source and line that the command puts in
    front: objective and objective_unit, decision_vector, dv_km_s (launch
    excess speed, the five manoeuvres, the change at arrival, km/s), launch,
    legs, flybys, arrival and events in flight order, with epochs in MJD2000
    and as calendar dates, positions in km and au, speeds in km/s, angles in
    degrees. Every number is the evaluation's own double: the objective is,
    bit for bit, dv_km_s[1] + ... + dv_km_s[6] added in that order.

    x as for objective (shape (22,)). Raises ValueError where the objective
    is not finite (a leg without a transfer arc, a degenerate trajectory:
    no report), TypeError and ValueError for malformed input.
    """
    return json.loads(_core.report_json(x))


def plot(x: npt.ArrayLike, ax: Any = None, view: str = "top") -> Any:
    """Draws the trajectory of one decision vector on matplotlib axes.

    What `varnoke plot` draws, from the same sampled path and with the same
    markers and labels: one full orbit of each body visited, the
    spacecraft's path (coasts dashed, transfer arcs solid), the Sun, the
    launch, flybys and arrival as circles labelled with body and date, the
    manoeuvres as diamonds that grow with their velocity change, labelled
    with it; axes in au, a legend with the flight's dates, duration and
    velocity changes, and the objective in the title.

    x      as for objective (shape (22,))
    ax     the axes to draw on, so that a figure of your own can hold it;
           None for a new figure's axes
    view   "top": the ecliptic plane (x, y); "side": the plane (x, z)

    Returns the axes. Needs matplotlib. Raises ValueError for another view
    or where the objective is not finite (nothing to draw), TypeError and
    ValueError for malformed input.
    """
    picture = _core.plot_data(x, view)
    given = ax is not None
    if not given:
        import matplotlib.pyplot as plt
        ax = plt.figure(figsize=(10, 7.5)).add_subplot()
    from matplotlib import patheffects

    vertical = 1 if view == "top" else 2

    def plane(points_km):
        points = np.asarray(points_km) / au_km
        return points[..., 0], points[..., vertical]

    colours = picture["colours"]
    for orbit in picture["orbits"]:
        ax.plot(*plane(orbit["points_km"]), color=orbit["colour"], linewidth=1.1,
                label=f"{orbit['name']} orbit")
    for k, piece in enumerate(np.split(picture["path_km"], picture["pieces"])):
        coast = k % 2 == 0
        ax.plot(*plane(piece), color=colours["path"], linestyle="--" if coast else "-",
                linewidth=1.4 if coast else 1.8,
                label=("coast" if coast else "transfer arc") if k < 2 else "_nolegend_")

    # Marker sizes are radii in pixels of varnoke plot's picture; matplotlib
    # takes a diameter in points.
    ax.plot(0.0, 0.0, "o", color=colours["sun"], markeredgecolor=colours["ink"],
            markersize=12, label="Sun")
    labels = [("Sun", (0.0, 0.0), 6.0)]
    shown = set()
    for marker in picture["markers"]:
        kind = "manoeuvre (size: \u0394v)" if marker["manoeuvre"] else "launch, flyby, arrival"
        u, v = plane(marker["position_km"])
        ax.plot(u, v, "D" if marker["manoeuvre"] else "o", color=marker["colour"],
                markeredgecolor=colours["ink"], markersize=1.5 * marker["size"],
                label=kind if kind not in shown else "_nolegend_", zorder=3)
        shown.add(kind)
        labels.append((marker["label"], (float(u), float(v)), 0.75 * marker["size"]))

    ax.set_title(picture["title"] + "\n" + picture["caption"], loc="left", fontsize=10)
    ax.set_xlabel("x (au)")
    ax.set_ylabel("y (au)" if view == "top" else "z (au)")
    if view == "top":
        ax.set_aspect("equal", adjustable="datalim")
    ax.grid(True, color="0.9")
    _place_labels(ax, labels, patheffects.withStroke(linewidth=3, foreground="white"))
    # Beside the axes of a figure of its own; inside axes of the caller's,
    # which may have neighbours.
    place = ({"loc": "best", "framealpha": 0.85} if given else
             {"loc": "upper left", "bbox_to_anchor": (1.02, 1.0)})
    legend = ax.legend(fontsize=8, title="\n".join(picture["notes"]), title_fontsize=8, **place)
    legend._legend_box.align = "left"
    return ax


def plot_html(x: npt.ArrayLike,
              file: "Optional[str | os.PathLike[str]]" = None) -> Optional[str]:
    """The trajectory of one decision vector in three dimensions, as a web page.

    The page that `varnoke plot -o FILE.html` writes: one self-contained
    HTML file (three.js inside, no network needed) with what `plot` draws,
    to turn, zoom and pan with the mouse, with a time slider and an
    animation that move the spacecraft and the bodies along, and each
    event's details under the pointer.

    Parameters
    ----------
    x : array_like
        One decision vector, as for `objective` (shape (22,)).
    file : str or os.PathLike, optional
        Where to write the page (UTF-8, about 0.8 MB). None returns it.

    Returns
    -------
    str or None
        The page when `file` is None, else None.

    Raises
    ------
    ValueError
        Where the objective is not finite (nothing to draw), and for
        malformed input, as `objective` does; TypeError likewise.
    OSError
        When the file cannot be written.

    Examples
    --------
    >>> varnoke.plot_html(x, "trajectory.html")  # doctest: +SKIP
    """
    page = _core.plot_page(x)
    if file is None:
        return page
    with open(file, "w", encoding="utf-8") as out:
        out.write(page)
    return None


def _place_labels(ax, labels, halo):
    """Writes each label beside its point (clearance in points), at the first
    of a few places around it that no earlier label covers."""
    renderer = ax.figure.canvas.get_renderer()
    ax.figure.canvas.draw()  # the axes' final limits, so that boxes are where they will be
    taken = []
    for text, at, clearance in labels:
        d = clearance + 3
        label = ax.annotate(text, at, xytext=(d, d), textcoords="offset points", fontsize=8,
                            path_effects=[halo], zorder=4)
        width = label.get_window_extent(renderer).width * 72 / ax.figure.dpi
        for dx, dy in [(d, d), (d, -d - 8), (-d - width, d), (-d - width, -d - 8),
                       (d, d + 10), (d, -d - 18), (-d - width, d + 10), (-d - width, -d - 18),
                       (d, d + 20), (d, -d - 28), (-d - width, d + 20), (-d - width, -d - 28)]:
            label.set_position((dx, dy))
            box = label.get_window_extent(renderer)
            if not any(box.overlaps(other) for other in taken):
                break
        taken.append(label.get_window_extent(renderer))


@dataclass(frozen=True)
class OptimizeResult:
    """What optimize found.

    x             the best decision vector, shape (22,)
    objective     its objective (km/s), evaluated again
    evaluations   objective evaluations made
    seconds       wall time of the run
    stopped       why it ended: "budget", "target", "time", "callback", or
                  "running" in what the callback gets
    seed          the seed of the run
    """

    x: npt.NDArray[np.float64]
    objective: float
    evaluations: int
    seconds: float
    stopped: str
    seed: int


def optimize(
    seed: int = 1,
    max_evals: int = 50_000_000,
    target: Optional[float] = None,
    time_limit: Optional[float] = None,
    threads: Optional[int] = None,
    callback: Optional[Callable[[OptimizeResult], Any]] = None,
) -> OptimizeResult:
    """Searches the standard box for the vector of the lowest objective.

    varnoke's own optimiser, the one `varnoke optimize` runs (many short
    runs restarted between good earlier results, docs/optimizer.md), with
    the same settings and results: the same seed gives the same result on
    any number of threads. It stops at the first of:

    max_evals    evaluations in all, exactly (default 50,000,000, as for
                 varnoke optimize)
    target       a best objective of at most this many km/s (None: none)
    time_limit   seconds of wall time (None: no limit)
    callback     callback(result) is called, with the GIL held, after each
                 step of the optimiser that improved the best (result an
                 OptimizeResult, stopped "running"); a true return value
                 stops the run

    threads: threads to evaluate on, None for one per CPU this
    process may use. The GIL is
    released while the optimiser runs; Ctrl-C stops it within a fraction
    of a second with KeyboardInterrupt (keep the best as the callback sees
    it), and an exception in callback ends the run and passes through.
    Raises TypeError or ValueError for an argument out of its range.
    """
    progress = None
    if callback is not None:
        if not callable(callback):
            raise TypeError("optimize(...): callback must be callable or None")

        def progress(x, value, evaluations, seconds):
            return callback(OptimizeResult(x, value, evaluations, seconds, "running", seed))
    x, value, evaluations, seconds, stopped = _core.optimize(
        seed, max_evals, target, time_limit, threads, progress)
    return OptimizeResult(x, value, evaluations, seconds, stopped, int(seed))
