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
