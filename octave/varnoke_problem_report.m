% varnoke_problem_report  What a trajectory of any problem file does.
%
%   s = varnoke_problem_report(FILE, x)
%
%   The report of the trajectory of the column x for the problem of the TOML
%   problem file FILE: the fields of varnoke report --problem FILE --format
%   json for x, bit for bit, with the problem's body names (the custom
%   body's own), the legs counted from 1, s.path (3xK, km, the sampled
%   path) and s.path_pieces, as varnoke_report gives for the mission. For
%   the time-to-distance objective s.time_to_distance tells when the
%   distance is reached.
%
%   x is a real double column of as many entries as the problem's vector.
%
%   Errors (Octave puts "varnoke_problem_report: " in front of each):
%     not exactly two inputs and one output:
%       Expected a problem file's name and one vector, and one result:
%       s = varnoke_problem_report(FILE, x)
%     FILE not a char row, a file that does not load, x of another class:
%       as for varnoke_problem
%     x not a column of the vector's size:
%       Expected a column vector of size 6
%     an objective that is not finite (nothing to report):
%       the objective is NaN: no report
%
%   See also varnoke_problem, varnoke_report.
