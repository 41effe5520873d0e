"""scipy.optimize as a real client: it takes varnoke's functions as they are
and improves on where it starts."""

import numpy as np
import pytest
from scipy.optimize import Bounds, differential_evolution, minimize

import varnoke
from conftest import bits, box_draws


@pytest.mark.threads
def test_vectorized_differential_evolution_improves_on_its_first_population():
    lower, upper = varnoke.bounds()
    population = box_draws(40, seed=21)
    start = varnoke.objectives(population).min()
    calls = []

    def recorded(X):
        calls.append(np.shape(X))
        return varnoke.column_objectives(X)

    result = differential_evolution(recorded, Bounds(lower, upper), vectorized=True,
                                    updating="deferred", init=population, maxiter=8, seed=4,
                                    polish=True, tol=0)
    assert result.fun < start
    assert np.all((lower <= result.x) & (result.x <= upper))
    assert bits(result.fun) == bits(varnoke.objective(result.x))
    # Whole populations as columns, then single vectors from the polish.
    assert (22, 40) in calls and (22,) in calls


def test_nelder_mead_improves_on_its_start(reference_rows):
    lower, upper = varnoke.bounds()
    x0 = reference_rows[0].x
    result = minimize(varnoke.objective, x0, method="Nelder-Mead", bounds=Bounds(lower, upper),
                      options={"maxfev": 3000})
    assert result.fun < varnoke.objective(x0)
    assert bits(result.fun) == bits(varnoke.objective(result.x))
