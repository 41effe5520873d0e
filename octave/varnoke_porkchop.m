% varnoke_porkchop  Direct transfers between two planets over a porkchop grid.
%
%   s = varnoke_porkchop(DEPARTURE, ARRIVAL, DEPART, ARRIVE, STEP)
%
%   DEPARTURE and ARRIVAL are planet names ('Earth', 'Mars', any case);
%   DEPART and ARRIVE the spans of departure and arrival epochs, [FROM TO]
%   in MJD2000 days (datenum(date) - datenum('2000-01-01')); STEP the days
%   between epochs on both axes. The zero-revolution Lambert transfer of
%   every cell, prograde, as varnoke porkchop computes it, on all cores:
%
%     s.departure_mjd2000   n x 1, the departure epochs
%     s.arrival_mjd2000     m x 1, the arrival epochs
%     s.flight_days         n x m, arrival minus departure
%     s.c3                  n x m, launch energy (km^2/s^2)
%     s.departure_vinf      n x m, departure excess speed (km/s)
%     s.arrival_vinf        n x m, arrival excess speed (km/s)
%     s.total_vinf          n x m, their sum (km/s)
%
%   A cell without a transfer (arrival not after departure, the planets in
%   line with the Sun) holds NaN. Malformed spans or steps are an error
%   that says what is wrong.
%
%   Example: the 2026 Earth to Mars opportunity and its least C3
%     s = varnoke_porkchop('Earth', 'Mars', [9770 9830], [10040 10160], 2);
%     [c3, k] = min(s.c3(:));
%     [i, j] = ind2sub(size(s.c3), k);
%     printf('least C3 %.2f km^2/s^2, %g days\n', c3, s.flight_days(i, j))
%     contour(s.departure_mjd2000, s.arrival_mjd2000, s.c3', [9 10 12 15 20])
%
%   See also varnoke, varnoke_problem.
