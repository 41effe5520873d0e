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
    optimize(...)               varnoke's own optimiser on the mission
"""

import json
from dataclasses import dataclass
from typing import Any, Callable, Dict, List, Optional, Tuple

import numpy as np
import numpy.typing as npt

from varnoke import _core
from varnoke._core import (
    __version__,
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
    default) for one per core; a wrong count is reported by batch_fitness.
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

    threads: threads to evaluate on, None for one per core. The GIL is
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
