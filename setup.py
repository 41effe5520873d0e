"""Builds the varnoke Python package: CMake builds the extension module
(target varnoke_python) from the project's own libraries and options, for
the interpreter that runs this, and setuptools packages it with the Python
files of python/varnoke. Everything stays under build-pip/ (or the folder
that VARNOKE_PIP_BUILD_DIR names), and nothing is fetched."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

root = Path(__file__).resolve().parent
buildBase = os.environ.get("VARNOKE_PIP_BUILD_DIR", str(root / "build-pip"))


def availableCpus():
    """Build jobs by the rule of the library's default thread count: the CPUs
    this process may run on, no more than its control group's CPU quota
    (rounded up) where one is set."""
    cpus = len(os.sched_getaffinity(0))
    limits = [cpus]
    try:
        groups = Path("/proc/self/cgroup").read_text().splitlines()
    except OSError:
        groups = []
    for line in groups:
        ident, controllers, path = line.split(":", 2)
        parts = Path(path.lstrip("/")).parts
        folders = [Path(*parts[:k]) for k in range(len(parts), -1, -1)]
        if ident == "0" and not controllers:
            for mount in ("", "unified"):
                for folder in folders:
                    try:
                        quota, period = (Path("/sys/fs/cgroup", mount, folder) / "cpu.max").read_text().split()
                        if quota != "max" and int(quota) > 0 and int(period) > 0:
                            limits.append(-(-int(quota) // int(period)))
                    except (OSError, ValueError):
                        pass
        elif "cpu" in controllers.split(","):
            for mount in ("cpu", "cpu,cpuacct", "cpuacct,cpu"):
                for folder in folders:
                    base = Path("/sys/fs/cgroup", mount, folder)
                    try:
                        quota = int((base / "cpu.cfs_quota_us").read_text())
                        period = int((base / "cpu.cfs_period_us").read_text())
                        if quota > 0 and period > 0:
                            limits.append(-(-quota // period))
                    except (OSError, ValueError):
                        pass
    return max(1, min(limits))


def projectVersion():
    text = (root / "CMakeLists.txt").read_text()
    return re.search(r"project\(varnoke VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        cmakeBuild = Path(buildBase) / "cmake"
        subprocess.check_call([
            "cmake", "-S", str(root), "-B", str(cmakeBuild),
            "-DCMAKE_BUILD_TYPE=Release", "-DVARNOKE_BUILD_TESTS=OFF", "-DVARNOKE_OCTAVE=OFF",
            "-DVARNOKE_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}",
        ])
        subprocess.check_call([
            "cmake", "--build", str(cmakeBuild), "--target", "varnoke_python",
            "--parallel", os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(availableCpus()),
        ])
        built = cmakeBuild / "python" / "varnoke" / Path(self.get_ext_filename(ext.name)).name
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=projectVersion(),
    packages=["varnoke"],
    package_dir={"": "python"},
    package_data={"varnoke": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("varnoke._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": buildBase}, "egg_info": {"egg_base": buildBase}},
    zip_safe=False,
)
