"""When to launch: porkchop grids of direct transfers and their charts, and
launch-window scans."""

from dataclasses import dataclass as _dataclass
from typing import Any as _Any
from typing import Optional as _Optional
from typing import Sequence as _Sequence
from typing import Tuple as _Tuple
from typing import Union as _Union

import numpy as _np
import numpy.typing as _npt

from varnoke import _core

_Epoch = _Union[float, int, str]


def _epoch(value: _Epoch, where: str) -> float:
    if isinstance(value, str):
        try:
            return _core.read_epoch(value)
        except ValueError as error:
            raise ValueError(f"{where}: {error}") from None
    if isinstance(value, bool) or not isinstance(value, (int, float, _np.integer, _np.floating)):
        raise TypeError(f"{where}: an epoch is MJD2000 days or a date text, "
                        f"not {type(value).__name__}")
    return float(value)


def _span(span: _Sequence[_Epoch], where: str) -> _Tuple[float, float]:
    if isinstance(span, str) or len(span) != 2:
        raise ValueError(f"porkchop(..., {where}): a span is two epochs, (from, to)")
    start = _epoch(span[0], f"porkchop(..., {where})")
    end = _epoch(span[1], f"porkchop(..., {where})")
    if end < start:
        raise ValueError(f"porkchop(..., {where}): the span ends before it starts")
    return start, end


@_dataclass(frozen=True)
class Porkchop:
    """A porkchop grid: the direct transfer of every departure and arrival.

    Row i is departure_mjd2000[i], column j arrival_mjd2000[j]. Cells
    without a transfer (arrival not after departure, the bodies in line
    with the Sun, no solution) hold NaN in every number.

    Attributes
    ----------
    departure_mjd2000, arrival_mjd2000 : ndarray, shape (n,) and (m,)
        The epochs of the axes (MJD2000 days).
    flight_days : ndarray, shape (n, m)
        Arrival minus departure (days), for every cell.
    c3 : ndarray, shape (n, m)
        Launch energy, the departure excess speed squared (km^2/s^2).
    departure_vinf, arrival_vinf, total_vinf : ndarray, shape (n, m)
        Excess speeds at departure and arrival and their sum (km/s).
    departure_excess, arrival_excess : ndarray, shape (n, m, 3)
        The excess velocities (km/s), heliocentric ecliptic frame.
    transfer_angle : ndarray, shape (n, m)
        Angle swept by the transfer (rad).
    semi_major_axis : ndarray, shape (n, m)
        Of the transfer's conic (km), negative for a hyperbola.
    retrograde : ndarray of bool, shape (n, m)
        Whether the transfer goes round the Sun against the planets.
    departure_position, departure_velocity : ndarray, shape (n, 3)
        The departure body's states along the departure axis (km, km/s).
    arrival_position, arrival_velocity : ndarray, shape (m, 3)
        The arrival body's states along the arrival axis.
    departure_body, arrival_body : str
        The bodies' names as given.
    """

    departure_mjd2000: _npt.NDArray[_np.float64]
    arrival_mjd2000: _npt.NDArray[_np.float64]
    flight_days: _npt.NDArray[_np.float64]
    c3: _npt.NDArray[_np.float64]
    departure_vinf: _npt.NDArray[_np.float64]
    arrival_vinf: _npt.NDArray[_np.float64]
    total_vinf: _npt.NDArray[_np.float64]
    departure_excess: _npt.NDArray[_np.float64]
    arrival_excess: _npt.NDArray[_np.float64]
    transfer_angle: _npt.NDArray[_np.float64]
    semi_major_axis: _npt.NDArray[_np.float64]
    retrograde: _npt.NDArray[_np.bool_]
    departure_position: _npt.NDArray[_np.float64]
    departure_velocity: _npt.NDArray[_np.float64]
    arrival_position: _npt.NDArray[_np.float64]
    arrival_velocity: _npt.NDArray[_np.float64]
    departure_body: str
    arrival_body: str

    def minimum(self, quantity: str = "c3") -> _Tuple[int, int, float]:
        """The cell (i, j) of the least value of an attribute ("c3",
        "departure_vinf", "arrival_vinf", "total_vinf") and the value;
        ValueError where no cell has a transfer."""
        values = getattr(self, quantity)
        if _np.all(_np.isnan(values)):
            raise ValueError("porkchop: no cell has a transfer")
        i, j = _np.unravel_index(_np.nanargmin(values), values.shape)
        return int(i), int(j), float(values[i, j])


