#!/usr/bin/env python3
"""The table and the picture of docs/problems.md: mean elements against ERFA.

    ephemeris_differences | plot_ephemeris_differences.py PNG

Reads the lines of bench/ephemeris_differences.cpp, prints a Markdown table
(per planet: the distance at 2000-01-01, the largest from 2000 to 2100 and
when) and draws the distances over the century into PNG.
"""
import sys

import matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

NAMES = ['Mercury', 'Venus', 'Earth', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune']


def main(png):
    rows = np.array([[float(x) for x in line.split()] for line in sys.stdin if not line.startswith('#')])
    years = 2000 + rows[:, 0] / 365.25
    print('| Planet | at 2000-01-01 (million km) | largest 2000-2100 (million km) | in |')
    print('|---|---|---|---|')
    for k, name in enumerate(NAMES):
        d = rows[:, 1 + k] / 1e6
        print('| %s | %.2f | %.1f | %d |' % (name, d[0], d.max(), int(years[d.argmax()])))
    fig, ax = plt.subplots(figsize=(9, 5))
    for k, name in enumerate(NAMES):
        ax.plot(years, rows[:, 1 + k] / 1e6, label=name, lw=1.2)
    ax.set_yscale('log')
    ax.set_xlabel('year (TDB)')
    ax.set_ylabel('mean elements against ERFA plan94 (million km)')
    ax.set_title('Distance between the two ephemerides, monthly, 2000-2100')
    ax.grid(True, which='both', alpha=0.3)
    ax.legend(ncol=4, fontsize=9, loc='lower right')
    fig.tight_layout()
    fig.savefig(png, dpi=110)


if __name__ == '__main__':
    main(sys.argv[1])
