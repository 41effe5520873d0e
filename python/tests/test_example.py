"""The Python example runs and prints a vector whose objective it states."""

import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import varnoke

EXAMPLE = Path(__file__).resolve().parents[2] / "examples/differential_evolution.py"


@pytest.mark.threads
def test_the_differential_evolution_example_prints_its_best_vector():
    run = subprocess.run([sys.executable, str(EXAMPLE), "--generations", "5"],
                         capture_output=True, text=True, check=True)
    summary, vector = run.stdout.splitlines()[:2]
    stated = float(summary.split()[1])
    x = np.array(vector.split(), dtype=float)
    assert x.shape == (22,)
    assert varnoke.objective(x) == pytest.approx(stated, abs=5e-7)