def porkchop(departure: str, arrival: str, depart: _Sequence[_Epoch], arrive: _Sequence[_Epoch],
             step: _Optional[float] = None, count: _Optional[int] = None,
             motion: str = "prograde", threads: _Optional[int] = None,
             problem: _Any = None) -> Porkchop:
    """The direct transfers between two bodies over a porkchop grid.

    What `varnoke porkchop` computes, the same doubles: for each departure
    and arrival epoch the zero-revolution Lambert arc between the bodies'
    states, on all CPUs with the GIL released.

    Parameters
    ----------
    departure, arrival : str
        Planet names (Mercury ... Pluto, any case), or the custom body of
        `problem` by its name.
    depart, arrive : (from, to)
        The spans: MJD2000 days or date texts such as "2026-09-01".
    step : float, optional
        Days between epochs on both axes, from each span's start.
    count : int, optional
        Epochs on each axis, both ends included (default 201 when neither
        step nor count is given).
    motion : {"prograde", "retrograde", "both"}
        Which way round the Sun; "both": the cheaper in total excess speed.
    threads : int, optional
        Threads that compute the cells (default one per CPU).
    problem : TrajectoryProblem, optional
        Whose custom body may be named.

    Returns
    -------
    Porkchop
        numpy arrays of the grid (see Porkchop).

    Raises
    ------
    ValueError
        For unknown bodies, malformed spans, steps or counts.

    Examples
    --------
    >>> import varnoke
    >>> grid = varnoke.porkchop("Earth", "Mars", ("2026-10-01", "2026-12-01"),
    ...                         ("2027-07-01", "2027-11-01"), step=2.0)
    >>> grid.c3.shape
    (31, 62)
    >>> i, j, c3 = grid.minimum("c3")
    >>> 8.0 < c3 < 10.0
    True
    """
    departFrom, departTo = _span(depart, "depart")
    arriveFrom, arriveTo = _span(arrive, "arrive")
    if step is not None and count is not None:
        raise ValueError("porkchop(...): give step or count, not both")
    if step is None and count is None:
        count = 201
    if count is not None and (isinstance(count, bool) or int(count) != count or count < 2):
        raise ValueError("porkchop(..., count): a whole number of at least 2")
    stepDays = 0.0 if step is None else float(step)
    if step is not None and not stepDays > 0.0:
        raise ValueError("porkchop(..., step): a positive number of days")
    arrays = _core.porkchop(departure, arrival, departFrom, departTo, arriveFrom, arriveTo,
                            stepDays, 0 if count is None else int(count), motion, threads,
                            None if problem is None else problem._core)
    return Porkchop(departure_body=departure, arrival_body=arrival, **arrays)


