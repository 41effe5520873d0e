"""Problems of one's own: load_problem and TrajectoryProblem against the
command line (varnoke eval --problem) bit for bit, the general reference
data read through problems made from keys, and the loader's rejections."""

import subprocess
from pathlib import Path

import numpy as np
import pytest

import varnoke
from conftest import bits

ROOT = Path(__file__).resolve().parents[2]
EXAMPLES = sorted((ROOT / "problems").glob("*.toml"))
GENERAL = ROOT / "varnoke/problems/testdata/general_objectives.txt"
KINDS = {0: "orbit-insertion", 1: "orbit-insertion+launch", 2: "rendezvous",
         3: "rendezvous+launch", 5: "time-to-distance"}
PLANETS = ["Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"]


def _draws(problem, count, seed):
    lower, upper = problem.bounds()
    return np.random.default_rng(seed).uniform(lower, upper, size=(count, len(lower)))


@pytest.mark.parametrize("path", EXAMPLES, ids=lambda p: p.stem)
def test_problem_files_give_the_command_line_s_bits(path, varnoke_eval, tmp_path):
    problem = varnoke.load_problem(path)
    X = _draws(problem, 200, seed=len(path.stem))
    vectors = tmp_path / "vectors.txt"
    vectors.write_text("".join(" ".join(repr(v) for v in x) + "\n" for x in X))
    out = subprocess.run([varnoke_eval, "eval", "--problem", str(path), str(vectors)],
                         check=True, capture_output=True, text=True).stdout
    expected = np.array([float(line) for line in out.split()])
    assert np.array_equal(bits(problem.objectives(X, threads=2)), bits(expected))
    assert np.array_equal(bits([problem.objective(x) for x in X[:20]]), bits(expected[:20]))
    assert np.array_equal(bits(problem.column_objectives(X.T)), bits(expected))
    assert np.array_equal(bits(problem.batch_fitness(X.ravel())), bits(expected))
    assert problem.fitness(X[0]) == [expected[0]]


def test_the_mission_file_is_the_mission():
    problem = varnoke.load_problem(ROOT / "problems/mission.toml")
    for mine, theirs in zip(problem.bounds(), varnoke.bounds()):
        assert np.array_equal(bits(mine), bits(theirs))
    X = _draws(problem, 50, seed=3)
    assert np.array_equal(bits(problem.objectives(X)), bits(varnoke.objectives(X)))
    assert problem.get_name() == problem.name and problem.vector_size == 22


def _row_keys(fields):
    head = [int(v) for v in fields[0].split()]
    kind, n, codes = head[0], head[1], head[2:]
    target = [float(v) for v in fields[1].split()]
    custom = [float(v) for v in fields[2].split()]
    distance = float(fields[3])
    x = np.array([float(v) for v in fields[4].split()])
    names = [PLANETS[c - 1] if c < 10 else "Target" for c in codes]
    keys = {"objective": KINDS[kind], "sequence": names,
            "bounds": {"departure_mjd2000": [-20000.0, 20000.0], "launch_speed_km_s": [0, 10],
                       "leg_days": [10, 3000], "manoeuvre_fraction": [0.01, 0.99]}}
    if n > 2:
        keys["bounds"]["flyby_radius"] = [1.05, 10]
    if kind == 5:
        keys["bounds"]["final_flyby_radius"] = [1.05, 10]
        keys["time_to_distance"] = {"distance_au": distance,
                                    "total_delta_v_threshold_km_s": 1e9,
                                    "onboard_delta_v_threshold_km_s": 1e9}
    if kind in (0, 1):
        keys["orbit_insertion"] = {"eccentricity": target[0], "pericentre_radius_km": target[1]}
    if 10 in codes:
        element_keys = ["semi_major_axis_au", "eccentricity", "inclination_deg",
                        "ascending_node_deg", "argument_of_pericentre_deg", "mean_anomaly_deg",
                        "epoch_mjd", "mu_km3_s2"]
        keys["custom_body"] = {"name": "Target", **dict(zip(element_keys, custom))}
    return keys, x


