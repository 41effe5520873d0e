"""The batch forms give, row by row and bit for bit, what objective gives,
for every thread count, layout, stride and dtype."""

import numpy as np
import pytest

import varnoke
from conftest import bits, box_draws


def one_by_one(X) -> np.ndarray:
    return np.array([varnoke.objective(np.asarray(x, dtype=np.float64)) for x in X])


@pytest.mark.threads
@pytest.mark.parametrize("threads", [1, 2, 3, 5, None])
def test_objectives_equal_objective_row_by_row_for_every_thread_count(mixed_vectors, threads):
    expected = one_by_one(mixed_vectors)
    assert np.array_equal(bits(varnoke.objectives(mixed_vectors, threads=threads)),
                          bits(expected))


def _wide(X):
    wide = np.zeros((len(X), 44))
    wide[:, ::2] = X
    return wide[:, ::2]


def _float32(X):
    with np.errstate(over="ignore"):  # the huge reference entries become infinities
        return X.astype(np.float32)


# Views and copies of the mixed vectors that objectives must read as they lie.
layouts = {
    "every other row": lambda X: X[::2],
    "reversed rows": lambda X: X[::-1],
    "column-major": np.asfortranarray,
    "every other entry of a wider array": _wide,
    "one row repeated (stride 0)": lambda X: np.broadcast_to(X[3], (40, 22)),
    "float32": lambda X: _float32(X),
    "big-endian": lambda X: X.astype(">f8"),
    "long double": lambda X: X.astype(np.longdouble),
    "nested lists": lambda X: X.tolist(),
}


@pytest.mark.parametrize("layout", layouts.values(), ids=layouts.keys())
def test_objectives_read_any_strides_and_real_dtype(mixed_vectors, layout):
    X = layout(mixed_vectors)
    assert np.array_equal(bits(varnoke.objectives(X, threads=1)), bits(one_by_one(X)))


def _unaligned(X):
    """X's values in a float64 view that starts one byte into a buffer."""
    data = np.ascontiguousarray(X, dtype=np.float64)
    buffer = bytearray(1 + data.nbytes)
    buffer[1:] = data.tobytes()
    return np.frombuffer(buffer, dtype=np.float64, offset=1).reshape(data.shape)


def test_unaligned_float64_input_gives_the_objectives_of_its_values(mixed_vectors):
    X = _unaligned(mixed_vectors)
    assert not X.flags.aligned
    expected = bits(one_by_one(mixed_vectors))
    assert np.array_equal(bits(varnoke.objectives(X, threads=2)), expected)
    assert np.array_equal(bits(np.array([varnoke.objective(x) for x in X])), expected)


@pytest.mark.parametrize("dtype", [np.int64, np.int32, np.int16, np.uint32, np.uint64])
def test_integer_input_gives_the_objectives_of_its_float_values(dtype):
    X = np.rint(np.abs(box_draws(40, seed=5))).astype(dtype)
    expected = one_by_one(X.astype(np.float64))
    assert np.array_equal(bits(varnoke.objectives(X, threads=1)), bits(expected))
    assert bits(varnoke.objective(X[7])) == bits(expected[7])


def test_integers_up_to_two_to_the_53_convert():
    x = np.rint(box_draws(1, seed=2)[0]).astype(np.int64)
    x[0] = 2**53
    assert bits(varnoke.objective(x)) == bits(varnoke.objective(x.astype(np.float64)))


def test_strided_input_longer_than_one_chunk():
    # More vectors than one thread evaluates between two signal checks, not
    # one after the other: they are copied a chunk at a time.
    X = np.tile(box_draws(64, seed=3), (140, 1))[::2]
    assert len(X) > 4096
    assert np.array_equal(bits(varnoke.objectives(X, threads=1)), bits(one_by_one(X)))


def test_column_objectives_take_one_vector_per_column(mixed_vectors):
    expected = one_by_one(mixed_vectors)
    columns = np.ascontiguousarray(mixed_vectors.T)
    assert np.array_equal(bits(varnoke.column_objectives(columns, threads=1)), bits(expected))
    assert np.array_equal(bits(varnoke.column_objectives(mixed_vectors.T, threads=1)),
                          bits(expected))
    f = varnoke.column_objectives(mixed_vectors[4])
    assert isinstance(f, float) and bits(f) == bits(expected[4])


def test_empty_batches_give_empty_arrays():
    for result in (varnoke.objectives(np.empty((0, 22))),
                   varnoke.column_objectives(np.empty((22, 0))),
                   varnoke.Problem().batch_fitness([])):
        assert result.shape == (0,) and result.dtype == np.float64


def test_problem_object(mixed_vectors):
    problem = varnoke.Problem(threads=2)
    expected = one_by_one(mixed_vectors)
    assert problem.fitness(mixed_vectors[9]) == [varnoke.objective(mixed_vectors[9])]
    assert np.array_equal(bits(problem.batch_fitness(mixed_vectors.ravel())), bits(expected))
    lower, upper = problem.get_bounds()
    assert np.array_equal(lower, varnoke.bounds()[0]) and np.array_equal(upper, varnoke.bounds()[1])
    assert "varnoke" in problem.get_name()


def test_bounds_hold_the_reference_vectors_drawn_from_the_box(reference_rows):
    lower, upper = varnoke.bounds()
    assert lower.shape == upper.shape == (22,) and lower.dtype == np.float64
    assert np.all(lower < upper)
    # The reference file's lines 1-124 were drawn inside the standard box.
    inside = np.array([row.x for row in reference_rows if row.line - 9 <= 124])
    assert len(inside) == 124
    assert np.all((lower <= inside) & (inside <= upper))
    # Each call gives arrays of its own.
    lower[:] = 0
    assert not np.array_equal(varnoke.bounds()[0], lower)
