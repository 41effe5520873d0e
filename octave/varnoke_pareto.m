% varnoke_pareto  The trade-off of velocity change against flight time.
%
%   [F, S, X, info] = varnoke_pareto('seed', S, 'max_evals', N, ...)
%
%   The front search of `varnoke pareto` and Python's varnoke.pareto: the
%   decision vectors of which none found is better in both the objective
%   (the total velocity change, km/s) and a second objective, sorted by the
%   second; the same seed gives the same front, bit for bit, in all three
%   and on any number of threads. Options, as name, value pairs:
%
%     'second'      'flight-time' (the legs summed, days; the default),
%                   'arrival-date' (MJD2000) or 'launch-speed' (km/s)
%     'seed'        a whole number >= 0 (default 1)
%     'max_evals'   evaluations in all, exactly (default 50e6)
%     'time'        stop after this many seconds of wall time
%     'threads'     threads to evaluate on (default: one per CPU that
%                   Octave may use)
%     'points'      the most points kept, 2 to 1000 (default 100)
%     'problem'     a TOML problem file's name: its problem and box
%                   instead of the mission's
%
%   F (1xm) holds the objectives, descending, S (1xm) the second
%   objectives, ascending, X (22xm; the problem's vector size) the vectors,
%   one per column: F(j) is varnoke(X(:, j)) bit for bit. info is a struct:
%   evaluations, seconds, stopped ('budget' or 'time'), seed and second.
%   Octave cannot interrupt the call: choose the budget, or 'time', to fit.
%
%   Example:
%     [F, S, X] = varnoke_pareto('seed', 1, 'max_evals', 1e6);
%     plot(S, F, 'o-'); xlabel('flight time (days)'); ylabel('km/s');
%
%   See also varnoke, varnoke_optimize, varnoke_report.
