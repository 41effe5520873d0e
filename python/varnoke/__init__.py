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
    porkchop(...)               direct transfers between two bodies over a
                                grid of departure and arrival dates
    plot_porkchop(grid, ax)     its chart on matplotlib axes
    pareto(...)                 the trade-off of the velocity change against
                                flight time, arrival date or launch speed
    hypervolume(...)            what a front dominates up to a reference point
    windows(problem, ...)       the best trajectory of a problem for each
                                window of departure dates

Any other trajectory problem, from a TOML problem file or from the same
keys as keyword arguments or a dict (docs/problems.md):

    load_problem(path)          a problem file's TrajectoryProblem
    TrajectoryProblem(...)      one from keys: objective, objectives,
                                column_objectives, bounds, report, plot,
                                optimize, pareto, and fitness, get_bounds,
                                batch_fitness, get_name, get_nobj
"""

# What the package uses itself goes by private names, so that dir(varnoke)
# and help(varnoke) show the package's own names alone.
import json as _json
import os as _os
import warnings as _warnings
from typing import Any as _Any
from typing import Callable as _Callable
from typing import Dict as _Dict
from typing import List as _List
from typing import Optional as _Optional
from typing import Tuple as _Tuple

import numpy as _np
import numpy.typing as _npt

from varnoke import _core
from varnoke._launch import Porkchop, Windows, plot_porkchop, porkchop, windows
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
    "ParetoResult",
    "Porkchop",
    "Problem",
    "TrajectoryProblem",
    "Windows",
    "bounds",
    "column_objectives",
    "hypervolume",
    "load_problem",
    "objective",
    "objectives",
    "optimize",
    "pareto",
    "plot",
    "plot_html",
    "plot_porkchop",
    "porkchop",
    "report",
    "vector_size",
    "windows",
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
    second : str, optional
        None (the default) for the one objective; "flight-time",
        "arrival-date" or "launch-speed" for a problem of two objectives,
        the total velocity change and that (as varnoke.pareto has them):
        get_nobj() is then 2, as multi-objective frameworks ask.

    Examples
    --------
    >>> import varnoke
    >>> problem = varnoke.Problem(threads=2)
    >>> lower, upper = problem.get_bounds()
    >>> len(problem.fitness((lower + upper) / 2))
    1
    >>> varnoke.Problem(second="flight-time").get_nobj()
    2
    """

    def __init__(self, threads: _Optional[int] = None, second: _Optional[str] = None) -> None:
        self.threads = threads
        self.second = second

    def fitness(self, x: _npt.ArrayLike) -> _List[float]:
        """The objective of one vector, in a list.

        Parameters
        ----------
        x : array_like, shape (22,)
            As for varnoke.objective.

        Returns
        -------
        list of float
            [objective(x)], the total velocity change (km/s), and with a
            second objective [objective(x), second objective of x].
        """
        if self.second is None:
            return [objective(x)]
        return [objective(x), float(_core.second_objectives(x, self.second)[0])]

    def get_nobj(self) -> int:
        """The number of objectives: 1, or 2 with a second objective."""
        return 1 if self.second is None else 2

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
        numpy.ndarray, shape (m,), or (2 m,) with a second objective
            Entry j is bit for bit objective(dvs[22 j : 22 j + 22]); with a
            second objective, entries 2 j and 2 j + 1 are fitness of vector
            j, as multi-objective frameworks take them.

        Raises
        ------
        TypeError, ValueError
            As varnoke.objectives does, for dvs or the problem's threads.
        """
        values = _core.flat_objectives(dvs, self.threads)
        if self.second is None:
            return values
        return _interleaved(values, _core.second_objectives(dvs, self.second))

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
    return _draw_picture(_core.plot_data(x, view), ax, view)


def _draw_picture(picture: _Dict[str, _Any], ax: _Any, view: str) -> _Any:
    """Draws what _core.plot_data gave on ax (None: a new figure's)."""
    given = ax is not None
    if not given:
        import matplotlib.pyplot as plt
        # Constrained layout keeps the legend beside the axes inside the
        # figure, so that savefig writes it whole.
        ax = plt.figure(figsize=(10, 7.5), layout="constrained").add_subplot()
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
    if len(picture["beyond_km"]):
        ax.plot(*plane(picture["beyond_km"]), color=colours["path"], linestyle="--",
                linewidth=1.4, label="_nolegend_")

    # Marker sizes are radii in pixels of varnoke plot's picture; matplotlib
    # takes a diameter in points.
    ax.plot(0.0, 0.0, "o", color=colours["sun"], markeredgecolor=colours["ink"],
            markersize=12, label="Sun")
    labels = [("Sun", (0.0, 0.0), 6.0)]
    shown = set()
    for marker in picture["markers"]:
        kind = "manoeuvre (size: \u0394v)" if marker["manoeuvre"] else picture["encounters"]
        u, v = plane(marker["position_km"])
        ax.plot(u, v, "D" if marker["manoeuvre"] else "o", color=marker["colour"],
                markeredgecolor=colours["ink"], markersize=1.5 * marker["size"],
                label=kind if kind not in shown else "_nolegend_", zorder=3)
        shown.add(kind)
        if marker["labelled"]:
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
    return _write_page(_core.plot_page(x), file)


def _write_page(page: str, file: "_Optional[str | _os.PathLike[str]]") -> _Optional[str]:
    """The page, or None once it is written to the file."""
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


class OptimizeResult(dict):
    """What optimize found, as scipy.optimize.OptimizeResult has it.

    A dict whose keys are also attributes (result.fun, result["fun"],
    result.keys()), with scipy's fields and varnoke's own.

    Attributes
    ----------
    x : numpy.ndarray
        The best decision vector (empty if no objective was finite).
    fun : float
        Its objective, evaluated again: the same as objective.
    nfev : int
        Objective evaluations made: the same as evaluations.
    nit : int
        Steps of the optimiser (each a batch of evaluations).
    success : bool
        Whether the run ended by a limit it was given (target, max_evals or
        time_limit) with a finite best; False when the callback or Ctrl-C
        stopped it or no objective was finite.
    status : int
        Why it ended, as a number: 0 target reached, 1 max_evals used,
        2 time_limit reached, 3 stopped by the callback, 4 interrupted
        (Ctrl-C), 5 no finite objective found; -1 while running.
    message : str
        Why it ended, in words.
    objective : float
        The best objective.
    evaluations : int
        Objective evaluations made.
    seconds : float
        Wall time of the run.
    stopped : str
        Why it ended: "target", "budget", "time", "callback",
        "interrupted", or "running" in what the callback gets.
    seed : int
        The seed of the run.
    """

    def __init__(self, **fields: _Any) -> None:
        super().__init__(**fields)

    def __getattr__(self, name: str) -> _Any:
        try:
            return self[name]
        except KeyError as missing:
            raise AttributeError(name) from missing

    __setattr__ = dict.__setitem__
    __delattr__ = dict.__delitem__

    def __dir__(self) -> _List[str]:
        return list(self.keys())

    def __repr__(self) -> str:
        width = max(map(len, self.keys()))
        return "\n".join(f"{key.rjust(width)}: {value!r}" for key, value in self.items())


_status = {"target": 0, "budget": 1, "time": 2, "callback": 3, "interrupted": 4, "running": -1}


def _result(x: _npt.NDArray[_np.float64], objective: float, evaluations: int, seconds: float,
            stopped: str, seed: int, steps: int) -> OptimizeResult:
    finite = bool(_np.isfinite(objective))
    message = {
        "budget": f"evaluation budget used: {evaluations} evaluations",
        "target": "target objective reached",
        "time": f"time limit reached after {seconds:.3g} s",
        "callback": "the callback asked to stop",
        "interrupted": "interrupted (Ctrl-C)",
        "running": "running",
    }[stopped]
    if not finite and stopped != "running":
        message = f"no finite objective in {evaluations} evaluations"
    return OptimizeResult(
        x=x, fun=objective, nfev=evaluations, nit=steps,
        success=finite and stopped in ("budget", "target", "time"),
        status=_status[stopped] if finite or stopped == "running" else 5,
        message=message, objective=objective, evaluations=evaluations, seconds=seconds,
        stopped=stopped, seed=seed)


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
        optimize); a float of a whole value, such as 1e6, is taken too.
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
        On Ctrl-C, within a fraction of a second; the exception's result
        attribute holds the best so far (stopped "interrupted"). An
        exception in callback ends the run and passes through.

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
    return _optimize(_core.optimize, seed, max_evals, target, time_limit, threads, callback)


