"""report(x): the document of varnoke report --format json, as a dict."""

import json
import math
import re
import subprocess

import numpy as np
import pytest

import varnoke
from conftest import bits


@pytest.fixture(scope="module")
def finite_rows(reference_rows):
    # Vectors of the box and beyond it whose trajectories have a report.
    return [row for row in reference_rows if math.isfinite(row.objective)][::4]


def test_report_is_the_document_of_varnoke_report(finite_rows, varnoke_eval):
    text = "".join(row.text + "\n" for row in finite_rows)
    run = subprocess.run([varnoke_eval, "report", "--format", "json"], input=text,
                         capture_output=True, text=True, check=True)
    documents = [json.loads(line) for line in run.stdout.splitlines()]
    assert len(documents) == len(finite_rows)
    for row, document in zip(finite_rows, documents):
        del document["source"], document["line"]
        assert varnoke.report(row.x) == document, row.line


def test_the_velocity_changes_add_up_to_the_objective(finite_rows):
    for row in finite_rows:
        document = varnoke.report(row.x)
        total = 0.0
        for dv in document["dv_km_s"][1:]:
            total += dv
        assert bits(total) == bits(varnoke.objective(row.x)) == bits(document["objective"])
        assert document["decision_vector"] == row.x.tolist()


def test_a_trajectory_without_a_finite_objective_has_no_report(reference_rows):
    x = reference_rows[0].x.copy()
    x[9] = 1.0  # the first manoeuvre at the very end of its leg: no arc time
    with pytest.raises(ValueError, match=re.escape(
            "report(x): the objective is nan (a leg without a transfer arc, or a degenerate "
            "trajectory): no report")):
        varnoke.report(x)
    with pytest.raises(ValueError, match=re.escape("report(x): expected one decision vector")):
        varnoke.report(np.ones(21))
