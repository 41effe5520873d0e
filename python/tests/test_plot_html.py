"""plot_html(x, file): the 3-D view's page, as varnoke plot -o FILE.html writes it."""

import json
import re
from pathlib import Path

import numpy as np
import pytest

import varnoke

SAMPLE = Path(__file__).resolve().parents[2] / "docs/sample_vector.txt"
AU_KM = 149597870.66  # km per au, as the model has it
DATA = '<script type="application/json" id="trajectory-data">'


@pytest.fixture(scope="module")
def sample():
    return np.loadtxt(SAMPLE)


def data_of(page):
    start = page.index(DATA) + len(DATA)
    return json.loads(page[start:page.index("</script>", start)])


def test_the_page_carries_every_event_of_the_report(sample):
    page = varnoke.plot_html(sample)
    assert page.startswith("<!DOCTYPE html>")
    data = data_of(page)
    assert "objective 1.36832 km/s" in data["title"]
    events = varnoke.report(sample)["events"]
    # The launch, the flybys and the arrival in flight order, then the
    # manoeuvres; every one at the report's position (the page rounds to
    # 1e-6 au).
    encounters = [e for e in events if e["event"] != "manoeuvre"]
    manoeuvres = [e for e in events if e["event"] == "manoeuvre"]
    markers = data["markers"]
    assert len(markers) == len(events) == 11
    for marker, event in zip(markers, encounters + manoeuvres):
        assert marker["manoeuvre"] == (event["event"] == "manoeuvre")
        assert marker["epoch"] == event["epoch_mjd2000"]
        assert np.allclose(marker["position"], np.array(event["position_km"]) / AU_KM,
                           rtol=0, atol=5.1e-7)
    assert [o["name"] for o in data["orbits"]] == ["Earth", "Mars", "custom body"]
    assert len(data["pieces"]) == 10


def test_it_writes_the_same_page_to_a_file(sample, tmp_path):
    assert varnoke.plot_html(sample, tmp_path / "view.html") is None
    assert (tmp_path / "view.html").read_text(encoding="utf-8") == varnoke.plot_html(sample)


def test_what_cannot_be_drawn_is_rejected_and_nothing_written(sample, tmp_path):
    x = sample.copy()
    x[9] = 1.0  # no time for the first transfer arc
    with pytest.raises(ValueError, match=re.escape(
            "plot_html(x): the objective is nan (a leg without a transfer arc, or a degenerate "
            "trajectory): nothing drawn")):
        varnoke.plot_html(x, tmp_path / "view.html")
    assert not (tmp_path / "view.html").exists()
    with pytest.raises(ValueError):
        varnoke.plot_html(sample[:21])


# The best vector of the time-to-25-AU example (docs/problems.md): Jupiter
# flown by on 2037-12-21, 25 AU reached on 2043-03-18.
TO_25_AU = [12745.707010939908, 5.677667346078538, 0.4091690262398269, 0.3808344570558778,
            146.06765959421062, 533.7829411462906, 443.9343088813642, 0.01, 0.24789848956265226,
            0.010000000052988128, 1.0735663509166928, 1.0500000000000314, -1.2049213622300239,
            -1.7436970442483932, 3.60726808831783, -1.5663921393867608]


def test_a_problem_s_page_flies_on_from_the_final_flyby_to_the_distance(tmp_path):
    problem = varnoke.load_problem(Path(__file__).resolve().parents[2]
                                   / "problems/time_to_25_au.toml")
    page = problem.plot_html(TO_25_AU)
    data = data_of(page)
    distance = problem.report(TO_25_AU)["time_to_distance"]
    # Three legs of a coast and an arc each, then the coast beyond the
    # final flyby: from Jupiter's marker to 25 AU at the report's epoch.
    assert len(data["pieces"]) == 7
    beyond = data["pieces"][-1]
    assert beyond["coast"] and beyond["end"] == pytest.approx(distance["epoch_mjd2000"])
    assert np.linalg.norm(beyond["points"][-3:]) == pytest.approx(25.0, abs=2e-6)
    labels = [m["label"] for m in data["markers"]]
    assert "Jupiter final flyby 2037-12-21" in labels
    assert "25 AU reached 2043-03-18" in labels
    assert not any("arrival" in label for label in labels)
    flyby = data["markers"][labels.index("Jupiter final flyby 2037-12-21")]
    assert beyond["start"] == flyby["epoch"]
    assert np.allclose(beyond["points"][:3], flyby["position"], rtol=0, atol=1e-6)
    assert problem.plot_html(TO_25_AU, tmp_path / "view.html") is None
    assert (tmp_path / "view.html").read_text(encoding="utf-8") == page
