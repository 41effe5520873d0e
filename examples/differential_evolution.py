#!/usr/bin/env python3
"""scipy's differential evolution on the varnoke mission, vectorized: each
generation's candidates go to varnoke in one call and are evaluated on all
CPUs (most of the time goes to scipy's own work per generation). Prints
the best vector as a line that `varnoke eval` reads, and its objective.

    /usr/bin/python3 examples/differential_evolution.py [--generations N] [--seed S]

(with varnoke installed, or PYTHONPATH=build/python after scripts/build).

What to expect: the problem has very many local minima, and a general
method needs many evaluations. The default 1000 generations (440,000
evaluations, half a minute) ended at 4.26 km/s for seed 1 and 1.39 km/s
for seed 2; 200 generations at about 16 km/s. varnoke.optimize, made for
this problem, reaches 1.35 km/s in about 15 million evaluations."""

import argparse
import time

import numpy as np
from scipy.optimize import Bounds, differential_evolution

import varnoke


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--generations", type=int, default=1000)
    parser.add_argument("--population", type=int, default=20, help="candidates per variable")
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()

    lower, upper = varnoke.bounds()
    start = time.perf_counter()
    result = differential_evolution(
        varnoke.column_objectives, Bounds(lower, upper), vectorized=True, updating="deferred",
        maxiter=arguments.generations, popsize=arguments.population, seed=arguments.seed,
        tol=0, polish=True)
    seconds = time.perf_counter() - start

    candidates = arguments.population * varnoke.vector_size
    print(f"best {result.fun:.6f} km/s after {result.nit} generations of {candidates} candidates"
          f" and a local polish, {seconds:.1f} s")
    print(" ".join(repr(float(v)) for v in result.x))
    assert result.fun == varnoke.objective(result.x)

    print("(a general method on a problem of very many local minima: 1000 generations ended at"
          " 1.4 to 4.3 km/s in our runs, varnoke.optimize reaches 1.35 km/s)")

    report = varnoke.report(result.x)
    for event in report["events"]:
        what = f"{event['event']} {event['body']}".strip()
        print(f"  {event['epoch_calendar']}  {what:<22} dv {event['dv_km_s']:.4f} km/s")


if __name__ == "__main__":
    main()
