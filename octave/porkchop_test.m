% varnoke_porkchop: bit for bit the numbers of varnoke porkchop --format
% csv on the same grid, NaN where the command leaves the fields empty; the
% help text's example; malformed calls refused with what is wrong.
%
% Usage: octave-cli porkchop_test.m MODULE_DIR VARNOKE_PROGRAM

args = argv();
addpath(args{1});
program = args{2};

failures = 0;
source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));

% Departures 9770 to 9790 and arrivals 9760 to 10100 in steps of 10 days:
% the first arrivals are before the departures.
s = varnoke_porkchop('Earth', 'Mars', [9770 9790], [9760 10100], 10);
failures = check(failures, isequal(size(s.c3), [3 35]), 'a 3 x 35 grid');
[status, text] = system(sprintf(['"%s" porkchop Earth Mars --depart 9770 9790 --arrive 9760 ' ...
                                 '10100 --step 10 --format csv'], program));
failures = check(failures, status == 0, 'varnoke porkchop ran');
rows = strsplit(strtrim(text), "\n");
failures = check(failures, numel(rows) == 1 + 3 * 35, 'one CSV line per cell');
same = true;
for r = 2:numel(rows)
  fields = strsplit(rows{r}, ',', 'CollapseDelimiters', false);
  i = floor((r - 2) / 35) + 1;
  j = mod(r - 2, 35) + 1;
  values = [s.departure_mjd2000(i), s.arrival_mjd2000(j), s.flight_days(i, j), s.c3(i, j), ...
            s.departure_vinf(i, j), s.arrival_vinf(i, j), s.total_vinf(i, j)];
  for f = 1:7
    if isempty(fields{f})
      same = same && isnan(values(f));
    else
      same = same && str2double(fields{f}) == values(f);
    end
  end
end
failures = check(failures, same, 'every cell as the command gives it');
failures = check(failures, isnan(s.c3(1, 1)) && s.flight_days(1, 1) == -10, 'no transfer: NaN');

% The help text's example.
s = varnoke_porkchop('Earth', 'Mars', [9770 9830], [10040 10160], 2);
[c3, k] = min(s.c3(:));
failures = check(failures, c3 > 9 && c3 < 9.3, sprintf('least C3 of 2026 near 9.14, not %g', c3));

cases = {{'Vulcan', 'Mars', [0 10], [20 30], 1}, 'departure body as a planet', ...
         {'Earth', 'Mars', [10 0], [20 30], 1}, 'must not end before it starts', ...
         {'Earth', 'Mars', [0 10], [20 30], 0}, 'positive number of days', ...
         {'Earth', 'Mars', [0 10 20], [20 30], 1}, 'two real doubles', ...
         {'Earth', 'Mars', [0 10], [20 30]}, 'Expected five inputs'};
for c = 1:2:numel(cases)
  message = '';
  try
    s = varnoke_porkchop(cases{c}{:});
  catch err
    message = err.message;
  end
  failures = check(failures, ~isempty(strfind(message, cases{c + 1})), ...
                   sprintf('refused with "%s", got "%s"', cases{c + 1}, message));
end

if failures > 0
  exit(1);
end
printf('ok\n');
