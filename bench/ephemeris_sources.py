#!/usr/bin/env python3
"""Evaluations per second of the mission's sequence on each ephemeris source.

    bench/ephemeris_sources.py [VARNOKE [EVALUATIONS]]   (default build/bin/varnoke, 300000)

Runs `varnoke optimize --threads 1` on problems/mission.toml as it is (the
mean elements), with [ephemeris] source = "erfa-plan94", and with source =
"spk" on a kernel in the layout of DE440s for the bodies the mission needs
(Earth 399 on 4-day records of 13 coefficients about the Earth-Moon
barycentre, that on 16-day records of 13, Mars on 32-day records of 11,
the Sun on 16-day records of 11, all type 2), written here on circular
orbits, since no real kernel can be downloaded on the build machines: the
cost of a state depends on the layout, not on the numbers. The custom body
keeps its elements. Each rate includes the optimiser's own work, the same
for every source; the time is the process's processor time, which another
load on the machine disturbs less than the wall time.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'varnoke', 'ephemerides', 'testdata'))
import write_test_kernels as writer  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
AU = 149597870.7


def circular(radius_km, period_days):
    w = 2 * math.pi / period_days

    def at_position(t):
        return [radius_km * math.cos(w * t), radius_km * math.sin(w * t), 0.0]

    def at_velocity(t):
        return [-radius_km * w * math.sin(w * t) / 86400, radius_km * w * math.cos(w * t) / 86400, 0.0]
    return at_position, at_velocity


def write_kernel(path, first=1400.0, last=6912.0):
    def records(days):
        return int(math.ceil((last - first) / days))
    writer.write(path, 'LTL-IEEE', [
        ('EARTH', 399, circular(4671.0, 27.32), 3, 1, 2, first, 4.0, records(4.0), 12),
        ('EARTH-MOON BARYCENTRE', 3, circular(AU, 365.25), 0, 1, 2, first, 16.0, records(16.0), 12),
        ('MARS BARYCENTRE', 4, circular(1.5237 * AU, 686.98), 0, 1, 2, first, 32.0, records(32.0), 10),
        ('SUN', 10, circular(7.0e5, 4332.6), 0, 1, 2, first, 16.0, records(16.0), 10),
    ], 'DE440S LAYOUT, CIRCULAR ORBITS')


def rate(varnoke, problem, evaluations):
    """Evaluations per second of the whole run's processor time (user and system)."""
    before = os.times()
    out = subprocess.run([varnoke, 'optimize', '--problem', problem, '--threads', '1', '--seed', '1',
                          '--max-evals', str(evaluations)], check=True, capture_output=True, text=True).stdout
    after = os.times()
    seconds = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    return int(re.search(r'([0-9]+) evaluations;', out).group(1)) / seconds


def main(varnoke, evaluations):
    mission = open(os.path.join(ROOT, 'problems', 'mission.toml')).read()
    with tempfile.TemporaryDirectory() as folder:
        write_kernel(os.path.join(folder, 'de440s_layout.bsp'))
        sources = {
            'mean-elements': '',
            'erfa-plan94': '\n[ephemeris]\nsource = "erfa-plan94"\n',
            'spk': '\n[ephemeris]\nsource = "spk"\nkernels = ["de440s_layout.bsp"]\n',
        }
        print('%-14s %18s %14s' % ('source', 'evaluations/s', 'us each'))
        for name, section in sources.items():
            path = os.path.join(folder, name + '.toml')
            with open(path, 'w') as f:
                f.write(mission + section)
            r = rate(varnoke, path, evaluations)
            print('%-14s %18.0f %14.2f' % (name, r, 1e6 / r))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'bin', 'varnoke'),
         int(sys.argv[2]) if len(sys.argv) > 2 else 300000)
