"""Shared data of the varnoke tests: the reference vectors and box draws."""

import os
import struct
from dataclasses import dataclass
from pathlib import Path
from typing import List

import numpy as np
import pytest

import varnoke

REFERENCE_FILE = Path(__file__).resolve().parents[2] / "varnoke/mission/testdata/reference_objectives.txt"


def pytest_configure(config):
    config.addinivalue_line("markers", "threads: runs threads (C++ worker or Python threads)")


def bits(values) -> np.ndarray:
    """The IEEE-754 bit patterns of float64 values, for bit-for-bit checks."""
    return np.asarray(values, dtype=np.float64).view(np.uint64)


@dataclass
class ReferenceRow:
    line: int
    text: str  # the 22 entries as written in the file
    x: np.ndarray
    objective: float
    repaired: bool  # a repaired iteration applies: compare to 1e-9 relative


def _reference_rows() -> List[ReferenceRow]:
    rows = []
    for line, text in enumerate(REFERENCE_FILE.read_text().splitlines(), start=1):
        if not text or text.startswith("#"):
            continue
        fields, _, comment = text.partition("#")
        vector, _, bit_pattern, _ = fields.split("|")
        objective = struct.unpack(">d", bytes.fromhex(bit_pattern.strip()))[0]
        rows.append(ReferenceRow(line, vector.strip(), np.array(vector.split(), dtype=float),
                                 objective, "repaired" in comment))
    return rows


@pytest.fixture(scope="session")
def reference_rows() -> List[ReferenceRow]:
    return _reference_rows()


@pytest.fixture(scope="session")
def reference_vectors(reference_rows) -> np.ndarray:
    """The 200 reference vectors, one per row: in and far outside the box,
    NaN, infinities and legs that leave a Lambert arc no time among them."""
    return np.array([row.x for row in reference_rows])


def box_draws(count: int, seed: int) -> np.ndarray:
    lower, upper = varnoke.bounds()
    return np.random.default_rng(seed).uniform(lower, upper, size=(count, varnoke.vector_size))


@pytest.fixture(scope="session")
def mixed_vectors(reference_vectors) -> np.ndarray:
    """The reference vectors and 300 draws from the box."""
    return np.vstack([reference_vectors, box_draws(300, seed=13)])


@pytest.fixture(scope="session")
def varnoke_eval() -> str:
    program = os.environ.get("VARNOKE_EVAL")
    if not program:
        pytest.skip("VARNOKE_EVAL names no varnoke program (CTest sets it)")
    return program
