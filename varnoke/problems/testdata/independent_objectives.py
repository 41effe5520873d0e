#!/usr/bin/env python3
"""Objectives of the example problems by a second route through the model.

Written apart from the C++ code and sharing nothing with it: the problem
files are read with Python's own tomllib, the planets' mean elements are
turned into states with the textbook perifocal rotation, coasts are
propagated with universal variables, transfer arcs come from a
universal-variable Lambert solver (bisection on z), and the time to reach a
distance is found by stepping and bisecting the propagated orbit, not from
Kepler's equation in closed form. Only the constants and the mean-element
tables are the model's own.

    /usr/bin/python3 independent_objectives.py ../../../problems

prints, for a few vectors drawn from each example's box with a fixed
seed and for the best vector found, the vector and its objective;
examples_test.cpp holds the output.
"""

import datetime
import math
import random
import sys
import tomllib

SUN_MU = 1.32712428e11
AU = 149597870.66
DAY = 86400.0
MU = [1.32712428e11, 22321.0, 324860.0, 398601.19, 42828.3, 126700000.0,
      37939519.70883, 5780000.0, 6800000.0]
RADIUS = [2440.0, 6052.0, 6378.0, 3397.0, 71492.0, 60330.0]
PLANETS = ["Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus",
           "Neptune"]

# Mean elements of codes 1 to 8 in T = (mjd2000 + 36525) / 36525:
# a (AU); e, i, raan, argument of pericentre, M as cubics (degrees).
A = [0.3870986, 0.7233316, 1.00000023, 1.523688399, 5.202561, 9.554747,
     19.21814, 30.10957]
ECC = [[0.20561421, 2.046e-05, -3e-08, 0], [0.00682069, -4.774e-05, 9.1e-08, 0],
       [0.01675104, -4.18e-05, -1.26e-07, 0], [0.0933129, 9.2064e-05, -7.7e-08, 0],
       [0.04833475, 0.00016418, -4.676e-07, -1.7e-09],
       [0.05589232, -0.0003455, -7.28e-07, 7.4e-10],
       [0.0463444, -2.658e-05, 7.7e-08, 0], [0.00899704, 6.33e-06, -2e-09, 0]]
INC = [[7.0028805555555556, 0.0018608333333333333, -1.8333333333333333e-05, 0],
       [3.3936305555555557, 0.0010058333333333334, -9.722222222222222e-07, 0],
       [0, 0, 0, 0],
       [1.8503333333333334, -0.000675, 1.261111111111111e-05, 0],
       [1.308736111111111, -0.005696111111111111, 3.888888888888889e-06, 0],
       [2.4925194444444445, -0.003918888888888889, -1.5488888888888888e-05,
        4.444444444444445e-08],
       [0.7724638888888888, 0.0006252777777777778, 3.95e-05, 0],
       [1.7792416666666666, -0.00954361111111111, -9.11111111111111e-06, 0]]
RAAN = [[47.145944444444446, 1.1852083333333334, 0.0001738888888888889, 0],
        [75.77964722222222, 0.89985, 0.00041, 0], [0, 0, 0, 0],
        [48.78644166666667, 0.7709916666666666, -1.388888888888889e-06,
         -5.333333333333334e-06],
        [99.44338611111111, 1.01053, 0.00035222222222222225, -8.511111111111111e-06],
        [112.79038888888888, 0.8731951388888889, -0.00015218055555555555,
         -5.305555555555556e-06],
        [73.47709722222223, 0.49866777777777777, 0.0013116666666666667, 0],
        [130.68135833333332, 1.098935, 0.00024986666666666665, -4.717777777777778e-06]]
ARGP = [[28.753752777777777, 0.37028055555555556, 0.00012083333333333333, 0],
        [54.38418611111111, 0.5081861111111111, -0.0013863888888888888, 0],
        [101.22083333333333, 1.719175, 0.0004527777777777778, 3.3333333333333333e-06],
        [285.4317611111111, 1.0697666666666668, 0.00013125, 4.138888888888889e-06],
        [273.27754166666665, 0.5994316666666667, 0.00070405, 5.077777777777778e-06],
        [338.30777222222224, 1.0852206944444445, 0.0009785416666666666,
         9.916666666666666e-06],
        [98.07155277777778, 0.985765, -0.0010744722222222223, -6.055555555555556e-07],
        [276.0459666666667, 0.3256394444444444, 0.00014095, 4.1133333333333335e-06]]
