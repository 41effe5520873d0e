"""The Lambert solver's report of a leg without a positive arc time reaches
Python as one RuntimeWarning per call that counts the reports, and nothing
on standard output."""

import warnings

import numpy as np
import pytest

import varnoke


def _no_arc_time():
    """The box centre with the first manoeuvre at the very end of its leg:
    that leg's Lambert arc has no time of flight."""
    lower, upper = varnoke.bounds()
    x = (lower + upper) / 2
    x[9] = 1.0
    return x


NO_ARC = _no_arc_time()
GOOD = (varnoke.bounds()[0] + varnoke.bounds()[1]) / 2
MIXED = np.array([NO_ARC, GOOD, NO_ARC, NO_ARC])

CALLS = [
    ("objective", lambda: varnoke.objective(NO_ARC), 1),
    ("objective of a good vector", lambda: varnoke.objective(GOOD), 0),
    ("objectives", lambda: varnoke.objectives(MIXED, threads=2), 3),
    ("column_objectives", lambda: varnoke.column_objectives(MIXED.T), 3),
    ("column_objectives of one", lambda: varnoke.column_objectives(NO_ARC), 1),
    ("batch_fitness", lambda: varnoke.Problem(threads=2).batch_fitness(MIXED.ravel()), 3),
]


@pytest.mark.parametrize("name, call, reports", CALLS, ids=[c[0] for c in CALLS])
def test_each_call_warns_once_with_the_count(name, call, reports, capfd):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        values = np.atleast_1d(call())
    assert np.isnan(values).sum() == reports
    lambert = [w for w in caught if "Lambert solver" in str(w.message)]
    if reports == 0:
        assert lambert == []
    else:
        assert len(lambert) == 1 and lambert[0].category is RuntimeWarning
        assert f"reported {reports} time" in str(lambert[0].message)
    out, _ = capfd.readouterr()
    assert "Lambert" not in out


def test_the_warning_can_be_silenced_or_made_an_error(capfd):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        assert np.isnan(varnoke.objective(NO_ARC))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeWarning, match="Negative Time in input"):
            varnoke.objectives(MIXED)
    # The next call counts its own reports only.
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        varnoke.objective(NO_ARC)
    assert [str(w.message).split(" time")[0] for w in caught] == ["the Lambert solver reported 1"]
    assert capfd.readouterr().out == ""
