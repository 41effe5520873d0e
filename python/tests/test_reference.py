"""The objective against the independent reference values and against
varnoke eval, bit for bit."""

import math
import subprocess

import numpy as np
import pytest

import varnoke
from conftest import bits


def test_objective_matches_the_independent_reference(reference_rows):
    for row in reference_rows:
        f = varnoke.objective(row.x)
        if math.isnan(row.objective):
            assert math.isnan(f), row.line
        elif row.repaired:
            assert f == pytest.approx(row.objective, rel=1e-9), row.line
        else:
            assert bits(f) == bits(row.objective), (row.line, f, row.objective)


def test_objective_is_what_varnoke_eval_prints(reference_rows, varnoke_eval):
    text = "".join(row.text + "\n" for row in reference_rows)
    run = subprocess.run([varnoke_eval, "eval"], input=text, capture_output=True, text=True,
                         check=True)
    printed = [float(line) for line in run.stdout.splitlines()]
    assert len(printed) == len(reference_rows)
    for row, expected in zip(reference_rows, printed):
        f = varnoke.objective(row.x)
        if math.isnan(expected):
            assert math.isnan(f), row.line
        else:
            assert bits(f) == bits(expected), (row.line, f, expected)


def test_special_values_are_evaluated_not_rejected():
    lower, upper = varnoke.bounds()
    x = (lower + upper) / 2
    for value in (math.nan, math.inf, -math.inf):
        y = x.copy()
        y[0] = value
        assert math.isnan(varnoke.objective(y))
        assert np.isnan(varnoke.objectives(np.array([y]))[0])
