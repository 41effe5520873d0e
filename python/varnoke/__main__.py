"""python -m varnoke: points to the command line, which is a program of its
own, and to the package's functions."""

import shutil
import sys

HELP = """\
python -m varnoke: the command line is the program varnoke, not this module:
  varnoke eval FILE        objectives of decision vectors, one a line
  varnoke report FILE      what each vector's trajectory does
  varnoke plot -o F.png    a picture of one vector's trajectory
  varnoke optimize         the best vector of the standard search box
(build/bin/varnoke after scripts/build, bin/varnoke where cmake --install
put it; {found}). From Python: import varnoke; help(varnoke) lists
objective, objectives, report, plot, optimize and the others.
"""


def main(arguments):
    program = shutil.which("varnoke")
    text = HELP.format(found=f"on PATH here: {program}" if program else "not on PATH here")
    if arguments in (["--help"], ["-h"], ["help"]):
        sys.stdout.write(text)
        return 0
    sys.stderr.write(text)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
