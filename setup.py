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
            "--parallel", str(os.cpu_count() or 1),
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
