% varnoke  Total delta-v of one trajectory of the fixed gravity-assist mission.
%
%   f = varnoke(x)
%
%   Evaluates one candidate trajectory of the mission Earth -> Earth -> Mars ->
%   Earth -> Earth -> small body: departure from Earth, four unpowered flybys
%   (Earth, Mars, Earth, Earth) and a rendezvous with a small body given by its
%   own Keplerian elements, with one deep-space manoeuvre on each of the five
%   legs. The module keeps no state: the same x always gives the same f.
%
%   x is a 22x1 real double column vector (full, not sparse). Its entries and
%   the standard search box (lower to upper bound):
%
%     x(1)      departure epoch (MJD2000 days)                    1460 to 1825
%     x(2)      launch hyperbolic excess speed (km/s)                3 to 5
%     x(3)      launch direction u: in-plane angle 2*pi*u            0 to 1
%     x(4)      launch direction v: out-of-plane angle
%               acos(2*v - 1) - pi/2                                 0 to 1
%     x(5)      duration of leg 1, Earth to Earth (days)           300 to 500
%     x(6)      duration of leg 2, Earth to Mars (days)            150 to 800
%     x(7)      duration of leg 3, Mars to Earth (days)            150 to 800
%     x(8)      duration of leg 4, Earth to Earth (days)           300 to 800
%     x(9)      duration of leg 5, Earth to small body (days)      700 to 1850
%     x(10:14)  fraction of legs 1 to 5 flown before the
%               leg's deep-space manoeuvre                        0.01 to 0.9
%     x(15:18)  pericentre radius of the flybys of Earth, Mars,
%               Earth, Earth, in radii of the body flown by       1.05 to 9
%     x(19:22)  plane angle of the same four flybys (rad)          -pi to pi
%
%   The epoch of each body is the departure epoch plus the durations of the
%   legs before it. Values are not checked against the box: any double is
%   evaluated, NaN and Inf included.
%
%   f is a 1x1 double: the total velocity change in km/s, the sum of the five
%   deep-space manoeuvres and of the speed relative to the small body on
%   arrival. The launch excess speed x(2) shapes the trajectory but is not
%   counted in f. For degenerate input (NaN entries, impossible geometry) f is
%   NaN or Inf, returned without an error. A leg whose time of flight is not
%   positive also prints "ERROR in Lambert Solver: Negative Time in input."
%
%   Errors (Octave puts "varnoke: " in front of each message):
%     not exactly one input and one output, including a call as a statement
%     with no output such as "varnoke(x);":
%       Expected one input vector and one result: f = varnoke(x)
%     x not of size 22x1:
%       Expected a column vector of size 22
%     x single, integer, logical, char, complex or sparse:
%       Expected real double values: convert x with double(x) and full(x)
%
%   Example, a good candidate from inside the box:
%     x = [1533.11; 4.11104; 0.737055; 0.766931; ...     % epoch, speed, u, v
%          365.242; 711.623; 260.904; 730.484; 1850; ... % leg durations
%          0.396952; 0.804486; 0.278772; 0.137629; ...
%          0.404203; ...                                 % fractions
%          2.82172; 1.05; 3.27727; 1.18023; ...          % radius factors
%          -1.52501; 1.80682; -1.65377; -1.89387];       % plane angles
%     f = varnoke(x);
%     fprintf('total delta-v: %.6f km/s\n', f);
