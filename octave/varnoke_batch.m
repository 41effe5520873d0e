% varnoke_batch  Total delta-v of many trajectories of the mission at once.
%
%   f = varnoke_batch(X)
%
%   Evaluates every column of X as one candidate trajectory of the mission
%   that varnoke evaluates, spread over all the processor cores of the
%   machine. f(j) is, bit for bit, the value that varnoke(X(:, j)) returns;
%   only the time differs.
%
%   X is a 22xM real double matrix (full, not sparse), one decision vector
%   per column; help varnoke lists the 22 entries and the standard search box.
%   M may be 0. An array of more dimensions is taken as X(:, :). Values are
%   not checked: any double is evaluated, NaN and Inf included.
%
%   f is a 1xM double row: f(j) the total velocity change in km/s of column
%   j, NaN or Inf for a degenerate column, returned without an error. A
%   22x0 X gives a 1x0 f. Each leg whose time of flight is not positive
%   prints "ERROR in Lambert Solver: Negative Time in input."; with several
%   such columns, in no fixed order.
%
%   Errors (Octave puts "varnoke_batch: " in front of each message):
%     not exactly one input and one output, including a call as a statement
%     with no output such as "varnoke_batch(X);":
%       Expected one input matrix and one result row: f = varnoke_batch(X)
%     X without exactly 22 rows (a 1x22 row vector, [] and zeros(0, 1) too):
%       Expected a matrix with 22 rows, one decision vector per column
%     X single, integer, logical, char, complex or sparse (as for varnoke):
%       Expected real double values: convert x with double(x) and full(x)
%
%   Example, 1000 candidates drawn uniformly from the standard search box:
%     lower = [1460; 3; 0; 0; 300; 150; 150; 300; 700; 0.01 * ones(5, 1); ...
%              1.05 * ones(4, 1); -pi * ones(4, 1)];
%     upper = [1825; 5; 1; 1; 500; 800; 800; 800; 1850; 0.9 * ones(5, 1); ...
%              9 * ones(4, 1); pi * ones(4, 1)];
%     X = lower + rand(22, 1000) .* (upper - lower);
%     f = varnoke_batch(X);
%     [best, j] = min(f);
%     fprintf('best of 1000: %.6f km/s, column %d\n', best, j);