def _optimize(run: _Callable[..., _Any], seed: int, max_evals: int, target: _Optional[float],
              time_limit: _Optional[float], threads: _Optional[int],
              callback: _Optional[_Callable[[OptimizeResult], _Any]]) -> OptimizeResult:
    progress = None
    if callback is not None:
        if not callable(callback):
            raise TypeError("optimize(...): callback must be callable or None")

        def progress(x, value, evaluations, seconds, steps):
            return callback(_result(x, value, evaluations, seconds, "running", int(seed), steps))
    x, value, evaluations, seconds, stopped, steps = run(
        seed, max_evals, target, time_limit, threads, progress)
    result = _result(x, value, evaluations, seconds, stopped, int(seed), steps)
    if stopped == "interrupted":
        interrupt = KeyboardInterrupt()
        interrupt.result = result
        raise interrupt
    return result


def _interleaved(first: _npt.NDArray[_np.float64], second: _npt.NDArray[_np.float64]
                 ) -> _npt.NDArray[_np.float64]:
    both = _np.empty(2 * len(first))
    both[0::2] = first
    both[1::2] = second
    return both


class ParetoResult(OptimizeResult):
    """What pareto found: the front, sorted by the second objective.

    A dict whose keys are also attributes, as OptimizeResult.

    Attributes
    ----------
    objective : numpy.ndarray, shape (m,)
        The objective of each point (km/s; years for time-to-distance),
        descending.
    second : numpy.ndarray, shape (m,)
        The second objective of each point (days for flight-time, MJD2000
        for arrival-date, km/s for launch-speed), ascending.
    x : numpy.ndarray, shape (m, n)
        The decision vectors, one per row; objective[j] is bit for bit
        the objective of x[j].
    second_name : str
        Which second objective.
    evaluations : int
        Objective evaluations made.
    seconds : float
        Wall time of the run.
    stopped : str
        Why it ended: "budget" or "time".
    seed : int
        The seed of the run.
    """


