% varnoke_report  What one trajectory of the fixed gravity-assist mission is.
%
%   s = varnoke_report(x)
%
%   Evaluates the 22x1 real double column x as varnoke(x) does (help varnoke
%   lists its entries and the search box) and returns what that evaluation
%   flew, as a struct with the fields of one document of
%   `varnoke report --format json` (docs/report.md), without its source and
%   line, plus the sampled path:
%
%     s.problem           the problem's name (the mission's problem file's)
%     s.objective_kind    'rendezvous'
%     s.objective         varnoke(x), bit for bit (km/s)
%     s.decision_vector   x as a row
%     s.dv_km_s           launch excess speed, the five manoeuvres and the
%                         arrival change, in flight order (km/s)
%     s.launch            the departure: epoch_mjd2000, epoch_calendar,
%                         excess_speed_km_s, in_plane_angle_deg, ...
%     s.legs              1x5 struct array: index (1 to 5; the JSON document
%                         and Python count from 0), duration_days, coast_days,
%                         manoeuvre_epoch_mjd2000, manoeuvre_position_km,
%                         dv_km_s, arc_time_of_flight_days, ...
%     s.flybys            1x4 struct array: body, epoch_calendar,
%                         relative_speed_in_km_s, pericentre_radius_km,
%                         altitude_km, turn_angle_deg, ...
%     s.arrival           relative_speed_km_s, dv_km_s, counted, ...
%     s.events            1x11 struct array in flight order (launch,
%                         manoeuvres, flybys, arrival), the same fields each
%     s.path              3xK heliocentric positions (km) along every coast
%                         and transfer arc, sampled by two-body propagation
%     s.path_pieces       1x10 struct array, in flight order: kind ('coast'
%                         or 'arc'), leg (1 to 5) and columns ([first last],
%                         the columns of s.path that it takes)
%
%   Numbers are doubles (true and false as 1 and 0, a missing value as []),
%   dates char rows. Epochs are MJD2000: days from 2000-01-01T00:00:00
%   without leap seconds; the calendar dates count the same way.
%
%   Example (the semicolon matters: s holds thousands of numbers):
%     s = varnoke_report(x);
%     for p = s.path_pieces
%       k = p.columns(1):p.columns(2);
%       plot(s.path(1, k) / 1.4959787066e8, s.path(2, k) / 1.4959787066e8); hold on
%     end
%     axis equal
%   varnoke_plot(x) draws the whole picture.
%
%   A vector whose objective is not finite (a leg without a transfer arc, a
%   degenerate trajectory) has no trajectory to report: the call fails with
%   "the objective is nan (...): no report", as `varnoke report` and
%   Python's varnoke.report refuse it; varnoke(x) still gives its NaN.
%
%   A malformed call is rejected as varnoke rejects it: one input and one
%   output, a 22x1 column, real full double values.
%
%   See also varnoke, varnoke_batch.
