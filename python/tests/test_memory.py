"""No memory growth over 100,000 calls, rejected ones included."""

import numpy as np
import pytest

import varnoke
from conftest import box_draws

x = box_draws(1, seed=8)[0]
few = box_draws(2, seed=9)
listed = x.tolist()
integers = np.rint(few).astype(np.int64).ravel()
problem = varnoke.Problem(threads=1)


def resident_bytes() -> int:
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * 4096


def rejected():
    try:
        varnoke.objectives(x)
    except ValueError:
        pass


calls = {
    "objective of an array": lambda: varnoke.objective(x),
    "objective of a list": lambda: varnoke.objective(listed),
    "fitness": lambda: problem.fitness(x),
    "objectives of two vectors": lambda: varnoke.objectives(few, threads=1),
    "integer batch": lambda: problem.batch_fitness(integers),
    "rejected call": rejected,
}


@pytest.mark.parametrize("call", calls.values(), ids=calls.keys())
def test_100000_calls_leave_the_memory_as_it_was(call):
    for _ in range(5_000):
        call()
    before = resident_bytes()
    for _ in range(100_000):
        call()
    # A leak of even one small array per call would be tens of MiB.
    assert resident_bytes() - before < 1 << 20
