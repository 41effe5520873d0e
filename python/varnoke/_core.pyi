# Type stubs of the compiled module varnoke._core (docstrings in the module).
from typing import Optional, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str
vector_size: int

def objective(x: npt.ArrayLike) -> float: ...
def objectives(X: npt.ArrayLike, threads: Optional[int] = None) -> npt.NDArray[np.float64]: ...
def column_objectives(
    X: npt.ArrayLike, threads: Optional[int] = None
) -> Union[float, npt.NDArray[np.float64]]: ...
def flat_objectives(
    dvs: npt.ArrayLike, threads: Optional[int] = None
) -> npt.NDArray[np.float64]: ...
def bounds() -> Tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
