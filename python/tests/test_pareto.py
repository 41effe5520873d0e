"""pareto(...) and the two-objective problems: varnoke pareto's front, from Python."""

import csv
import io
import os
import subprocess

import numpy as np
import pytest

import varnoke
from conftest import bits

PROBLEMS = os.path.join(os.path.dirname(__file__), "..", "..", "problems")


@pytest.mark.threads
def test_pareto_finds_what_varnoke_pareto_prints(varnoke_eval):
    run = subprocess.run([varnoke_eval, "pareto", "--seed", "4", "--max-evals", "20000",
                          "--threads", "3", "--format", "csv"],
                         capture_output=True, text=True, check=True)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    assert rows[0] == ["objective", "second"] + [f"x{i}" for i in range(22)]
    printed = np.array(rows[1:], dtype=float)
    front = varnoke.pareto(seed=4, max_evals=20000, threads=1)
    assert np.array_equal(bits(front.objective), bits(printed[:, 0]))
    assert np.array_equal(bits(front.second), bits(printed[:, 1]))
    assert np.array_equal(bits(front.x), bits(printed[:, 2:]))
    assert (front.evaluations, front.stopped, front.seed) == (20000, "budget", 4)


def test_the_front_is_sorted_non_dominated_and_re_evaluates():
    front = varnoke.pareto(seed=2, max_evals=20000, threads=2)
    assert front.x.shape == (len(front.objective), 22) and len(front.objective) > 1
    assert np.all(np.diff(front.second) > 0) and np.all(np.diff(front.objective) < 0)
    assert np.array_equal(bits(front.objective), bits(varnoke.objectives(front.x, threads=2)))
    problem = varnoke.Problem(second="flight-time")
    assert np.array_equal(bits(problem.batch_fitness(front.x.ravel())[1::2]), bits(front.second))


def test_a_problem_file_gives_its_own_front_against_each_second_objective():
    problem = varnoke.load_problem(os.path.join(PROBLEMS, "earth_mars_rendezvous.toml"),
                                   threads=2)
    lower, upper = problem.bounds()
    for second, column in [("launch-speed", 1), ("flight-time", 4)]:
        front = problem.pareto(second=second, max_evals=10000, points=5)
        assert 1 <= len(front.objective) <= 5 and front.second_name == second
        # One leg: the flight time is the leg's duration itself.
        assert np.array_equal(bits(front.second), bits(front.x[:, column]))
        assert np.all((lower <= front.x) & (front.x <= upper))


def test_problems_have_one_or_two_objectives_in_the_frameworks_form():
    x = (varnoke.bounds()[0] + varnoke.bounds()[1]) / 2
    legs = x[4] + x[5] + x[6] + x[7] + x[8]  # in the order the library adds them
    assert varnoke.Problem().get_nobj() == 1
    two = varnoke.Problem(threads=2, second="flight-time")
    assert two.get_nobj() == 2
    assert two.fitness(x) == [varnoke.objective(x), legs]
    both = two.batch_fitness(np.concatenate([x, x]))
    assert both.shape == (4,) and list(both) == two.fitness(x) * 2
    trajectory = varnoke.load_problem(os.path.join(PROBLEMS, "mission.toml"), second="arrival-date")
    assert trajectory.get_nobj() == 2
    assert trajectory.fitness(x) == [varnoke.objective(x), x[0] + legs]


def test_hypervolume_is_the_area_dominated_up_to_the_reference():
    # By hand: (3, 1) and (1, 3) against (4, 4) dominate 3 + 3 - 1 = 5.
    assert varnoke.hypervolume([3, 1], [1, 3], (4, 4)) == 5.0
    assert varnoke.hypervolume([], [], (4, 4)) == 0.0


@pytest.mark.parametrize("arguments, message", [
    ({"second": "days"}, "second must be"),
    ({"max_evals": 0}, "max_evals"),
    ({"points": 1}, "points"),
    ({"time_limit": -1}, "time_limit"),
    ({"threads": 0}, "threads"),
])
def test_arguments_out_of_range_are_refused(arguments, message):
    with pytest.raises(ValueError, match=message):
        varnoke.pareto(**{"max_evals": 100, **arguments})