def test_general_reference_through_problems_made_from_keys():
    rows = [line for line in GENERAL.read_text().splitlines() if line and not line.startswith("#")]
    assert len(rows) == 240
    for line in rows:
        fields = [f.strip() for f in line.split("|")]
        keys, x = _row_keys(fields)
        expected = np.array([int(fields[5].split()[1], 16)], dtype=np.uint64)
        # As a dict and as keywords alike.
        assert bits([varnoke.TrajectoryProblem(keys).objective(x)])[0] == expected[0], line
        assert bits([varnoke.TrajectoryProblem(**keys).objective(x)])[0] == expected[0], line


def test_report_and_plot_of_a_problem():
    import matplotlib
    matplotlib.use("Agg")
    problem = varnoke.load_problem(ROOT / "problems/time_to_25_au.toml")
    result = problem.optimize(seed=2, max_evals=30_000, threads=2)
    assert result.x.shape == (16,) and result.fun == problem.objective(result.x)
    document = problem.report(result.x)
    assert document["objective"] == result.fun and document["objective_unit"] == "years"
    assert document["legs"][-1]["to"] == "Jupiter"
    assert document["time_to_distance"]["distance_au"] == 25.0
    ax = problem.plot(result.x)
    assert ax.get_title(loc="left").startswith("Earth-Venus-Earth-Jupiter, time to 25 AU")


@pytest.mark.parametrize("keys, message", [
    ({"objective": "rendezvous", "sequence": ["Earth"]},
     "TrajectoryProblem(...): sequence: needs at least two bodies"),
    ({"objective": "rendezvous", "sequence": ["Earth", "Vulcan"]}, 'unknown body "Vulcan"'),
    ({"objective": "fast", "sequence": ["Earth", "Mars"]}, "objective: expected one of"),
    ({"objective": "rendezvous", "sequence": ["Earth", "Mars"], "colour": "red"},
     "colour: unknown key"),
    ({"objective": "rendezvous", "sequence": ["Earth", "Mars"],
      "bounds": {"departure_mjd2000": [2, 1]}}, "bounds.departure_mjd2000: the lower bound 2"),
    # Once a crash of the interpreter.
    ({"objective": "rendezvous", "sequence": ["Earth", "Mars"], "bounds": {"leg_days": 300}},
     "bounds.leg_days: expected a pair"),
])
def test_rejections_name_the_key(keys, message):
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")
                       .replace(".", r"\.")):
        varnoke.TrajectoryProblem(keys)


def test_rejections_of_files_vectors_and_values(tmp_path):
    bad = tmp_path / "bad.toml"
    bad.write_text('objective = "rendezvous"\nsequence = ["Earth", "Uranus", "Mars"]\n')
    with pytest.raises(ValueError, match=r"bad\.toml:2: sequence: a flyby of Uranus"):
        varnoke.load_problem(bad)
    with pytest.raises(ValueError, match="cannot read the problem file"):
        varnoke.load_problem(tmp_path / "absent.toml")
    problem = varnoke.load_problem(ROOT / "problems/earth_mars_rendezvous.toml")
    with pytest.raises(ValueError, match=r"expected one decision vector of 6 entries"):
        problem.objective(np.zeros(22))
    with pytest.raises(TypeError, match="expected real numbers"):
        problem.objective(["a"] * 6)
    with pytest.raises(TypeError, match="not a value of a problem file"):
        varnoke.TrajectoryProblem(objective="rendezvous", sequence={"Earth"})
    with pytest.raises(TypeError, match="as a dict or as keywords"):
        varnoke.TrajectoryProblem({"objective": "rendezvous"}, sequence=["Earth", "Mars"])


_ROCK = {"semi_major_axis_au": 1.5, "eccentricity": 0.1, "inclination_deg": 1.0,
         "ascending_node_deg": 2.0, "argument_of_pericentre_deg": 3.0, "mean_anomaly_deg": 4.0,
         "epoch_mjd": 60000.0}
_BOX = {"departure_mjd2000": [7000, 8000], "launch_speed_km_s": [0, 4], "leg_days": [100, 400],
        "manoeuvre_fraction": [0.1, 0.9]}


