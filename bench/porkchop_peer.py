"""A 500 x 500 porkchop of Earth to Mars: varnoke porkchop (CSV written)
against poliastro 0.17's porkchop targetting (Debian python3-poliastro: its
ERFA-based ephemeris and its Lambert solver with astropy units) on the
same grid. poliastro runs a subset of cells, from which its whole grid is
extrapolated; its Lambert solver alone (no ephemeris) is timed on the same
states too.

    PYTHONPATH=build/python /usr/bin/python3 bench/porkchop_peer.py build/bin/varnoke \
        [THREADS] [SUBSET]
"""

import os
import subprocess
import sys
import tempfile
import time

import numpy as np

varnoke_program = sys.argv[1]
threads = int(sys.argv[2]) if len(sys.argv) > 2 else 15
subset = int(sys.argv[3]) if len(sys.argv) > 3 else 20
depart = ("2026-09-01", "2027-01-01")
arrive = ("2027-03-01", "2028-03-01")
n = 500

print(f"load average before: {os.getloadavg()}")
with tempfile.TemporaryDirectory() as folder:
    csv = os.path.join(folder, "porkchop.csv")
    times = []
    for _ in range(5):
        start = time.perf_counter()
        with open(csv, "wb") as out:
            subprocess.run([varnoke_program, "porkchop", "Earth", "Mars", "--depart", *depart,
                            "--arrive", *arrive, "--count", str(n), "--threads", str(threads),
                            "--format", "csv"], stdout=out, check=True)
        times.append(time.perf_counter() - start)
    lines = sum(1 for _ in open(csv))
print(f"varnoke porkchop {n} x {n}, {threads} threads, CSV of {lines} lines: "
      f"best {min(times):.3f} s, median {sorted(times)[2]:.3f} s "
      f"({min(times) / n / n * 1e6:.2f} us a cell, whole process)")

from astropy import units as u
from astropy.time import Time
from poliastro.bodies import Earth, Mars
from poliastro.iod import lambert
from poliastro.plotting.porkchop import targetting_vec

launch = Time(depart[0], scale="tdb") + np.linspace(0, 122, n)[:subset] * u.day
arrival = Time(arrive[0], scale="tdb") + np.linspace(0, 365, n)[:subset] * u.day
targetting_vec(Earth, Mars, launch[np.newaxis, :2], arrival[:2, np.newaxis])  # first-call set-up
start = time.perf_counter()
targetting_vec(Earth, Mars, launch[np.newaxis, :], arrival[:, np.newaxis])
seconds = time.perf_counter() - start
per_cell = seconds / subset / subset
print(f"poliastro 0.17 porkchop targetting, {subset} x {subset} cells: {seconds:.2f} s, "
      f"{per_cell * 1e6:.0f} us a cell, {per_cell * n * n:.0f} s for {n} x {n} (extrapolated)")

import varnoke

grid = varnoke.porkchop("Earth", "Mars", depart, arrive, count=n, threads=threads)
k = 1.32712428e11 * u.km**3 / u.s**2
r1 = grid.departure_position * u.km
r2 = grid.arrival_position * u.km
lambert(k, r1[0], r2[0], 200 * 86400.0 * u.s)  # compiled by numba on the first call
cells = 0
start = time.perf_counter()
for i in range(0, n, 5):
    for j in range(0, n, 5):
        tof = grid.flight_days[i, j] * 86400.0
        if tof > 0:
            lambert(k, r1[i], r2[j], tof * u.s)
            cells += 1
per_cell = (time.perf_counter() - start) / cells
print(f"poliastro's Lambert solver alone (numba, astropy units), one thread, {cells} cells: "
      f"{per_cell * 1e6:.2f} us "
      f"a cell, {per_cell * n * n:.2f} s for {n} x {n}")
print(f"load average after: {os.getloadavg()}")
