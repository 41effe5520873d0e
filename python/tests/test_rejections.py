"""Every malformed call: the exception a Python user expects and a message
that names what was expected."""

import re

import numpy as np
import pytest

import varnoke

x = np.full(22, 2.0)

ONE = "objective(x): expected one decision vector of 22 entries, shape (22,); got shape"
ROWS = "objectives(X): expected one decision vector of 22 entries per row, shape (m, 22); got shape"
COLUMNS = "column_objectives(X): expected one decision vector of 22 entries per column"
REAL = "expected real numbers, got"
THREADS = ("objectives(X, threads): threads must be a whole number from 1 to 65536, or None (one "
           "per CPU this process may use), not")

inexact_int = x.astype(np.int64)
inexact_int[5] = 2**53 + 1
inexact_rows = np.tile(x, (4, 1)).astype(np.uint64)
inexact_rows[3, 5] = 2**64 - 1

cases = [
    # (call, argument, exception, message)
    (varnoke.objective, x[:21], ValueError, ONE + " (21,)"),
    (varnoke.objective, np.tile(x, (2, 1)), ValueError,
     ONE + " (2, 22) (objectives(X) takes one vector per row)"),
    (varnoke.objective, 5.0, ValueError, ONE + " ()"),
    (varnoke.objective, [], ValueError, ONE + " (0,)"),
    (varnoke.objective, [[1.0, 2.0], [3.0]], ValueError,
     "objective(x): expected an array of real numbers"),
    (varnoke.objective, "1.0 2.0", TypeError, "objective(x): " + REAL + " text"),
    (varnoke.objective, ["1.0"] * 22, TypeError, "objective(x): " + REAL + " text"),
    (varnoke.objective, x + 1j, TypeError,
     "objective(x): " + REAL + " complex numbers (pass x.real if the real part is meant)"),
    (varnoke.objective, [1j] * 22, TypeError, "objective(x): " + REAL + " complex numbers"),
    (varnoke.objective, [None] * 22, TypeError, "objective(x): " + REAL + " Python objects"),
    (varnoke.objective, [2**70] * 22, TypeError, "objective(x): " + REAL + " Python objects"),
    (varnoke.objective, np.ones(22, dtype=bool), TypeError, "objective(x): " + REAL + " booleans"),
    (varnoke.objective, np.zeros(22, dtype="datetime64[D]"), TypeError,
     "objective(x): " + REAL + " an array of dtype datetime64[D]"),
    (varnoke.objective, inexact_int, ValueError,
     "objective(x): entry 5 of vector 0 (9007199254740993) has no exact float64 value"),
    (varnoke.objective, (x + 2.0**-60).astype(np.longdouble) + np.longdouble(2.0**-60),
     ValueError, "objective(x): entry 0 of vector 0 ("),
    (varnoke.objectives, x, ValueError, ROWS + " (22,)"),
    (varnoke.objectives, np.ones((3, 21)), ValueError, ROWS + " (3, 21)"),
    (varnoke.objectives, np.ones((3, 22, 1)), ValueError, ROWS + " (3, 22, 1)"),
    (varnoke.objectives, inexact_rows, ValueError,
     "objectives(X): entry 5 of vector 3 (18446744073709551615) has no exact float64 value"),
    (varnoke.objectives, np.ones((2, 22), dtype=np.complex64), TypeError,
     "objectives(X): " + REAL + " complex numbers"),
    (varnoke.column_objectives, np.ones((4, 22)), ValueError, COLUMNS),
    (varnoke.column_objectives, np.ones(21), ValueError, COLUMNS),
    (varnoke.Problem().batch_fitness, np.ones(23), ValueError,
     "flat_objectives(dvs): expected decision vectors of 22 entries one after the other, a flat "
     "array whose length is a multiple of 22; got shape (23,)"),
    (varnoke.Problem().fitness, x[:3], ValueError, ONE + " (3,)"),
]


@pytest.mark.parametrize("call, argument, exception, message", cases)
def test_malformed_input_is_rejected_with_its_reason(call, argument, exception, message):
    with pytest.raises(exception, match="^" + re.escape(message)):
        call(argument)


@pytest.mark.parametrize("threads, exception, shown", [
    (0, ValueError, "0"), (-3, ValueError, "-3"), (65537, ValueError, "65537"),
    (2**70, ValueError, str(2**70)),
    (1.5, ValueError, "1.5"), ("2", TypeError, "str"), (True, TypeError, "bool"),
])
def test_thread_counts_that_are_no_count_are_rejected(threads, exception, shown):
    with pytest.raises(exception, match="^" + re.escape(THREADS + " " + shown) + "$"):
        varnoke.objectives(np.ones((2, 22)), threads=threads)


def test_numpy_integers_and_whole_floats_are_thread_counts():
    assert varnoke.objectives(np.tile(x, (3, 1)), threads=np.int64(2)).shape == (3,)
    assert varnoke.objectives(np.tile(x, (3, 1)), threads=2.0).shape == (3,)

