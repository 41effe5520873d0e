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
"""

from typing import List, Optional, Tuple

import numpy as np
import numpy.typing as npt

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
    "Problem",
    "bounds",
    "column_objectives",
    "objective",
    "objectives",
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