def _pareto(run: _Callable[..., _Any], second: str, seed: int, max_evals: int,
            time_limit: _Optional[float], threads: _Optional[int], points: int) -> ParetoResult:
    first, seconds, x, evaluations, wall, stopped = run(second, seed, max_evals, time_limit,
                                                        threads, points)
    return ParetoResult(objective=first, second=seconds, x=x, second_name=second,
                        evaluations=evaluations, seconds=wall, stopped=stopped, seed=int(seed))


def pareto(second: str = "flight-time", seed: int = 1, max_evals: int = 50_000_000,
           time_limit: _Optional[float] = None, threads: _Optional[int] = None,
           points: int = 100) -> ParetoResult:
    """The trade-off of the mission's velocity change against a second
    objective: the search of `varnoke pareto`, the same front for a seed on
    any number of threads.

    The optimiser of varnoke.optimize first looks for the cheapest
    trajectory, as varnoke.optimize runs with the same budget and seed, for
    80 % of the budget (down to half of it where the budget is small for
    the problem's dimension), then up to 32 times with the second objective
    bounded,
    each bound in the widest gap of the front so far;
    every point evaluated is offered to the front (docs/pareto.md).

    Parameters
    ----------
    second : str, optional
        "flight-time" (the legs summed, days; the default), "arrival-date"
        (MJD2000) or "launch-speed" (km/s).
    seed : int, optional
        A whole number of 0 or more (default 1).
    max_evals : int, optional
        Evaluations in all, exactly (default 50,000,000).
    time_limit : float, optional
        Seconds of wall time (None: no limit).
    threads : int, optional
        Threads to evaluate on, None for one per CPU this process may use.
    points : int, optional
        The most points returned, 2 to 1000 (default 100): those of all
        found that dominate the most.

    Returns
    -------
    ParetoResult
        objective, second and x of the front's points (numpy arrays, sorted
        by the second objective), and evaluations, seconds, stopped, seed.

    Raises
    ------
    TypeError, ValueError
        For an argument out of its range.
    KeyboardInterrupt
        On Ctrl-C, within a fraction of a second.

    Examples
    --------
    >>> import varnoke
    >>> front = varnoke.pareto(max_evals=20_000, threads=2)
    >>> front.x.shape[1], bool((front.objective[1:] < front.objective[:-1]).all())
    (22, True)
    >>> bool(front.objective[-1] == varnoke.objective(front.x[-1]))
    True
    """
    return _pareto(_core.pareto, second, seed, max_evals, time_limit, threads, points)


