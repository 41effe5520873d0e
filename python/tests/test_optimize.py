"""optimize(...): varnoke optimize's optimiser and results, from Python."""

import re
import subprocess

import numpy as np
import pytest

import varnoke
from conftest import bits


@pytest.mark.threads
def test_optimize_finds_what_varnoke_optimize_finds(varnoke_eval):
    run = subprocess.run([varnoke_eval, "optimize", "--seed", "3", "--max-evals", "20000",
                          "--threads", "3"], capture_output=True, text=True, check=True)
    vector, comment = run.stdout.splitlines()[:2]
    printed = float(re.search(r"# objective (\S+) km/s", comment).group(1))
    result = varnoke.optimize(seed=3, max_evals=20000, threads=1)
    assert np.array_equal(bits(result.x), bits(np.array(vector.split(), dtype=float)))
    assert bits(result.objective) == bits(printed)
    assert (result.evaluations, result.stopped, result.seed) == (20000, "budget", 3)


def test_the_result_is_the_re_evaluated_best_inside_the_box():
    result = varnoke.optimize(seed=5, max_evals=3001, threads=2)
    lower, upper = varnoke.bounds()
    assert result.x.shape == (22,) and np.all((lower <= result.x) & (result.x <= upper))
    assert bits(result.objective) == bits(varnoke.objective(result.x))
    assert result.evaluations == 3001 and result.seconds > 0


def test_each_stop_condition_ends_the_run():
    assert varnoke.optimize(target=1e6, threads=2).stopped == "target"
    timed = varnoke.optimize(time_limit=0.2, max_evals=10**12, threads=2)
    assert timed.stopped == "time" and timed.seconds < 5


def test_the_callback_sees_every_improvement_and_can_stop_the_run():
    seen = []
    result = varnoke.optimize(seed=2, max_evals=30000, threads=2, callback=seen.append)
    assert len(seen) > 1 and all(r.stopped == "running" for r in seen)
    values = [r.objective for r in seen]
    assert values == sorted(values, reverse=True) and len(set(values)) == len(values)
    assert [r.evaluations for r in seen] == sorted(r.evaluations for r in seen)
    assert bits(seen[-1].objective) == bits(result.objective)
    assert np.array_equal(seen[-1].x, result.x)

    stopped = varnoke.optimize(seed=2, max_evals=10**9, threads=2, callback=lambda r: True)
    assert stopped.stopped == "callback" and stopped.evaluations < 10**9


# scipy.optimize's result fields, for each way a run ends: success is an
# end by a limit the caller set, with a finite best.
@pytest.mark.parametrize("arguments, success, message", [
    ({"max_evals": 5000}, True, "evaluation budget used: 5000 evaluations"),
    ({"target": 1e6}, True, "target objective reached"),
    ({"time_limit": 0.1, "max_evals": 10**12}, True, "time limit reached after"),
    ({"max_evals": 10**9, "callback": lambda r: True}, False, "the callback asked to stop"),
])
def test_the_result_has_scipy_s_fields(arguments, success, message):
    result = varnoke.optimize(seed=4, threads=2, **arguments)
    assert bits(result.fun) == bits(result.objective) == bits(varnoke.objective(result.x))
    assert result.nfev == result.evaluations
    assert result.success is success and result.message.startswith(message)
    # Every step evaluates at least one point, and no step more than the
    # optimiser's batch of some hundreds.
    assert 1 <= result.nit <= result.nfev <= 1000 * result.nit


def test_the_callback_s_results_count_the_steps_so_far():
    seen = []
    result = varnoke.optimize(seed=2, max_evals=30000, threads=2, callback=seen.append)
    steps = [r.nit for r in seen]
    assert steps == sorted(steps) and 1 <= steps[0] and steps[-1] <= result.nit


def test_an_exception_in_the_callback_passes_through():
    def fail(result):
        raise LookupError("from the callback")
    with pytest.raises(LookupError, match="from the callback"):
        varnoke.optimize(max_evals=10**9, threads=2, callback=fail)


BAD = "optimize(...): "


@pytest.mark.parametrize("arguments, exception, message", [
    ({"seed": -1}, ValueError, "seed must be a whole number of 0 or more, not -1"),
    ({"seed": 1.5}, ValueError, "seed must be a whole number of 0 or more, not 1.5"),
    ({"seed": "1"}, TypeError, "seed must be a whole number of 0 or more, not str"),
    ({"max_evals": 1e20}, ValueError, "max_evals must be a whole number of 1 or more, not 1e+20"),
    ({"max_evals": float("nan")}, ValueError, "max_evals must be a whole number of 1 or more, not nan"),
    ({"max_evals": 0}, ValueError, "max_evals must be a whole number of 1 or more, not 0"),
    ({"target": float("nan")}, ValueError, "target must be a finite number or None, not nan"),
    ({"target": "1.35"}, TypeError, "target must be a finite number or None, not str"),
    ({"time_limit": 0}, ValueError, "time_limit must be a number of seconds above 0 or None, not 0"),
    ({"threads": 0}, ValueError, "threads must be a whole number from 1 to 65536"),
    ({"callback": 5}, TypeError, "callback must be callable or None"),
])
def test_arguments_out_of_their_range_are_rejected(arguments, exception, message):
    with pytest.raises(exception, match="^" + re.escape(BAD + message)):
        varnoke.optimize(**arguments)


def test_the_result_is_a_dict_as_scipys_is():
    result = varnoke.optimize(seed=4, max_evals=2000, threads=2)
    assert isinstance(result, dict) and result["fun"] == result.fun == result["objective"]
    assert {"x", "fun", "nfev", "nit", "success", "status", "message"} <= set(result.keys())
    assert (result.status, result.success) == (1, True)
    assert "fun" in dir(result) and "nfev:" in repr(result)
    with pytest.raises(AttributeError):
        result.jac


# A float of a whole value counts as the whole number, as on the command
# line (--max-evals 1e6); one with a fraction does not (the table below).
def test_whole_floats_are_taken_for_counts():
    result = varnoke.optimize(seed=2.0, max_evals=3e3, threads=2.0)
    assert (result.seed, result.nfev) == (2, 3000)