MEAN = [[102.27938055555556, 149472.51528888888, 6.3888888888888885e-06, 0],
        [212.60321944444445, 58517.803875, 0.0012860555555555555, 0],
        [358.4758444444444, 35999.04975, -0.00015027777777777777, -3.3333333333333333e-06],
        [319.529425, 19139.8585, 0.00018080555555555555, 1.1944444444444443e-06],
        [225.3283277777778, 3034.692023888889, -0.0007215888888888889, 1.7844444444444444e-06],
        [175.46621666666667, 1221.5514677777778, -0.0005018194444444445,
         -5.194444444444445e-06],
        [72.64881944444444, 428.37911305555554, 7.884444444444444e-05, 1.111111111111111e-09],
        [37.730669444444445, 218.46133972222222, -7.033333333333334e-05, 0]]


def add(u, w): return [u[0] + w[0], u[1] + w[1], u[2] + w[2]]
def sub(u, w): return [u[0] - w[0], u[1] - w[1], u[2] - w[2]]
def scale(s, u): return [s * u[0], s * u[1], s * u[2]]
def dot(u, w): return u[0] * w[0] + u[1] * w[1] + u[2] * w[2]
def norm(u): return math.sqrt(dot(u, u))
def unit(u): return scale(1.0 / norm(u), u)


def cross(u, w):
    return [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]


def cubic(c, t): return c[0] + t * (c[1] + t * (c[2] + t * c[3]))


def planet_state(mjd2000, code):
    """Mean elements to a heliocentric state (km, km/s) by the perifocal
    frame rotated by the node, inclination and argument of pericentre."""
    k = code - 1
    t = (mjd2000 + 36525.0) / 36525.0
    a = A[k] * AU
    e = cubic(ECC[k], t)
    deg = math.pi / 180.0
    i, node, w = cubic(INC[k], t) * deg, cubic(RAAN[k], t) * deg, cubic(ARGP[k], t) * deg
    m = math.fmod(cubic(MEAN[k], t) * deg, 2 * math.pi)
    big_e = m
    for _ in range(60):  # Newton on E - e sin E = M, converged long before
        big_e -= (big_e - e * math.sin(big_e) - m) / (1 - e * math.cos(big_e))
    b = a * math.sqrt(1 - e * e)
    r = a * (1 - e * math.cos(big_e))
    p_pf = [a * (math.cos(big_e) - e), b * math.sin(big_e), 0.0]
    v_pf = [-math.sqrt(SUN_MU * a) / r * math.sin(big_e),
            math.sqrt(SUN_MU * a) / r * math.sqrt(1 - e * e) * math.cos(big_e), 0.0]

    def rotate(u):
        cw, sw, ci, si, cn, sn = (math.cos(w), math.sin(w), math.cos(i), math.sin(i),
                                  math.cos(node), math.sin(node))
        x1, y1 = cw * u[0] - sw * u[1], sw * u[0] + cw * u[1]  # argument of pericentre
        y2, z2 = ci * y1, si * y1  # inclination
        return [cn * x1 - sn * y2, sn * x1 + cn * y2, z2]  # node

    return rotate(p_pf), rotate(v_pf)


def stumpff(z):
    if z > 1e-8:
        s = math.sqrt(z)
        return (1 - math.cos(s)) / z, (s - math.sin(s)) / s ** 3
    if z < -1e-8:
        s = math.sqrt(-z)
        return (math.cosh(s) - 1) / -z, (math.sinh(s) - s) / s ** 3
    return 0.5 - z / 24 + z * z / 720, 1.0 / 6 - z / 120 + z * z / 5040


def propagate(r0, v0, dt, mu=SUN_MU):
    """Universal-variable two-body propagation by dt seconds."""
    rn, vr = norm(r0), dot(r0, v0) / norm(r0)
    alpha = 2 / rn - dot(v0, v0) / mu
    chi = math.sqrt(mu) * abs(alpha) * dt if alpha > 0 else math.sqrt(mu) * dt / rn
    for _ in range(200):
        z = alpha * chi * chi
        c, s = stumpff(z)
        f = (rn * vr / math.sqrt(mu) * chi * chi * c + (1 - alpha * rn) * chi ** 3 * s
             + rn * chi - math.sqrt(mu) * dt)
        df = (rn * vr / math.sqrt(mu) * chi * (1 - z * s) + (1 - alpha * rn) * chi * chi * c
              + rn)
        step = f / df
        chi -= step
        if abs(step) < 1e-13 * max(1.0, abs(chi)):
            break
    z = alpha * chi * chi
    c, s = stumpff(z)
    f = 1 - chi * chi / rn * c
    g = dt - chi ** 3 / math.sqrt(mu) * s
    r = add(scale(f, r0), scale(g, v0))
    rr = norm(r)
    fdot = math.sqrt(mu) / (rr * rn) * (alpha * chi ** 3 * s - chi)
    gdot = 1 - chi * chi / rr * c
    return r, add(scale(fdot, r0), scale(gdot, v0))


