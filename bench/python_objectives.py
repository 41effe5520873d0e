#!/usr/bin/env python3
"""Times varnoke.objectives against varnoke eval on the same vectors and
threads, and the per-call overhead of varnoke.objective.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_objectives.py \\
        [--program build/bin/varnoke] [--count 1000000] [--threads N] [--repeat 3]

The vectors are drawn uniformly from the standard box (fixed seed) and
written as text for varnoke eval, 17 significant digits, so both evaluate
the same doubles. Each figure is the fastest of --repeat runs: eval's is
the whole command (reading, parsing and writing overlap the evaluation),
objectives' the call alone. The overhead of objective is its time per
call less the time per vector of objectives on one thread for the same
vector, for an array and for a list, each the fastest of --rounds rounds
of --calls calls."""

import argparse
import os
import subprocess
import tempfile
import time

import numpy as np

import varnoke


def fastest(repeat, run):
    best = float("inf")
    for _ in range(repeat):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default="build/bin/varnoke")
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--threads", type=int, default=os.cpu_count())
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--calls", type=int, default=20_000, help="per round of the overhead")
    parser.add_argument("--rounds", type=int, default=15, help="rounds of the overhead")
    arguments = parser.parse_args()

    lower, upper = varnoke.bounds()
    X = np.random.default_rng(2026).uniform(lower, upper, size=(arguments.count, 22))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "vectors.txt")
        np.savetxt(path, X, fmt="%.17g")
        X = np.loadtxt(path)  # the doubles that eval reads
        with open(path) as vectors:
            def run_eval():
                vectors.seek(0)
                subprocess.run([arguments.program, "eval", "--threads", str(arguments.threads)],
                               stdin=vectors, stdout=subprocess.DEVNULL, check=True)
            eval_seconds = fastest(arguments.repeat, run_eval)
    python_seconds = fastest(arguments.repeat,
                             lambda: varnoke.objectives(X, threads=arguments.threads))
    print(f"{arguments.count} vectors on {arguments.threads} threads: varnoke eval "
          f"{eval_seconds:.3f} s, objectives {python_seconds:.3f} s, "
          f"ratio {python_seconds / eval_seconds:.3f}")

    x = X[0]
    listed = x.tolist()
    calls = arguments.calls
    same = np.tile(x, (calls, 1))
    evaluation = fastest(arguments.rounds, lambda: varnoke.objectives(same, threads=1)) / calls
    for name, argument in (("an array", x), ("a list", listed)):
        def loop():
            for _ in range(calls):
                varnoke.objective(argument)
        per_call = fastest(arguments.rounds, loop) / calls
        print(f"objective of {name}: {per_call * 1e6:.2f} us per call, evaluation "
              f"{evaluation * 1e6:.2f} us, overhead {(per_call - evaluation) * 1e6:.2f} us")


if __name__ == "__main__":
    main()
