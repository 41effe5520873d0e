"""A batch that is not float64 is converted as it is evaluated, a chunk at a
time, as strided float64 is gathered: its peak memory is that of the
float64 path, not that of a float64 copy of the whole batch."""

import os
import subprocess
import sys

import numpy as np

# Run in a fresh interpreter: the peak resident size is reset just before
# the call (/proc/self/clear_refs) and read just after it; every large
# block is its own mapping, so that memory freed before cannot hide it.
MEASURE = """
import sys
import numpy as np
import varnoke

def peak_kib():
    with open("/proc/self/status") as status:
        return int(next(l for l in status if l.startswith("VmHWM:")).split()[1])

kind, m = sys.argv[1], int(sys.argv[2])
rng = np.random.default_rng(1)
if kind == "float64, strided":
    X = rng.random((22, m)).T  # rows of 22 entries, 8 m bytes apart
else:
    lower, upper = (np.asarray(b, dtype=kind) for b in varnoke.bounds())
    X = rng.random((m, 22), dtype=kind)
    X *= upper - lower
    X += lower
with open("/proc/self/clear_refs", "w") as clear:
    clear.write("5")
before = peak_kib()
varnoke.objectives(X, threads=2)
print(peak_kib() - before)
"""

VECTORS = 100_000


def peak_growth_kib(kind: str) -> int:
    environment = dict(os.environ, MALLOC_MMAP_THRESHOLD_="65536")
    run = subprocess.run([sys.executable, "-c", MEASURE, kind, str(VECTORS)], env=environment,
                         capture_output=True, text=True, timeout=120, check=True)
    return int(run.stdout.split()[-1])


def test_a_float32_batch_peaks_as_the_float64_one_does():
    float64 = peak_growth_kib("float64, strided")
    float32 = peak_growth_kib("float32")
    copy_kib = VECTORS * 22 * np.dtype(np.float64).itemsize // 1024  # 17,187 KiB
    # Both hold the objectives (781 KiB) and the chunks being evaluated;
    # a whole float64 copy would be 17 MiB more.
    assert float32 < float64 + 1024, (float32, float64)
    assert float32 < copy_kib // 4, (float32, copy_kib)