def lambert(r1, r2, dt, long_way, mu=SUN_MU):
    """Zero-revolution Lambert arc by universal variables, z found by
    bisection (the time of flight grows with z)."""
    n1, n2 = norm(r1), norm(r2)
    angle = math.acos(max(-1.0, min(1.0, dot(r1, r2) / (n1 * n2))))
    if long_way:
        angle = 2 * math.pi - angle
    big_a = math.sin(angle) * math.sqrt(n1 * n2 / (1 - math.cos(angle)))

    def y_of(z):
        c, s = stumpff(z)
        return n1 + n2 + big_a * (z * s - 1) / math.sqrt(c)

    def time_of(z):
        c, s = stumpff(z)
        y = y_of(z)
        return ((y / c) ** 1.5 * s + big_a * math.sqrt(y)) / math.sqrt(mu)

    low = -1.0  # down to a z where y < 0 or the arc is quicker than dt
    while y_of(low) >= 0 and time_of(low) > dt:
        low *= 2
    high = 4 * math.pi ** 2 * (1 - 1e-12)
    for _ in range(400):
        mid = 0.5 * (low + high)
        if y_of(mid) < 0 or time_of(mid) < dt:
            low = mid
        else:
            high = mid
    z = 0.5 * (low + high)
    y = y_of(z)
    f = 1 - y / n1
    g = big_a * math.sqrt(y / mu)
    gdot = 1 - y / n2
    v1 = scale(1 / g, sub(r2, scale(f, r1)))
    v2 = scale(1 / g, sub(scale(gdot, r2), r1))
    return v1, v2


def flyby(v_in, v_body, rp, mu, gamma):
    """Unpowered flyby: turn the relative velocity by the hyperbola's angle
    in the plane that gamma sets about the incoming direction."""
    rel = sub(v_in, v_body)
    speed = norm(rel)
    delta = 2 * math.asin(1 / (1 + rp * speed * speed / mu))
    e1 = unit(rel)
    e2 = unit(cross(e1, unit(v_body)))
    e3 = cross(e1, e2)
    turned = add(scale(math.cos(delta), e1),
                 scale(math.sin(delta), add(scale(math.cos(gamma), e2), scale(math.sin(gamma), e3))))
    return add(v_body, scale(speed, turned))


def time_to_distance(r0, v0, distance_km):
    """Seconds until the orbit from (r0, v0) first reaches the distance
    moving outwards; None if it never does. Steps that grow from a day but
    stay below a fiftieth of the period, then bisection."""
    energy = dot(v0, v0) / 2 - SUN_MU / norm(r0)
    h = norm(cross(r0, v0))
    longest = math.inf
    if energy < 0:
        a = -SUN_MU / (2 * energy)
        e = math.sqrt(max(0.0, 1 - h * h / (SUN_MU * a)))
        if a * (1 + e) < distance_km:
            return None
        longest = 2 * math.pi * math.sqrt(a ** 3 / SUN_MU) / 50
    step = DAY
    t = 0.0
    while True:
        r, v = propagate(r0, v0, t + step)
        if norm(r) >= distance_km and dot(r, v) > 0:
            break
        t += step
        step = min(step * 1.2, longest)
    low, high = t, t + step
    for _ in range(200):
        mid = 0.5 * (low + high)
        r, v = propagate(r0, v0, mid)
        if norm(r) >= distance_km and dot(r, v) > 0:
            high = mid
        else:
            low = mid
    return 0.5 * (low + high)


