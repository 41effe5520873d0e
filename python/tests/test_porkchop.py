"""varnoke.porkchop against an independent Lambert solver and the chart helper;
varnoke.windows against the command."""

import math
import os
import subprocess
from pathlib import Path

import matplotlib
import numpy as np
import pytest

import varnoke

matplotlib.use("Agg")

SUN_MU = 1.32712428e11  # km^3/s^2, the model's
PROBLEMS = Path(__file__).resolve().parents[2] / "problems"


def test_every_cell_agrees_with_poliastros_lambert_solver():
    # poliastro's Lambert solver (its default, poliastro 0.17, Debian
    # python3-poliastro) on the very states of our ephemeris: the velocities
    # on the arc minus the bodies' give the same excess velocities to the
    # solvers' tolerances.
    iod = pytest.importorskip("poliastro.iod")
    from astropy import units as u
    grid = varnoke.porkchop("Earth", "Mars", ("2026-09-01", "2027-01-01"),
                            ("2027-03-01", "2028-03-01"), count=9, threads=2)
    compared = 0
    for i in range(9):
        for j in range(9):
            r1, v1 = grid.departure_position[i], grid.departure_velocity[i]
            r2, v2 = grid.arrival_position[j], grid.arrival_velocity[j]
            seconds = grid.flight_days[i, j] * 86400.0
            assert seconds > 0 and not grid.retrograde[i, j]
            # Prograde: angular momentum towards ecliptic north.
            arc1, arc2 = (v.to_value(u.km / u.s) for v in iod.lambert(
                SUN_MU * u.km**3 / u.s**2, r1 * u.km, r2 * u.km, seconds * u.s, 0, True, True, 35,
                1e-10))
            np.testing.assert_allclose(grid.departure_excess[i, j], arc1 - v1,
                                       rtol=0, atol=1e-6 * np.linalg.norm(arc1))
            np.testing.assert_allclose(grid.arrival_excess[i, j], arc2 - v2,
                                       rtol=0, atol=1e-6 * np.linalg.norm(arc2))
            dv = np.linalg.norm(arc1 - v1)
            assert grid.c3[i, j] == pytest.approx(dv * dv, rel=1e-6)
            compared += 1
    assert compared == 81


def test_cells_without_a_transfer_hold_nan():
    # Departures 10, 15, 20 and arrivals 5, 10, 15: one cell has its
    # arrival after its departure.
    grid = varnoke.porkchop("Earth", "Mars", (10, 20), (5, 15), step=5.0, threads=1)
    assert grid.c3.shape == (3, 3)
    assert np.isfinite(grid.c3[0, 2])
    without = np.ones((3, 3), dtype=bool)
    without[0, 2] = False
    for name in ("c3", "departure_vinf", "arrival_vinf", "total_vinf", "transfer_angle"):
        assert np.all(np.isnan(getattr(grid, name)[without])), name
    np.testing.assert_array_equal(grid.flight_days[:, 0], [-5.0, -10.0, -15.0])


@pytest.mark.parametrize("arguments, message", [
    (dict(depart=("2026-13-01", "2027-01-01")), "is no epoch"),
    (dict(depart=(20, 10)), "ends before it starts"),
    (dict(step=0.0), "positive number of days"),
    (dict(step=1.0, count=5), "not both"),
    (dict(count=1), "at least 2"),
    (dict(step=1e-9), "more than 1000000 epochs"),
    (dict(departure="Vulcan"), "unknown body"),
    (dict(motion="sideways"), "prograde"),
])
def test_malformed_spans_and_steps_are_refused(arguments, message):
    given = dict(departure="Earth", arrival="Mars", depart=(0, 10), arrive=(100, 300), count=3)
    given.update(arguments)
    if "step" in arguments and "count" not in arguments:
        del given["count"]
    with pytest.raises(ValueError, match=message):
        varnoke.porkchop(**given)


def test_the_chart_helper_marks_the_least_c3():
    grid = varnoke.porkchop("Earth", "Mars", ("2026-10-01", "2026-12-01"),
                            ("2027-07-01", "2027-11-01"), count=30, threads=2)
    ax = varnoke.plot_porkchop(grid, c3_levels=[10, 12, 15])
    i, j, c3 = grid.minimum("c3")
    labels = [line.get_label() for line in ax.get_lines()]
    assert f"least C3 {c3:.2f} km²/s²" in labels
    assert math.isclose(c3, grid.departure_vinf[i, j] ** 2, rel_tol=1e-12)


def test_windows_give_the_command_s_results():
    program = os.environ.get("VARNOKE_EVAL")
    if not program:
        pytest.skip("no varnoke program (VARNOKE_EVAL)")
    path = PROBLEMS / "earth_mars_rendezvous.toml"
    scan = varnoke.windows(varnoke.load_problem(path), "2030-01-01", 10998.0, width=20,
                           max_evals=2000, seed=4, threads=2)
    np.testing.assert_array_equal(scan.first, [10958.0, 10978.0])
    np.testing.assert_array_equal(scan.last, [10978.0, 10998.0])
    lines = subprocess.run([program, "windows", "--problem", str(path), "--from", "2030-01-01",
                            "--to", "10998", "--width", "20", "--max-evals", "2000", "--seed",
                            "4", "--threads", "1"], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    for k, line in enumerate(lines):
        numbers = [float(word) for word in line.split()]
        assert numbers[2] == scan.objective[k]
        np.testing.assert_array_equal(numbers[3:], scan.x[k])
    with pytest.raises(ValueError, match="positive number of days"):
        varnoke.windows(varnoke.load_problem(path), 0, 10, width=0)