def hypervolume(objective: _npt.ArrayLike, second: _npt.ArrayLike,
                reference: _Tuple[float, float]) -> float:
    """What points dominate up to a reference point (both objectives
    minimised): the hypervolume that varnoke pareto states.

    Parameters
    ----------
    objective, second : array_like, shape (m,)
        The two objectives of each point.
    reference : (float, float)
        The reference point: objective, second objective. Points not better
        in both add nothing.

    Returns
    -------
    float

    Examples
    --------
    >>> import varnoke
    >>> varnoke.hypervolume([3, 1], [1, 3], (4, 4))
    5.0
    """
    return _core.hypervolume(_np.asarray(objective, dtype=float).tolist(),
                             _np.asarray(second, dtype=float).tolist(),
                             float(reference[0]), float(reference[1]))


def _toml_value(value: _Any, where: str) -> str:
    """One value as TOML writes it; the loader checks what it means."""
    import datetime
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, _np.integer)):
        return str(int(value))
    if isinstance(value, (float, _np.floating)):
        return repr(float(value))  # reads back as the same double; inf, nan as TOML has them
    if isinstance(value, str):
        try:
            value.encode("utf-8")
        except UnicodeEncodeError as error:
            raise ValueError(f"TrajectoryProblem(...): {where}: the text holds "
                             f"U+{ord(value[error.start]):04X}, a lone surrogate, which is no "
                             "character") from None
        return _json.dumps(value, ensure_ascii=False)
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, dict):
        return "{" + ", ".join(f"{_json.dumps(str(k))} = {_toml_value(v, where + '.' + str(k))}"
                               for k, v in value.items()) + "}"
    if isinstance(value, (list, tuple, _np.ndarray)):
        return "[" + ", ".join(_toml_value(v, where) for v in value) + "]"
    raise TypeError(f"TrajectoryProblem(...): {where}: a {type(value).__name__} is not a value "
                    "of a problem file (numbers, text, dates, lists, sections)")


def _toml_text(keys: _Dict[str, _Any]) -> str:
    """The problem file that the keys make: values first, then sections."""
    lines = []
    for key, value in keys.items():
        if not isinstance(value, dict):
            lines.append(f"{_json.dumps(str(key))} = {_toml_value(value, str(key))}")
    for key, value in keys.items():
        if isinstance(value, dict):
            lines.append(f"[{_json.dumps(str(key))}]")
            for inner, entry in value.items():
                lines.append(f"{_json.dumps(str(inner))} = "
                             f"{_toml_value(entry, str(key) + '.' + str(inner))}")
    return "\n".join(lines) + "\n"


