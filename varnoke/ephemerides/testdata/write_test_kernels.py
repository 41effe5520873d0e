#!/usr/bin/env python3
"""Writes the small SPK kernels of the reader's tests (NAIF's DAF/SPK layout).

Each body moves on a known cubic in time, the same table as in
spk_test_motions.h: x(t) = c0 + c1 t + c2 t^2 + c3 t^3 km, t in days from
MJD2000 0. Each record holds the Chebyshev interpolant of degree 7 of that
motion over its interval, which is the cubic itself up to rounding, so that
a reader's state can be checked against the cubic and against another
reader.

    write_test_kernels.py FOLDER     writes FOLDER/planets_ltl.bsp, small_body_big.bsp
"""
import struct
import sys

import numpy as np
from numpy.polynomial import chebyshev

# target: (rows x, y, z of c0..c3), from spk_test_motions.h.
MOTIONS = {
    3: [[-2.6e7, 2.9e4, -1.1e-1, 2.0e-5], [1.32e8, 5.1e3, 3.2e-1, -1.0e-5], [5.7e7, -2.0e3, 1.5e-1, 3.0e-6]],
    399: [[3.0e3, 1.0e2, -2.0e-2, 1.0e-6], [-4.0e3, -5.0e1, 3.0e-2, -2.0e-6], [1.0e3, 2.0e1, 1.0e-2, 5.0e-7]],
    10: [[-1.0e6, 1.2e2, 3.0e-3, -1.0e-7], [4.0e5, -8.0e1, 2.0e-3, 1.0e-7], [2.0e4, 5.0e0, -1.0e-3, 2.0e-8]],
    4: [[2.0e8, -1.5e4, 2.0e-1, -3.0e-5], [1.0e7, 2.2e4, -1.0e-1, 1.0e-5], [-4.5e6, 8.0e2, 3.0e-2, -2.0e-6]],
    2000001: [[3.0e8, 1.0e4, -1.0e-1, 1.0e-5], [-1.0e8, 1.5e4, 2.0e-1, -1.0e-5], [2.0e7, -1.0e3, 5.0e-2, 1.0e-6]],
    # the later, overlapping segment of 2000001 (it wins over [400, 600])
    -2000001: [[3.1e8, 9.0e3, 0.0, 0.0], [-9.0e7, 1.4e4, 0.0, 0.0], [2.1e7, -9.0e2, 0.0, 0.0]],
}
DEGREE = 7
DAY = 86400.0


def et_of(mjd2000):
    return (mjd2000 - 0.5) * DAY


def position(target, t_days):
    return [sum(c * t_days**k for k, c in enumerate(row)) for row in MOTIONS[target]]


def velocity(target, t_days):  # km/s
    return [sum(k * c * t_days**(k - 1) for k, c in enumerate(row) if k) / DAY for row in MOTIONS[target]]


def segment_words(motion, kind, first_mjd, days, count, degree=DEGREE):
    """The data words of a type 2 or 3 segment of count records of days each.

    motion: a key of MOTIONS, or a pair of functions of t (days) giving the
    position (km) and the velocity (km/s) as 3 numbers each."""
    if isinstance(motion, tuple):
        at_position, at_velocity = motion
    else:
        at_position, at_velocity = (lambda t: position(motion, t)), (lambda t: velocity(motion, t))
    words = []
    radius = days * DAY / 2
    for r in range(count):
        mid_days = first_mjd + (r + 0.5) * days
        words += [et_of(mid_days), radius]
        def at(tau):
            return mid_days + tau * days / 2
        for c in range(3):
            words += list(chebyshev.chebinterpolate(lambda tau: np.array([at_position(x)[c] for x in at(tau)]), degree))
        if kind == 3:
            for c in range(3):
                words += list(chebyshev.chebinterpolate(lambda tau: np.array([at_velocity(x)[c] for x in at(tau)]), degree))
    size = 2 + (3 if kind == 2 else 6) * (degree + 1)
    return words + [et_of(first_mjd), days * DAY, float(size), float(count)]


def write(path, order, segments, name):
    """segments: (name, target, motion, centre, frame, type, first MJD2000, days, count[, degree])."""
    o = '<' if order == 'LTL-IEEE' else '>'
    address = 3 * 128 + 1  # data after the file, summary and name records
    summaries, names, data = b'', b'', []
    for label, target, motion, centre, frame, kind, first, days, count, *degree in segments:
        words = segment_words(motion, kind, first, days, count, *degree)
        start, end = et_of(first), et_of(first + days * count)
        summaries += struct.pack(o + '2d6i', start, end, target, centre, frame, kind, address, address + len(words) - 1)
        names += label.ljust(40).encode()
        data += words
        address += len(words)
    record = struct.pack(o + '8sii60siii8s', b'DAF/SPK ', 2, 6, name.ljust(60).encode(), 2, 2, address, order.encode())
    record += b'\0' * 603 + b'FTPSTR:\r:\n:\r\n:\r\x00:\x81:\x10\xce:ENDFTP' + b'\0' * 297
    summary = struct.pack(o + '3d', 0.0, 0.0, float(len(segments))) + summaries
    body = struct.pack(o + '%dd' % len(data), *data)
    with open(path, 'wb') as f:
        f.write(record + summary.ljust(1024, b'\0') + names.ljust(1024, b' ') + body)
        f.write(b'\0' * (-len(body) % 1024))


def main(folder):
    write(folder + '/planets_ltl.bsp', 'LTL-IEEE', [
        ('EMB TYPE 2', 3, 3, 0, 1, 2, -200.0, 500.0, 4),
        ('EARTH TYPE 3', 399, 399, 3, 1, 3, -200.0, 250.0, 8),
        ('SUN TYPE 2', 10, 10, 0, 1, 2, -200.0, 1000.0, 2),
        ('MARS FIRST HALF TYPE 3', 4, 4, 0, 1, 3, -200.0, 500.0, 2),
        ('MARS SECOND HALF TYPE 2', 4, 4, 0, 1, 2, 800.0, 200.0, 5),
    ], 'VARNOKE TEST PLANETS')
    write(folder + '/small_body_big.bsp', 'BIG-IEEE', [
        ('SMALL BODY ECLIPTIC TYPE 3', 2000001, 2000001, 10, 17, 3, 0.0, 100.0, 10),
        ('SMALL BODY OVERRIDE TYPE 2', 2000001, -2000001, 10, 1, 2, 400.0, 200.0, 1),
    ], 'VARNOKE TEST SMALL BODY')


if __name__ == '__main__':
    main(sys.argv[1])
