"""Concurrent calls from Python threads, and Ctrl-C during a long batch."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import numpy as np
import pytest

import varnoke
from conftest import bits, box_draws


@pytest.mark.threads
def test_concurrent_calls_from_python_threads_give_the_serial_results(mixed_vectors):
    expected = np.array([varnoke.objective(x) for x in mixed_vectors])
    failures = []
    start = threading.Barrier(8)

    def work(k):
        start.wait()
        for _ in range(3):
            if k % 2 == 0:
                got = np.array([varnoke.objective(x) for x in mixed_vectors])
            else:
                got = varnoke.objectives(mixed_vectors, threads=1 + k % 3)
            if not np.array_equal(bits(got), bits(expected)):
                failures.append(k)

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []


# A child that starts a long call, about 10 s of evaluations on one thread
# at least, and reports when KeyboardInterrupt arrives, how many threads it
# has afterwards and whether it can evaluate again. The batch's vectors do
# not lie one after the other, so they are copied chunk by chunk.
CHILD = textwrap.dedent("""
    import os, sys, time
    import numpy as np
    import varnoke
    lower, upper = varnoke.bounds()
    X = np.broadcast_to((lower + upper) / 2, (1_000_000 * {threads}, 22))
    tasks = len(os.listdir("/proc/self/task"))
    print("ready", flush=True)
    try:
        {call}
        print("finished", flush=True)
    except KeyboardInterrupt as interrupt:
        at = time.monotonic()
        kept = getattr(interrupt, "result", None)
        best = "none" if kept is None else ",".join(map(str, (
            kept.stopped, kept.nfev > 0, kept.fun == varnoke.objective(kept.x))))
        print("interrupted", at, best, flush=True)
    print("tasks", tasks, len(os.listdir("/proc/self/task")), flush=True)
    print("again", varnoke.objective(X[0]) == varnoke.objectives(X[:3])[2], flush=True)
""")

# Each call, and what the interrupt carries: the optimiser's best so far,
# re-evaluated.
calls = {
    "objectives": ("varnoke.objectives(X, threads={threads})", "none"),
    "optimize": ("varnoke.optimize(max_evals=10**12, threads={threads})",
                 "interrupted,True,True"),
}


@pytest.mark.parametrize("call, kept", calls.values(), ids=calls.keys())
@pytest.mark.parametrize("threads", [1, pytest.param(2, marks=pytest.mark.threads)])
def test_ctrl_c_interrupts_a_long_call_within_a_second(call, kept, threads):
    code = CHILD.format(threads=threads, call=call.format(threads=threads))
    child = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "ready"
        time.sleep(0.5)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        output = child.communicate(timeout=30)[0].split("\n")
    finally:
        child.kill()
    word, at, best = output[0].split()
    assert word == "interrupted" and best == kept
    assert float(at) - sent < 1.0
    _, before, after = output[1].split()
    assert before == after  # the evaluation's threads have ended
    assert output[2] == "again True"


# A child on two CPUs that counts its threads (/proc/self/task) while
# batches run: the calling thread is the first worker, so a batch on N
# workers shows N - 1 threads more than before it.
WORKERS_CHILD = textwrap.dedent("""
    import os, threading, time
    import numpy as np
    os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:2])
    import varnoke
    lower, upper = varnoke.bounds()
    X = np.random.default_rng(3).uniform(lower, upper, size=(20_000, 22))
    most = 0
    done = threading.Event()
    def count():
        global most
        while not done.is_set():
            most = max(most, len(os.listdir("/proc/self/task")))
            time.sleep(0.0005)
    sampler = threading.Thread(target=count)
    sampler.start()
    time.sleep(0.05)
    before = most
    for threads in ({threads}):
        most = before
        varnoke.{call}
        time.sleep(0.01)
        print(most - before + 1, flush=True)
    done.set()
    sampler.join()
""")


@pytest.mark.threads
@pytest.mark.skipif(len(os.sched_getaffinity(0)) < 2, reason="needs two CPUs")
@pytest.mark.parametrize(
    "call, threads, expected",
    [
        ("objectives(X)", "None,", [2]),
        ("objectives(X, threads=threads)", "1, 3", [1, 3]),
        ("Problem().batch_fitness(X.ravel())", "None,", [2]),
    ],
)
def test_workers_default_to_the_cpus_the_process_may_use(call, threads, expected):
    child = subprocess.run(
        [sys.executable, "-c", WORKERS_CHILD.format(call=call, threads=threads)],
        capture_output=True, text=True, timeout=120, check=True,
    )
    assert [int(line) for line in child.stdout.split()] == expected