class TrajectoryProblem:
    """Any trajectory problem of one's own: a sequence of bodies, an
    objective and a search box, as a problem file poses it.

    Made from the keys of a problem file (docs/problems.md) as keyword
    arguments or a dict, or read from a file by load_problem. The C++ loader
    reads and checks them, as it does for varnoke --problem FILE, and the
    objectives are the command line's, bit for bit.

    Parameters
    ----------
    keys : dict, optional
        The problem file's keys: name, objective, sequence, bounds and the
        sections orbit_insertion, time_to_distance and custom_body as
        dicts; or give them as keyword arguments instead.
    threads : int, optional
        The threads of batch_fitness (and the default of objectives), 1 to
        65536; None for one per CPU this process may use.
    second : str, optional
        None for the one objective; "flight-time", "arrival-date" or
        "launch-speed" for two (fitness, batch_fitness and get_nobj as
        varnoke.Problem has them).

    Raises
    ------
    ValueError
        For keys the loader refuses, with every fault it found and the key.

    Warns
    -----
    UserWarning
        For each value that fits another unit better than its own (m/s for
        km/s, years for MJD2000 days, degrees for radians); it is taken as
        written.

    Examples
    --------
    >>> import varnoke
    >>> problem = varnoke.TrajectoryProblem(
    ...     objective="rendezvous", sequence=["Earth", "Mars"],
    ...     bounds={"departure_mjd2000": [10000, 10400], "launch_speed_km_s": [0, 5],
    ...             "leg_days": [100, 400], "manoeuvre_fraction": [0.01, 0.99]})
    >>> problem.vector_size
    6
    """

    def __init__(self, keys: _Optional[_Dict[str, _Any]] = None, *,
                 threads: _Optional[int] = None, second: _Optional[str] = None,
                 **keywords: _Any) -> None:
        if keys is not None and keywords:
            raise TypeError("TrajectoryProblem(...): give the keys as a dict or as keywords, "
                            "not both")
        if isinstance(keys, _core.LoadedProblem):
            self._core = keys
        else:
            given = dict(keys if keys is not None else keywords)
            given.setdefault("name", "problem")
            self._core = _core.LoadedProblem.parse(_toml_text(given), "TrajectoryProblem(...)")
        for warning in self._core.warnings:
            _warnings.warn(warning, UserWarning, stacklevel=2)
        self.threads = threads
        self.second = second

    @property
    def name(self) -> str:
        """The problem's name."""
        return self._core.name

    @property
    def vector_size(self) -> int:
        """Entries of a decision vector: 4n - 2 for n bodies, 4n for
        time-to-distance."""
        return self._core.vector_size

    @property
    def sequence(self) -> _List[str]:
        """The bodies, by name."""
        return self._core.sequence

    @property
    def layout(self) -> _List[_Tuple[str, str]]:
        """(name, unit) of every entry of a decision vector, in order."""
        return self._core.layout

    @property
    def unit(self) -> str:
        """The objective's unit: "years" for time-to-distance, else "km/s"."""
        return "years" if self._core.kind == "time-to-distance" else "km/s"

    def __repr__(self) -> str:
        return f"TrajectoryProblem({self.name!r}: {' - '.join(self.sequence)})"

    def objective(self, x: _npt.ArrayLike) -> float:
        """The objective of one vector, shape (vector_size,), as
        varnoke.objective takes it; in km/s, or years for time-to-distance."""
        return self._core.objective(x)

    def objectives(self, X: _npt.ArrayLike,
                   threads: _Optional[int] = None) -> _npt.NDArray[_np.float64]:
        """Objectives of one vector per row, shape (m, vector_size), on
        threads (None: the problem's threads), bit for bit objective of each."""
        return self._core.objectives(X, self.threads if threads is None else threads, "rows")

    def column_objectives(self, X: _npt.ArrayLike, threads: _Optional[int] = None) -> _Any:
        """Objectives of one vector per column, shape (vector_size, S), or
        of one vector, shape (vector_size,): what scipy.optimize passes."""
        return self._core.objectives(X, self.threads if threads is None else threads, "columns")

    def bounds(self) -> _Tuple[_npt.NDArray[_np.float64], _npt.NDArray[_np.float64]]:
        """The search box: (lower, upper), shape (vector_size,) each."""
        return self._core.bounds()

    def report(self, x: _npt.ArrayLike) -> _Dict[str, _Any]:
        """What varnoke report --problem --format json gives, as a dict."""
        return _json.loads(self._core.report_json(x))

    def plot(self, x: _npt.ArrayLike, ax: _Any = None, view: str = "top") -> _Any:
        """What varnoke plot --problem draws, on matplotlib axes (see
        varnoke.plot); for time-to-distance with the coast up to the
        distance."""
        return _draw_picture(self._core.plot_data(x, view), ax, view)

    def plot_html(self, x: _npt.ArrayLike,
                  file: "_Optional[str | _os.PathLike[str]]" = None) -> _Optional[str]:
        """The trajectory of one decision vector in three dimensions, as a web page.

        The page that `varnoke plot --problem FILE -o PAGE.html` writes, as
        `varnoke.plot_html` does for the mission; for time-to-distance with
        the coast after the final flyby up to the distance.

        Parameters
        ----------
        x : array_like
            One decision vector of this problem (shape (vector_size,)).
        file : str or os.PathLike, optional
            Where to write the page (UTF-8). None returns it.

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
        >>> problem = varnoke.load_problem("problems/time_to_25_au.toml")  # doctest: +SKIP
        >>> problem.plot_html(x, "trajectory.html")  # doctest: +SKIP
        """
        return _write_page(self._core.plot_page(x), file)

    def optimize(self, seed: int = 1, max_evals: int = 50_000_000,
                 target: _Optional[float] = None, time_limit: _Optional[float] = None,
                 threads: _Optional[int] = None,
                 callback: _Optional[_Callable[[OptimizeResult], _Any]] = None
                 ) -> OptimizeResult:
        """varnoke optimize --problem on this problem's box: as
        varnoke.optimize, the same result for a seed."""
        return _optimize(self._core.optimize, seed, max_evals, target, time_limit,
                         self.threads if threads is None else threads, callback)

    def pareto(self, second: str = "flight-time", seed: int = 1, max_evals: int = 50_000_000,
               time_limit: _Optional[float] = None, threads: _Optional[int] = None,
               points: int = 100) -> ParetoResult:
        """varnoke pareto --problem on this problem's box: as
        varnoke.pareto, the same front for a seed."""
        return _pareto(self._core.pareto, second, seed, max_evals, time_limit,
                       self.threads if threads is None else threads, points)

    def fitness(self, x: _npt.ArrayLike) -> _List[float]:
        """[objective(x)], or [objective(x), second objective of x] with a
        second objective."""
        if self.second is None:
            return [self._core.objective(x)]
        return [self._core.objective(x), float(self._core.second_objectives(x, self.second)[0])]

    def get_nobj(self) -> int:
        """The number of objectives: 1, or 2 with a second objective."""
        return 1 if self.second is None else 2

    def get_bounds(self) -> _Tuple[_npt.NDArray[_np.float64], _npt.NDArray[_np.float64]]:
        """The search box, as bounds()."""
        return self._core.bounds()

    def batch_fitness(self, dvs: _npt.ArrayLike) -> _npt.NDArray[_np.float64]:
        """Objectives of vectors stored one after the other, shape
        (vector_size m,), on the problem's threads; with a second objective
        both, vector after vector, shape (2 m,)."""
        values = self._core.objectives(dvs, self.threads, "flat")
        if self.second is None:
            return values
        return _interleaved(values, self._core.second_objectives(dvs, self.second))

    def get_name(self) -> str:
        """The problem's name."""
        return self._core.name


def load_problem(path: "str | _os.PathLike[str]", threads: _Optional[int] = None,
                 second: _Optional[str] = None) -> TrajectoryProblem:
    """The problem of a TOML problem file, read and checked by the loader
    that varnoke --problem uses (ValueError with every fault, each with
    the file, line and key)."""
    return TrajectoryProblem(_core.LoadedProblem.load(_os.fspath(path)), threads=threads,
                             second=second)
