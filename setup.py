"""Builds the Python module sorimal: the extension sorimal._sorimal with the
project's CMake build (pybind11 from the interpreter that runs this), and the
package with the shipped word lists beside it."""
import glob
import os
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py

ROOT = os.path.dirname(os.path.abspath(__file__))


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        configure = ["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DSORIMAL_BUILD_APP=OFF",
                     "-DSORIMAL_BUILD_TESTS=OFF", "-DSORIMAL_BUILD_BENCH=OFF", "-DSORIMAL_BUILD_PYTHON=ON",
                     "-DPython_EXECUTABLE=" + sys.executable]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.check_call(configure)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.check_call(["cmake", "--build", build, "--target", "sorimal_python", "-j", jobs])
        built = glob.glob(os.path.join(build, "python", "sorimal", "_sorimal*.so"))
        if not built:
            sys.exit("the CMake build made no Python module: are python3-dev and python3-pybind11 installed "
                     "for %s?" % sys.executable)
        target = os.path.abspath(self.get_ext_fullpath(ext.name))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built[0], target)


class WithLists(build_py):
    """The package carries the shipped word lists, its default."""

    def run(self):
        super().run()
        lists = os.path.join(self.build_lib, "sorimal", "Tbl")
        os.makedirs(lists, exist_ok=True)
        for path in glob.glob(os.path.join(ROOT, "data", "Tbl", "*.txt")):
            shutil.copyfile(path, os.path.join(lists, os.path.basename(path)))


# The build goes to build-python/, beside (not into) a CMake build folder.
BUILD = os.path.join(ROOT, "build-python")
os.makedirs(BUILD, exist_ok=True)
setup(packages=["sorimal"], package_dir={"": "python"}, ext_modules=[CMakeExtension("sorimal._sorimal")],
      cmdclass={"build_ext": CMakeBuild, "build_py": WithLists}, zip_safe=False,
      options={"build": {"build_base": BUILD}, "egg_info": {"egg_base": BUILD}})
