"""plot(x, ax, view): varnoke plot's picture on matplotlib axes, headless."""

import re
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pytest  # noqa: E402

import varnoke  # noqa: E402

SAMPLE = Path(__file__).resolve().parents[2] / "docs/sample_vector.txt"
AU_KM = 149597870.66  # km per au, as the model has it
ONE_KM = 1.0 / AU_KM


@pytest.fixture(scope="module")
def sample():
    return np.loadtxt(SAMPLE)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def pieces_of_the_path(ax, colour):
    return [line for line in ax.get_lines()
            if matplotlib.colors.same_color(line.get_color(), colour)
            and len(line.get_xdata()) > 1]


@pytest.mark.parametrize("view, vertical", [("top", 1), ("side", 2)])
def test_the_path_runs_through_every_event_of_the_report(sample, view, vertical):
    fig, ax = plt.subplots()
    picture = varnoke._core.plot_data(sample, view)
    pieces = pieces_of_the_path(varnoke.plot(sample, ax=ax, view=view), picture["colours"]["path"])
    # Per leg a coast to its manoeuvre, then the arc to the next body.
    events = varnoke.report(sample)["events"]
    assert len(pieces) == 2 * 5 == len(events) - 1
    for piece, start, end in zip(pieces, events, events[1:]):
        u, v = piece.get_xdata(), piece.get_ydata()
        for (pu, pv), event in (((u[0], v[0]), start), ((u[-1], v[-1]), end)):
            position = np.array(event["position_km"]) / AU_KM
            assert abs(pu - position[0]) < ONE_KM and abs(pv - position[vertical]) < ONE_KM
    assert [p.get_linestyle() for p in pieces[:2]] == ["--", "-"]


def test_the_markers_carry_the_labels_of_varnoke_plot(sample):
    ax = varnoke.plot(sample)
    texts = {t.get_text() for t in ax.texts}
    events = varnoke.report(sample)["events"]
    expected = {"Sun"}
    manoeuvre = 0
    for event in events:
        if event["event"] == "manoeuvre":
            manoeuvre += 1
            dv = event["dv_km_s"]
            expected.add(f"\u0394v{manoeuvre} " +
                         (f"{dv:.3f} km/s" if dv >= 0.1 else f"{dv * 1000:.3g} m/s"))
        else:
            expected.add(f"{event['body']} {event['event']} {event['epoch_calendar'][:10]}")
    assert texts == expected
    assert "objective 1.36832 km/s" in ax.get_title(loc="left")
    legend = [t.get_text() for t in ax.get_legend().get_texts()]
    assert legend == ["Earth orbit", "Mars orbit", "custom body orbit", "coast", "transfer arc",
                      "Sun", "launch, flyby, arrival", "manoeuvre (size: \u0394v)"]


def test_it_draws_on_the_callers_axes_beside_their_own_lines(sample, tmp_path):
    fig, (mine, theirs) = plt.subplots(1, 2)
    mine.plot([0, 1], [0, 1], label="my line")
    assert varnoke.plot(sample, ax=mine) is mine
    assert "my line" in [line.get_label() for line in mine.get_lines()]
    assert theirs.get_lines() == []
    fig.savefig(tmp_path / "figure.png")
    assert (tmp_path / "figure.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_without_axes_it_makes_a_figure_that_holds_the_legend(sample, tmp_path):
    ax = varnoke.plot(sample, view="side")
    assert ax.get_ylabel() == "z (au)" and ax.figure is not None
    ax.figure.savefig(tmp_path / "figure.png")  # lays the figure out
    figure = ax.figure.bbox
    legend = ax.get_legend().get_window_extent()
    assert figure.x0 <= legend.x0 and legend.x1 <= figure.x1
    assert figure.y0 <= legend.y0 and legend.y1 <= figure.y1


def test_what_cannot_be_drawn_is_rejected(sample):
    with pytest.raises(ValueError, match=re.escape(
            'plot(x, view): view must be "top" or "side", not "front"')):
        varnoke.plot(sample, view="front")
    x = sample.copy()
    x[9] = 1.0  # no time for the first transfer arc
    with pytest.raises(ValueError, match=re.escape(
            "plot(x): the objective is nan (a leg without a transfer arc, or a degenerate "
            "trajectory): nothing drawn")):
        varnoke.plot(x)
