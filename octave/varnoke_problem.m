% varnoke_problem  Objectives of trajectories of any problem file.
%
%   f = varnoke_problem(FILE, X)
%
%   Evaluates every column of X as one candidate trajectory of the problem
%   that the TOML problem file FILE poses (a sequence of bodies, an
%   objective and a search box: docs/problems.md), spread over the cores.
%   f(j) is, bit for bit, what varnoke eval --problem FILE prints for the
%   same vector, and varnoke_problem('mission.toml', X) equals
%   varnoke_batch(X) for the mission's own file.
%
%   FILE is a char row. X is a real double matrix (full, not sparse) with
%   as many rows as the problem's decision vector has entries: 4n - 2 for
%   a sequence of n bodies, 4n for the time-to-distance objective (varnoke
%   problem FILE prints the layout and the box); M columns, M may be 0.
%
%   f is a 1xM double row: the objective of each column, in km/s, or in
%   years for time-to-distance; NaN or Inf for a degenerate column.
%
%   Errors (Octave puts "varnoke_problem: " in front of each message):
%     not exactly two inputs and one output:
%       Expected a problem file's name and a matrix, and one result row:
%       f = varnoke_problem(FILE, X)
%     FILE not a char row:
%       Expected the problem file's name as a char row
%     a file that cannot be read or is malformed: every fault the loader
%     found, one a line, each with the file, line and key, as
%       mars.toml:6: bounds.leg_days: the lower bound 400 must be below the upper bound 100
%     X without as many rows as the vector has entries:
%       Expected a matrix with 6 rows, one decision vector per column (varnoke
%       problem FILE shows the layout)
%     X single, integer, logical, char, complex or sparse (as for varnoke):
%       Expected real double values: convert x with double(x) and full(x)
%
%   Example, 1000 candidates of an example problem:
%     file = 'problems/earth_mars_rendezvous.toml';
%     lower = [10379; 0; 0; 0; 120; 0.01]; upper = [10744; 6; 1; 1; 450; 0.99];
%     f = varnoke_problem(file, lower + rand(6, 1000) .* (upper - lower));
%
%   See also varnoke_problem_report, varnoke_batch.