def objective(problem, x):
    names = problem["sequence"]
    codes = [PLANETS.index(name) + 1 for name in names]
    n = len(codes)
    kind = problem["objective"]
    epochs = [x[0]]
    for i in range(n - 1):
        epochs.append(epochs[-1] + x[4 + i])
    states = [planet_state(epochs[i], codes[i]) for i in range(n)]

    r0, big_v0 = states[0]
    k_hat = unit(cross(r0, big_v0))
    i_hat = unit(big_v0)
    j_hat = cross(k_hat, i_hat)
    theta = 2 * math.pi * x[2]
    phi = math.acos(2 * x[3] - 1) - math.pi / 2
    v_inf = scale(x[1], add(add(scale(math.cos(theta) * math.cos(phi), i_hat),
                                scale(math.sin(theta) * math.cos(phi), j_hat)),
                            scale(math.sin(phi), k_hat)))
    position, velocity = r0, add(big_v0, v_inf)
    changes = []
    for leg in range(n - 1):
        if leg > 0:
            body_v = states[leg][1]
            rp = RADIUS[codes[leg] - 1] * x[2 * n + 2 + leg - 1]
            velocity = flyby(velocity, body_v, rp, MU[codes[leg]], x[3 * n + leg - 1])
            position = states[leg][0]
        eta, days = x[n + 3 + leg], x[4 + leg]
        r_d, v_d = propagate(position, velocity, eta * days * DAY)
        target = states[leg + 1][0]
        long_way = cross(r_d, target)[2] <= 0
        v_a, v_b = lambert(r_d, target, (1 - eta) * days * DAY, long_way)
        changes.append(norm(sub(v_a, v_d)))
        velocity = v_b
    arrival = norm(sub(states[-1][1], velocity))
    if kind.startswith("rendezvous"):
        changes.append(arrival)
    elif kind.startswith("orbit-insertion"):
        mu = MU[codes[-1]]
        rp = problem["orbit_insertion"]["pericentre_radius_km"]
        e = problem["orbit_insertion"]["eccentricity"]
        changes.append(abs(math.sqrt(arrival ** 2 + 2 * mu / rp) - math.sqrt(mu * (1 + e) / rp)))
    else:
        changes.append(0.0)
    total = sum(changes)
    if kind.endswith("+launch"):
        return total + x[1]
    if kind != "time-to-distance":
        return total
    out = flyby(velocity, states[-1][1], RADIUS[codes[-1] - 1] * x[4 * n - 2],
                MU[codes[-1]], x[4 * n - 1])
    settings = problem["time_to_distance"]
    seconds = time_to_distance(states[-1][0], out, settings["distance_au"] * AU)
    if seconds is None:
        return 100000.0
    penalty = (max(0.0, total + x[1] - settings.get("total_delta_v_threshold_km_s", math.inf))
               + max(0.0, total - settings.get("onboard_delta_v_threshold_km_s", math.inf)))
    return (seconds / DAY + penalty * 3652.5 + sum(x[4:n + 3])) / 365.25


def box(problem):
    n = len(problem["sequence"])
    bounds = problem["bounds"]

    def days(value):
        if isinstance(value, datetime.date):
            return float((value - datetime.date(2000, 1, 1)).days)
        return value

    def pairs(key, count, default=None):
        if count == 0:
            return []
        value = bounds.get(key, default)
        value = [value] * count if not isinstance(value[0], list) else value
        return [[days(low), days(high)] for low, high in value]

    entries = (pairs("departure_mjd2000", 1) + pairs("launch_speed_km_s", 1)
               + pairs("launch_u", 1, [0, 1]) + pairs("launch_v", 1, [0, 1])
               + pairs("leg_days", n - 1) + pairs("manoeuvre_fraction", n - 1)
               + pairs("flyby_radius", n - 2)
               + pairs("flyby_plane_angle_rad", n - 2, [-math.pi, math.pi]))
    if problem["objective"] == "time-to-distance":
        entries += pairs("final_flyby_radius", 1) + pairs("final_flyby_plane_angle_rad", 1,
                                                          [-math.pi, math.pi])
    return entries


# The best vectors varnoke optimize found for each example (5 seeds of 10
# million evaluations, docs/problems.md): trajectories that fly, with no
# budget term for time-to-distance.
BEST = {
    "earth_mars_rendezvous": [10526.178476229508, 2.3560770130524897, 0.9987126421477011, 0.42702567998497865, 536.8495200279341, 0.5279948060174064],
    "jupiter_orbit_insertion": [12132.05504854601, 4.44658105270351, 0.43896184249855874, 0.4926164165601726, 159.58622413224208, 676.5639043723263, 840.149591790697, 1027.3112109251238, 0.29279830060918216, 0.5237192229225599, 0.4680161811503223, 0.0643248556329509, 2.449398912429534, 1.632578837817824, 1.2956566318803535, -1.6344776962478476, -1.5971420162963614, -1.1488757033598773],
    "time_to_25_au": [12745.707010939908, 5.677667346078538, 0.4091690262398269, 0.3808344570558778, 146.06765959421062, 533.7829411462906, 443.9343088813642, 0.01, 0.24789848956265226, 0.010000000052988128, 1.0735663509166928, 1.0500000000000314, -1.2049213622300239, -1.7436970442483932, 3.60726808831783, -1.5663921393867608],
}


def main(folder):
    for name in ["earth_mars_rendezvous", "jupiter_orbit_insertion", "time_to_25_au"]:
        with open(f"{folder}/{name}.toml", "rb") as f:
            problem = tomllib.load(f)
        generator = random.Random(name)
        print(f"// {name}")
        draws = [[round(low + generator.random() * (high - low), 6) for low, high in box(problem)]
                 for _ in range(4)]
        for x in draws + [BEST[name]]:
            print("{" + ", ".join(repr(v) for v in x) + "},", repr(objective(problem, x)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
