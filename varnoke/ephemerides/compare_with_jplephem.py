#!/usr/bin/env python3
"""Our SPK reader against jplephem, an independent reader, on the test kernels.

    compare_with_jplephem.py SPK_SEGMENT_STATES FILE...

Runs SPK_SEGMENT_STATES (spk_segment_states.cpp) at epochs across each
segment, its ends and record boundaries among them, and checks each state
against jplephem's to 1e-6 km and 1e-9 km/s. Exits 1 on any difference.
"""
import subprocess
import sys

from jplephem.spk import SPK

EPOCHS = [-200.0, -199.99, -73.3, 0.0, 50.0, 55.5, 300.0, 400.0, 499.9, 500.0, 600.0, 777.7,
          800.0, 800.01, 1000.0, 1234.5, 1799.0, 1800.0]
J2000_MJD2000 = 2451544.5


def main(tool, files):
    argument = ','.join(repr(e) for e in EPOCHS)
    lines = subprocess.run([tool, argument] + files, check=True, capture_output=True, text=True).stdout.split('\n')
    kernels = {path: SPK.open(path) for path in files}
    compared, failures = 0, 0
    for line in filter(None, lines):
        path, index, mjd2000, *state = line.split()
        segment = kernels[path].segments[int(index)]
        position, rate = segment.compute_and_differentiate(J2000_MJD2000, float(mjd2000))
        if segment.data_type == 3:  # positions and velocities, each differentiated
            velocity = position[3:]
            position = position[:3]
        else:  # km per day
            velocity = rate / 86400.0
        ours = [float(x) for x in state]
        for k in range(3):
            if abs(ours[k] - position[k]) > 1e-6 or abs(ours[3 + k] - velocity[k]) > 1e-9:
                print('%s segment %s at %s: ours %s, jplephem %s %s' % (path, index, mjd2000, ours, position, velocity))
                failures += 1
                break
        compared += 1
    for path, kernel in kernels.items():
        kernel.close()
    print('%d states compared with jplephem' % compared)
    if compared < 40:
        print('too few states compared')
        return 1
    print('%d passed, %d failed' % (compared - failures, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2:]))
