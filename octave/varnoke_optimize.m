% varnoke_optimize  The best trajectory of the mission or of a problem file.
%
%   [x, f, info] = varnoke_optimize('seed', S, 'max_evals', N, ...)
%   [x, f, info] = varnoke_optimize('problem', FILE, ...)
%
%   Searches the standard box (varnoke_bounds) for the decision vector of
%   the lowest total velocity change, or the box of the TOML problem file
%   FILE for its lowest objective, with the optimiser of
%   `varnoke optimize` and Python's varnoke.optimize: the same seed gives
%   the same x, bit for bit, in all three and on any number of threads.
%   Options, as name, value pairs, each value one real double but FILE's:
%
%     'problem'     a problem file's name (default: the mission)
%     'seed'        a whole number >= 0 (default 1)
%     'max_evals'   evaluations in all, exactly (default 50e6: about a
%                   minute on 15 cores)
%     'target'      stop at a best objective of at most this (km/s)
%     'time'        stop after this many seconds of wall time
%     'threads'     threads to evaluate on (default: one per CPU that
%                   Octave may use)
%
%   x is the best vector (22x1, or the problem's size), f its objective
%   evaluated again (varnoke(x) or varnoke_problem(FILE, x), bit for bit),
%   and info a struct: evaluations, seconds, stopped ('budget', 'target' or
%   'time') and seed. A search in which no objective was finite ends with
%   an error that says so.
%   Octave cannot interrupt the call: choose the budget, or 'time', to fit.
%
%   Example:
%     [x, f] = varnoke_optimize('seed', 1, 'max_evals', 1e6);
%     s = varnoke_report(x);
%     file = 'problems/earth_mars_rendezvous.toml';
%     [y, g] = varnoke_optimize('problem', file, 'max_evals', 2e6);
%     varnoke_plot(file, y);
%
%   See also varnoke, varnoke_bounds, varnoke_report, varnoke_problem, varnoke_plot.
