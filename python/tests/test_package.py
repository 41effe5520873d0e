"""What editors and help() show: the stubs list what the module has, with
its parameter names, and every function documents its units and shapes."""

import ast
import doctest
import inspect
import pydoc
import re
import subprocess
import sys
from pathlib import Path

import pytest

import varnoke
from varnoke import _core


def test_the_stubs_list_the_module_s_functions_and_parameters():
    stub = ast.parse((Path(_core.__file__).parent / "_core.pyi").read_text())
    stubbed = {node.name: [a.arg for a in node.args.args]
               for node in stub.body if isinstance(node, ast.FunctionDef)}
    compiled = {name: item for name, item in vars(_core).items()
                if callable(item) and not isinstance(item, type) and not name.startswith("_")}
    assert stubbed.keys() == compiled.keys()
    for name, function in compiled.items():
        assert list(inspect.signature(function).parameters) == stubbed[name], name
    classes = {name for name, item in vars(_core).items() if isinstance(item, type)}
    assert classes == {node.name for node in stub.body if isinstance(node, ast.ClassDef)}


PUBLIC = [varnoke.objective, varnoke.objectives, varnoke.column_objectives, varnoke.bounds,
          varnoke.report, varnoke.plot, varnoke.plot_html, varnoke.optimize, varnoke.Problem,
          varnoke.Problem.fitness, varnoke.Problem.batch_fitness, varnoke.OptimizeResult]


def test_signatures_can_be_read_and_give_the_defaults():
    assert str(inspect.signature(varnoke.objectives)) == "(X, threads=None)"
    assert inspect.signature(varnoke.column_objectives).parameters["threads"].default is None
    assert inspect.signature(varnoke.optimize).parameters["max_evals"].default == 50_000_000
    for function in PUBLIC:
        inspect.signature(function)


# numpydoc's section headings, each underlined, that each public name has.
SECTIONS = [
    (varnoke.objective, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.objectives, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.column_objectives, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.bounds, {"Returns", "Examples"}),
    (varnoke.report, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.plot, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.plot_html, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.TrajectoryProblem.plot_html, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.optimize, {"Parameters", "Returns", "Raises", "Examples"}),
    (varnoke.Problem, {"Parameters", "Examples"}),
    (varnoke.Problem.fitness, {"Parameters", "Returns"}),
    (varnoke.Problem.batch_fitness, {"Parameters", "Returns", "Raises"}),
    (varnoke.OptimizeResult, {"Attributes"}),
]


@pytest.mark.parametrize("function, expected", SECTIONS, ids=lambda f: getattr(f, "__qualname__", ""))
def test_docstrings_have_the_numpydoc_sections(function, expected):
    doc = inspect.getdoc(function)
    assert expected <= set(re.findall(r"^(\w[\w ]*)\n-+$", doc, flags=re.M))


def test_the_examples_run_as_written():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    tests = finder.find(varnoke) + finder.find(_core, "varnoke._core")
    assert sum(len(t.examples) for t in tests) >= len(PUBLIC)
    for test in tests:
        runner.run(test)
    assert runner.failures == 0


def test_help_gives_units_and_shapes():
    for function in (varnoke.objective, varnoke.objectives, varnoke.column_objectives,
                     varnoke.Problem.batch_fitness):
        doc = inspect.getdoc(function)
        assert "km/s" in doc and "shape" in doc, function.__name__
    assert "MJD2000" in inspect.getdoc(varnoke.objective)
    assert "(lower, upper)" in inspect.getdoc(varnoke.bounds)


@pytest.mark.parametrize("arguments, status", [(["--help"], 0), (["eval", "x.txt"], 2), ([], 2)])
def test_python_m_varnoke_points_to_the_command_line(arguments, status):
    run = subprocess.run([sys.executable, "-m", "varnoke", *arguments], capture_output=True,
                         text=True)
    assert run.returncode == status
    text = run.stdout if status == 0 else run.stderr
    assert "the command line is the program varnoke" in text and "varnoke eval FILE" in text


def test_dir_and_help_show_the_package_s_own_names_alone():
    # What the package imports for its own use goes by private names: the
    # public names are exactly __all__, so tab completion offers nothing else.
    public = {name for name in dir(varnoke) if not name.startswith("_")}
    assert public == set(varnoke.__all__)
    assert all(hasattr(varnoke, name) for name in varnoke.__all__)
    # help(varnoke) lists each entry as "    name(...)" or "    name = ...".
    lines = pydoc.render_doc(varnoke, renderer=pydoc.plaintext).splitlines()
    for foreign in ("Any", "Callable", "Dict", "List", "Optional", "Tuple", "dataclass", "json",
                    "np", "npt"):
        assert not any(line.startswith((f"    {foreign}(", f"    {foreign} = "))
                       for line in lines), foreign