def test_names_in_any_script():
    # U+00E8 and U+2C5E are among the code points the TOML reader cannot
    # take as they are; the loader hands them to it as escapes.
    name = "Com\u00e8te \u2c5e \u6728\u661f"
    problem = varnoke.TrajectoryProblem(name=name, objective="rendezvous",
                                        sequence=["Earth", "V\u00e9nus"],
                                        custom_body={"name": "V\u00e9nus", **_ROCK}, bounds=_BOX)
    assert problem.name == name and problem.sequence == ["Earth", "V\u00e9nus"]


def test_a_lone_surrogate_is_refused_in_a_line_of_its_own():
    with pytest.raises(ValueError) as refused:
        varnoke.TrajectoryProblem(name="Com\ud800te", objective="rendezvous",
                                  sequence=["Earth", "Mars"], bounds=_BOX)
    assert str(refused.value) == ("TrajectoryProblem(...): name: the text holds U+D800, a lone "
                                  "surrogate, which is no character")


def test_units_that_look_wrong_warn_and_load():
    with pytest.warns(UserWarning, match=r"^TrajectoryProblem\(\.\.\.\): "
                      r"bounds\.launch_speed_km_s: 2000 km/s is beyond any launch"):
        problem = varnoke.TrajectoryProblem(objective="rendezvous", sequence=["Earth", "Mars"],
                                            bounds={**_BOX, "launch_speed_km_s": [2000, 5000]})
    assert problem.bounds()[1][1] == 5000


def test_a_search_that_finds_no_finite_objective_says_so():
    # A semi-major axis of 1e-300 AU overflows the orbit: NaN everywhere.
    with pytest.warns(UserWarning, match="semi_major_axis_au"):
        problem = varnoke.TrajectoryProblem(
            objective="rendezvous", sequence=["Earth", "Rock"],
            custom_body={"name": "Rock", **_ROCK, "semi_major_axis_au": 1e-300}, bounds=_BOX)
    result = problem.optimize(seed=1, max_evals=2000, threads=2)
    assert not result.success and result.x.size == 0 and np.isnan(result.fun)
    assert result.message == "no finite objective in 2000 evaluations"


def test_ephemeris_choice_in_python(varnoke_eval, tmp_path):
    """[ephemeris] through Python as on the command line: ERFA's theory gives
    the command's bits and other numbers than the mean elements; a kernel
    without the sequence's body is refused at loading."""
    text = (ROOT / "problems/earth_mars_rendezvous.toml").read_text()
    erfa = tmp_path / "erfa.toml"
    erfa.write_text(text + '\n[ephemeris]\nsource = "erfa-plan94"\n')
    problem = varnoke.load_problem(erfa)
    X = _draws(problem, 50, seed=7)
    vectors = tmp_path / "vectors.txt"
    vectors.write_text("".join(" ".join(repr(v) for v in x) + "\n" for x in X))
    out = subprocess.run([varnoke_eval, "eval", "--problem", str(erfa), str(vectors)],
                         check=True, capture_output=True, text=True).stdout
    expected = np.array([float(line) for line in out.split()])
    assert np.array_equal(bits(problem.objectives(X, threads=2)), bits(expected))
    mean = varnoke.load_problem(ROOT / "problems/earth_mars_rendezvous.toml")
    assert not np.array_equal(mean.objectives(X), expected)

    kernel = ROOT / "varnoke/ephemerides/testdata/planets_ltl.bsp"
    (tmp_path / "planets_ltl.bsp").write_bytes(kernel.read_bytes())
    jupiter = tmp_path / "jupiter.toml"
    jupiter.write_text('objective = "rendezvous"\nsequence = ["Earth", "Jupiter"]\n'
                       '[ephemeris]\nsource = "spk"\nkernels = ["planets_ltl.bsp"]\n'
                       '[bounds]\ndeparture_mjd2000 = [0, 300]\nlaunch_speed_km_s = [0.0, 4.0]\n'
                       'leg_days = [100.0, 600.0]\nmanoeuvre_fraction = [0.1, 0.9]\n')
    with pytest.raises(ValueError, match=r"jupiter\.toml:3: ephemeris: .*no kernel has NAIF body 5"):
        varnoke.load_problem(jupiter)
