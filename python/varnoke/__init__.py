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

# What the package uses itself goes by private names, so that dir(varnoke)
# and help(varnoke) show the package's own names alone.
import json as _json
import os as _os
from dataclasses import dataclass as _dataclass
from typing import Any as _Any
from typing import Callable as _Callable
from typing import Dict as _Dict
from typing import List as _List
from typing import Optional as _Optional
from typing import Tuple as _Tuple

import numpy as _np
import numpy.typing as _npt

from varnoke import _core
from varnoke._core import (
    __version__,
    bounds,
    column_objectives,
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

    Parameters
    ----------
    threads : int, optional
        The threads of batch_fitness, a whole number from 1 to 65536; None
        (the default) for one per CPU this process may use. A wrong count
        is reported by batch_fitness.

    Examples
    --------
    >>> import varnoke
    >>> problem = varnoke.Problem(threads=2)
    >>> lower, upper = problem.get_bounds()
    >>> len(problem.fitness((lower + upper) / 2))
    1
    """

    def __init__(self, threads: _Optional[int] = None) -> None:
        self.threads = threads

    def fitness(self, x: _npt.ArrayLike) -> _List[float]:
        """The objective of one vector, in a list.

        Parameters
        ----------
        x : array_like, shape (22,)
            As for varnoke.objective.

        Returns
        -------
        list of float
            [objective(x)], the total velocity change (km/s).
        """
        return [objective(x)]

    def get_bounds(self) -> _Tuple[_npt.NDArray[_np.float64], _npt.NDArray[_np.float64]]:
        """The standard search box.

        Returns
        -------
        (lower, upper) : tuple of numpy.ndarray, shape (22,) each
        """
        return bounds()

    def batch_fitness(self, dvs: _npt.ArrayLike) -> _npt.NDArray[_np.float64]:
        """Objectives (km/s) of vectors stored one after the other.

        Parameters
        ----------
        dvs : array_like, shape (22 m,)

        Returns
        -------
        numpy.ndarray, shape (m,)
            Entry j is bit for bit objective(dvs[22 j : 22 j + 22]).

        Raises
        ------
        TypeError, ValueError
            As varnoke.objectives does, for dvs or the problem's threads.
        """
        return _core.flat_objectives(dvs, self.threads)

    def get_name(self) -> str:
        """The problem's name."""
        return "varnoke: Earth-Earth-Mars-Earth-Earth-small body, total delta-v (km/s)"


def report(x: _npt.ArrayLike) -> _Dict[str, _Any]:
    """What the trajectory of one decision vector does, as a dict.

    The document of `varnoke report --format json` (its fields are listed in
    docs/report.md), without the source and line that the command puts in
    front. Every number is the evaluation's own double: the objective is,
    bit for bit, dv_km_s[1] + ... + dv_km_s[6] added in that order.

    Parameters
    ----------
    x : array_like, shape (22,)
        As for varnoke.objective.

    Returns
    -------
    dict
        objective and objective_unit, decision_vector, dv_km_s (launch
        excess speed, the five manoeuvres, the change at arrival, km/s),
        launch, legs, flybys, arrival and events in flight order, with
        epochs in MJD2000 and as calendar dates, positions in km and au,
        speeds in km/s, angles in degrees.

    Raises
    ------
    ValueError
        Where the objective is not finite (a leg without a transfer arc, a
        degenerate trajectory: no report), and for malformed input.
    TypeError
        For input that is not real numbers.

    Examples
    --------
    >>> import varnoke
    >>> lower, upper = varnoke.bounds()
    >>> r = varnoke.report((lower + upper) / 2)
    >>> r["objective"] == varnoke.objective((lower + upper) / 2)
    True
    >>> [e["event"] for e in r["events"]][:2]
    ['launch', 'manoeuvre']
    """
    return _json.loads(_core.report_json(x))


def plot(x: _npt.ArrayLike, ax: _Any = None, view: str = "top") -> _Any:
    """Draws the trajectory of one decision vector on matplotlib axes.

    What `varnoke plot` draws, from the same sampled path and with the same
    markers and labels: one full orbit of each body visited, the
    spacecraft's path (coasts dashed, transfer arcs solid), the Sun, the
    launch, flybys and arrival as circles labelled with body and date, the
    manoeuvres as diamonds that grow with their velocity change, labelled
    with it; axes in au, a legend with the flight's dates, duration and
    velocity changes, and the objective in the title.

    Parameters
    ----------
    x : array_like, shape (22,)
        As for varnoke.objective.
    ax : matplotlib.axes.Axes, optional
        The axes to draw on, so that a figure of your own can hold it (the
        legend then sits inside them); None for a new figure's axes.
    view : {"top", "side"}
        "top": the ecliptic plane (x, y); "side": the plane (x, z).

    Returns
    -------
    matplotlib.axes.Axes
        The axes drawn on.

    Raises
    ------
    ValueError
        For another view, where the objective is not finite (nothing to
        draw), and for malformed input.
    TypeError
        For input that is not real numbers.

    Examples
    --------
    >>> import matplotlib
    >>> matplotlib.use("Agg")
    >>> import varnoke
    >>> lower, upper = varnoke.bounds()
    >>> ax = varnoke.plot((lower + upper) / 2, view="side")
    >>> ax.get_xlabel()
    'x (au)'
    """
    picture = _core.plot_data(x, view)
    given = ax is not None
    if not given:
        import matplotlib.pyplot as plt
        ax = plt.figure(figsize=(10, 7.5)).add_subplot()
    from matplotlib import patheffects

    vertical = 1 if view == "top" else 2

    def plane(points_km):
        points = _np.asarray(points_km) / _core.au_km
        return points[..., 0], points[..., vertical]

    colours = picture["colours"]
    for orbit in picture["orbits"]:
        ax.plot(*plane(orbit["points_km"]), color=orbit["colour"], linewidth=1.1,
                label=f"{orbit['name']} orbit")
    for k, piece in enumerate(_np.split(picture["path_km"], picture["pieces"])):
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


def plot_html(x: _npt.ArrayLike,
              file: "_Optional[str | _os.PathLike[str]]" = None) -> _Optional[str]:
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


@_dataclass(frozen=True)
class OptimizeResult:
    """What optimize found, with the fields of scipy.optimize.OptimizeResult.

    Attributes
    ----------
    x : numpy.ndarray, shape (22,)
        The best decision vector (empty if no objective was finite).
    fun : float
        Its objective (km/s), evaluated again: the same as objective.
    nfev : int
        Objective evaluations made: the same as evaluations.
    nit : int
        Steps of the optimiser (each a batch of evaluations).
    success : bool
        Whether the run ended by a limit it was given (target, max_evals or
        time_limit) with a finite best; False when the callback stopped it
        or no objective was finite.
    message : str
        Why the run ended, in words.
    objective : float
        The best objective (km/s).
    evaluations : int
        Objective evaluations made.
    seconds : float
        Wall time of the run.
    stopped : str
        Why it ended: "budget", "target", "time", "callback", or "running"
        in what the callback gets.
    seed : int
        The seed of the run.
    """

    x: _npt.NDArray[_np.float64]
    objective: float
    evaluations: int
    seconds: float
    stopped: str
    seed: int
    nit: int

    @property
    def fun(self) -> float:
        return self.objective

    @property
    def nfev(self) -> int:
        return self.evaluations

    @property
    def success(self) -> bool:
        return self.stopped in ("budget", "target", "time") and bool(_np.isfinite(self.objective))

    @property
    def message(self) -> str:
        if not _np.isfinite(self.objective):
            return "no finite objective found"
        return {
            "budget": f"evaluation budget used: {self.evaluations} evaluations",
            "target": "target objective reached",
            "time": f"time limit reached after {self.seconds:.3g} s",
            "callback": "the callback asked to stop",
            "running": "running",
        }[self.stopped]


def optimize(
    seed: int = 1,
    max_evals: int = 50_000_000,
    target: _Optional[float] = None,
    time_limit: _Optional[float] = None,
    threads: _Optional[int] = None,
    callback: _Optional[_Callable[[OptimizeResult], _Any]] = None,
) -> OptimizeResult:
    """Searches the standard box for the vector of the lowest objective.

    varnoke's own optimiser, the one `varnoke optimize` runs (many short
    runs restarted between good earlier results, docs/optimizer.md), with
    the same settings and results: the same seed gives the same result on
    any number of threads. It stops at the first of max_evals, target,
    time_limit and the callback.

    Parameters
    ----------
    seed : int, optional
        A whole number of 0 or more (default 1).
    max_evals : int, optional
        Evaluations in all, exactly (default 50,000,000, as for varnoke
        optimize).
    target : float, optional
        Stop at a best objective of at most this many km/s (None: none).
    time_limit : float, optional
        Seconds of wall time (None: no limit).
    threads : int, optional
        Threads to evaluate on, None for one per CPU this process may use.
    callback : callable, optional
        callback(result) is called, with the GIL held, after each step of
        the optimiser that improved the best (result an OptimizeResult,
        stopped "running"); a true return value stops the run.

    Returns
    -------
    OptimizeResult
        x, fun, nfev, nit, success and message as scipy.optimize has them,
        and objective, evaluations, seconds, stopped and seed.

    Raises
    ------
    TypeError, ValueError
        For an argument out of its range.
    KeyboardInterrupt
        On Ctrl-C, within a fraction of a second (keep the best as the
        callback sees it). An exception in callback ends the run and
        passes through.

    Notes
    -----
    The GIL is released while the optimiser runs.

    Examples
    --------
    >>> import varnoke
    >>> result = varnoke.optimize(seed=3, max_evals=20_000, threads=2)
    >>> result.nfev, result.success, result.x.shape
    (20000, True, (22,))
    >>> result.fun == varnoke.objective(result.x)
    True
    """
    progress = None
    if callback is not None:
        if not callable(callback):
            raise TypeError("optimize(...): callback must be callable or None")

        def progress(x, value, evaluations, seconds, steps):
            return callback(OptimizeResult(x, value, evaluations, seconds, "running", seed, steps))
    x, value, evaluations, seconds, stopped, steps = _core.optimize(
        seed, max_evals, target, time_limit, threads, progress)
    return OptimizeResult(x, value, evaluations, seconds, stopped, int(seed), steps)
