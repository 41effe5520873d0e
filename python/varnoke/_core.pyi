# Type stubs of the compiled module varnoke._core (docstrings in the module).
from typing import Any, Callable, Dict, List, Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str
vector_size: int
au_km: float  # km per astronomical unit, as the model has it

def objective(x: npt.ArrayLike) -> float: ...
def objectives(X: npt.ArrayLike, threads: Optional[int] = None) -> npt.NDArray[np.float64]: ...
def column_objectives(
    X: npt.ArrayLike, threads: Optional[int] = None
) -> Union[float, npt.NDArray[np.float64]]: ...
def flat_objectives(
    dvs: npt.ArrayLike, threads: Optional[int] = None
) -> npt.NDArray[np.float64]: ...
def bounds() -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
def report_json(x: npt.ArrayLike) -> str: ...
def optimize(
    seed: int,
    max_evals: int,
    target: Optional[float],
    time_limit: Optional[float],
    threads: Optional[int],
    callback: Optional[Callable[[npt.NDArray[np.float64], float, int, float, int], Any]],
) -> Tuple[npt.NDArray[np.float64], float, int, float, str, int]: ...
def pareto(
    second: str,
    seed: int,
    max_evals: int,
    time_limit: Optional[float],
    threads: Optional[int],
    points: int,
) -> Tuple[
    npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.float64], int, float, str
]: ...
def second_objectives(dvs: npt.ArrayLike, second: str) -> npt.NDArray[np.float64]: ...
def hypervolume(
    objective: List[float], second: List[float], objective_reference: float,
    second_reference: float
) -> float: ...
def plot_data(x: npt.ArrayLike, view: str) -> Dict[str, Any]: ...
def plot_page(x: npt.ArrayLike) -> str: ...

class LoadedProblem:
    """A problem file's problem (private: varnoke.TrajectoryProblem holds it)."""

    name: str
    vector_size: int
    kind: str
    sequence: List[str]
    layout: List[Tuple[str, str]]
    warnings: List[str]
    @staticmethod
    def load(path: str) -> "LoadedProblem": ...
    @staticmethod
    def parse(text: str, origin: str) -> "LoadedProblem": ...
    def bounds(self) -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
    def objective(self, x: npt.ArrayLike) -> float: ...
    def objectives(
        self, x: npt.ArrayLike, threads: Optional[int], layout: str
    ) -> Union[float, npt.NDArray[np.float64]]: ...
    def report_json(self, x: npt.ArrayLike) -> str: ...
    def plot_data(self, x: npt.ArrayLike, view: str) -> Dict[str, Any]: ...
    def plot_page(self, x: npt.ArrayLike) -> str: ...
    def optimize(
        self,
        seed: int,
        max_evals: int,
        target: Optional[float],
        time_limit: Optional[float],
        threads: Optional[int],
        callback: Optional[Callable[[npt.NDArray[np.float64], float, int, float, int], Any]],
    ) -> Tuple[npt.NDArray[np.float64], float, int, float, str, int]: ...
    def pareto(
        self,
        second: str,
        seed: int,
        max_evals: int,
        time_limit: Optional[float],
        threads: Optional[int],
        points: int,
    ) -> Tuple[
        npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.float64], int, float, str
    ]: ...
    def second_objectives(self, dvs: npt.ArrayLike, second: str) -> npt.NDArray[np.float64]: ...
def read_epoch(text: str) -> float: ...
def porkchop(
    departure: str,
    arrival: str,
    depart_from: float,
    depart_to: float,
    arrive_from: float,
    arrive_to: float,
    step: float,
    count: int,
    motion: str,
    threads: Optional[int],
    problem: Optional[LoadedProblem] = None,
) -> Dict[str, Any]: ...
def contour_levels(values: List[float], wanted: int = 8) -> List[float]: ...
def windows(
    problem: LoadedProblem,
    from_mjd2000: float,
    to_mjd2000: float,
    width: float,
    max_evals: int,
    seed: int,
    threads: Optional[int],
) -> Dict[str, Any]: ...
