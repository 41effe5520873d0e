% varnoke_bounds  The standard search box of the fixed gravity-assist mission.
%
%   [lower, upper] = varnoke_bounds()
%
%   lower and upper are 22x1 real double columns, entry by entry in the
%   units of varnoke's decision vector (help varnoke): days, km/s,
%   fractions, radius factors, rad. Python's varnoke.bounds() and the
%   command line's optimiser search the same box.
%
%   Example: a random vector inside the box, and its objective
%     [lower, upper] = varnoke_bounds();
%     x = lower + rand(22, 1) .* (upper - lower);
%     f = varnoke(x)
%
%   See also varnoke, varnoke_optimize.