def plot_porkchop(grid: Porkchop, ax: _Any = None,
                  c3_levels: _Optional[_Sequence[float]] = None,
                  vinf_levels: _Optional[_Sequence[float]] = None) -> _Any:
    """The porkchop chart of a grid on matplotlib axes.

    What `varnoke porkchop -o CHART` draws: contours of C3 (blue) and of the
    arrival excess speed (red), labelled, dashed lines of equal flight
    time, the least C3 and least arrival excess speed marked; dates along
    both axes.

    Parameters
    ----------
    grid : Porkchop
        What varnoke.porkchop returned.
    ax : matplotlib.axes.Axes, optional
        The axes to draw on; None for a new figure's.
    c3_levels, vinf_levels : sequence of float, optional
        The contours (km^2/s^2, km/s); by default those of the command:
        evenly spaced from the least value to the median.

    Returns
    -------
    matplotlib.axes.Axes
        The axes drawn on.

    Examples
    --------
    >>> import matplotlib
    >>> matplotlib.use("Agg")
    >>> import varnoke
    >>> grid = varnoke.porkchop("Earth", "Mars", ("2026-10-01", "2026-12-01"),
    ...                         ("2027-07-01", "2027-11-01"), count=40)
    >>> ax = varnoke.plot_porkchop(grid)
    """
    import matplotlib.dates as mdates
    import matplotlib.pyplot as plt

    if ax is None:
        _, ax = plt.subplots(figsize=(10, 8))
    # Days since 2000-01-01, the epoch of MJD2000, as matplotlib's dates.
    origin = mdates.datestr2num("2000-01-01")
    x = origin + grid.departure_mjd2000
    y = origin + grid.arrival_mjd2000
    c3Levels = (_core.contour_levels(grid.c3.ravel().tolist()) if c3_levels is None
                else sorted(c3_levels))
    vinfLevels = (_core.contour_levels(grid.arrival_vinf.ravel().tolist())
                  if vinf_levels is None else sorted(vinf_levels))
    if c3Levels:
        lines = ax.contour(x, y, grid.c3.T, levels=c3Levels, colors="#1f5fbf", linewidths=1.2)
        ax.clabel(lines, fontsize=8, fmt="%g")
    if vinfLevels:
        lines = ax.contour(x, y, grid.arrival_vinf.T, levels=vinfLevels, colors="#c0392b",
                           linewidths=1.2)
        ax.clabel(lines, fontsize=8, fmt="%g")
    flight = ax.contour(x, y, grid.flight_days.T, colors="#888888", linewidths=0.8,
                        linestyles="dashed",
                        levels=[d for d in _np.linspace(0, grid.flight_days.max(), 8)[1:]])
    ax.clabel(flight, fontsize=7, fmt="%.0f d")
    for quantity, colour, name in (("c3", "#1f5fbf", "least C3 %.2f km²/s²"),
                                   ("arrival_vinf", "#c0392b", "least arrival v∞ %.2f km/s")):
        if _np.all(_np.isnan(getattr(grid, quantity))):
            continue
        i, j, value = grid.minimum(quantity)
        ax.plot(x[i], y[j], "o", color=colour, markeredgecolor="black", label=name % value)
    ax.xaxis_date()
    ax.yaxis_date()
    ax.set_xlabel(f"Departure from {grid.departure_body}")
    ax.set_ylabel(f"Arrival at {grid.arrival_body}")
    ax.set_title(f"{grid.departure_body} to {grid.arrival_body}: direct transfers")
    ax.legend(loc="upper left")
    return ax


@_dataclass(frozen=True)
class Windows:
    """A launch-window scan: the best of each window of departure dates.

    Attributes
    ----------
    first, last : ndarray, shape (k,)
        Each window's first and last departure (MJD2000 days).
    objective : ndarray, shape (k,)
        The best objective found in each window (NaN where none was a number).
    x : ndarray, shape (k, n)
        The best decision vector of each window (NaN where none).
    """

    first: _npt.NDArray[_np.float64]
    last: _npt.NDArray[_np.float64]
    objective: _npt.NDArray[_np.float64]
    x: _npt.NDArray[_np.float64]


def windows(problem: _Any, start: _Epoch, end: _Epoch, width: float = 30.0,
            max_evals: int = 1_000_000, seed: int = 1,
            threads: _Optional[int] = None) -> Windows:
    """The best trajectory of a problem for each window of departure dates.

    What `varnoke windows` does: the span from start to end in windows of
    `width` days (the last one cut at end), and for each the search of
    varnoke.optimize on the problem with its departure bound replaced by
    the window, the same seed and `max_evals` evaluations; the same
    results as the command, for any number of threads.

    Parameters
    ----------
    problem : TrajectoryProblem
        From varnoke.load_problem or varnoke.TrajectoryProblem.
    start, end : float or str
        MJD2000 days or dates such as "2030-01-01".
    width : float
        Days per window.
    max_evals : int
        Evaluations per window.
    seed : int
        The seed of every window's search.
    threads : int, optional
        Threads for the evaluations (default one per CPU).

    Returns
    -------
    Windows
        The windows and their bests.

    Raises
    ------
    ValueError
        For malformed spans, widths, budgets or seeds.

    Examples
    --------
    >>> import varnoke
    >>> problem = varnoke.TrajectoryProblem(
    ...     objective="rendezvous", sequence=["Earth", "Mars"],
    ...     bounds={"departure_mjd2000": [0, 1], "launch_speed_km_s": [0, 5],
    ...             "launch_u": [0, 1], "launch_v": [0, 1], "leg_days": [[150, 400]],
    ...             "manoeuvre_fraction": [0.1, 0.9]})
    >>> scan = varnoke.windows(problem, "2030-01-01", "2030-03-01", width=30,
    ...                        max_evals=2000, seed=1)
    >>> scan.first.tolist(), scan.x.shape
    ([10958.0, 10988.0], (2, 6))
    """
    start_day = _epoch(start, "windows(..., start)")
    end_day = _epoch(end, "windows(..., end)")
    arrays = _core.windows(problem._core, start_day, end_day, float(width), max_evals, seed,
                           threads)
    return Windows(**arrays)
