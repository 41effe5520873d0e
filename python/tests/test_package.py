"""What editors and help() show: the stubs list what the module has, with
its parameter names, and every function documents its units and shapes."""

import ast
import inspect
from pathlib import Path

import varnoke
from varnoke import _core


def test_the_stubs_list_the_module_s_functions_and_parameters():
    stub = ast.parse((Path(_core.__file__).parent / "_core.pyi").read_text())
    stubbed = {node.name: [a.arg for a in node.args.args]
               for node in stub.body if isinstance(node, ast.FunctionDef)}
    compiled = {name: item for name, item in vars(_core).items()
                if callable(item) and not name.startswith("_")}
    assert stubbed.keys() == compiled.keys()
    for name, function in compiled.items():
        # Each docstring opens with the signature: "objectives(X, threads=None) -> ...".
        signature = function.__doc__.splitlines()[0]
        parameters = signature[signature.index("(") + 1:signature.index(")")]
        names = [p.split("=")[0].strip() for p in parameters.split(",") if p.strip()]
        assert names == stubbed[name], name


def test_help_gives_units_and_shapes():
    for function in (varnoke.objective, varnoke.objectives, varnoke.column_objectives,
                     varnoke.Problem.batch_fitness):
        doc = inspect.getdoc(function)
        assert "km/s" in doc and "shape" in doc, function.__name__
    assert "MJD2000" in inspect.getdoc(varnoke.objective)
    assert "(lower, upper)" in inspect.getdoc(varnoke.bounds)
