% varnoke_problem(FILE, X) and varnoke_problem_report(FILE, x): bit for bit
% what varnoke eval --problem and varnoke report --problem --format json
% give; the mission's file gives varnoke_batch's objectives; a file on
% ERFA's theory as the command line evaluates it; the
% rejections with their messages.
%
% Usage: octave-cli problem_test.m MODULE_DIR VARNOKE_PROGRAM PROBLEMS_DIR

args = argv();
addpath(args{1});
program = args{2};
problems = args{3};

failures = 0;
source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));

function message = errorOf(varargin)
  message = '';
  try
    f = varnoke_problem(varargin{:});
  catch err
    message = err.message;
  end
end

% A grid of vectors inside each example problem's box, as text the
% command line reads (%.17g: the same doubles).
names = {'earth_mars_rendezvous', 'jupiter_orbit_insertion', 'time_to_25_au'};
for k = 1:numel(names)
  file = fullfile(problems, [names{k} '.toml']);
  [status, layout] = system(sprintf('"%s" problem "%s"', program, file));
  rows = regexp(layout, '\n\s*\d+\s+[^\n]*?(\S+)\s+(\S+)\s*(?=\n)', 'tokens');
  lower = cellfun(@(r) str2double(r{1}), rows)';
  upper = cellfun(@(r) str2double(r{2}), rows)';
  X = lower + mod((1:numel(lower))' * (1:50) * 0.618034, 1) .* (upper - lower);
  text = tempname();
  fid = fopen(text, 'w');
  fprintf(fid, [repmat('%.17g ', 1, rows_count = numel(lower)) '\n'], X);
  fclose(fid);
  [status, out] = system(sprintf('"%s" eval --problem "%s" "%s"', program, file, text));
  expected = sscanf(out, '%f')';
  f = varnoke_problem(file, X);
  failures = check(failures, status == 0 && isequal(size(f), [1 50]) ...
                   && strcmp(num2hex(f(:))(:)', num2hex(expected(:))(:)'), ...
                   [names{k} ': objectives equal varnoke eval --problem bit for bit']);
  s = varnoke_problem_report(file, X(:, 1));
  [status, json] = system(sprintf('"%s" report --problem "%s" --format json "%s"', ...
                                  program, file, text));
  document = jsondecode(strsplit(json, "\n"){1});
  failures = check(failures, strcmp(num2hex(s.objective), num2hex(document.objective)) ...
                   && strcmp(s.legs(1).from, document.legs(1).from) ...
                   && strcmp(s.objective_unit, document.objective_unit), ...
                   [names{k} ': the report struct is the command line''s report']);
  delete(text);
end

% The mission's own file is the mission.
mission = fullfile(problems, 'mission.toml');
lower = [1460; 3; 0; 0; 300; 150; 150; 300; 700; 0.01 * ones(5, 1); 1.05 * ones(4, 1); -pi * ones(4, 1)];
upper = [1825; 5; 1; 1; 500; 800; 800; 800; 1850; 0.9 * ones(5, 1); 9 * ones(4, 1); pi * ones(4, 1)];
X = lower + rand(22, 20) .* (upper - lower);
failures = check(failures, strcmp(num2hex(varnoke_problem(mission, X))(:)', ...
                                  num2hex(varnoke_batch(X))(:)'), 'mission.toml is the mission');
failures = check(failures, isequal(size(varnoke_problem(mission, zeros(22, 0))), [1 0]), ...
                 'no columns, an empty row');

mars = fullfile(problems, 'earth_mars_rendezvous.toml');
bad = [tempname() '.toml'];
fid = fopen(bad, 'w');
fprintf(fid, 'objective = "rendezvous"\nsequence = ["Earth", "Uranus", "Mars"]\n');
fclose(fid);
cases = {
  {{mars}, 'Expected a problem file''s name and a matrix'}
  {{5, zeros(6, 1)}, 'Expected the problem file''s name as a char row'}
  {{bad, zeros(6, 1)}, [bad ':2: sequence: a flyby of Uranus']}
  {{[bad '.absent'], zeros(6, 1)}, 'cannot read the problem file'}
  {{mars, zeros(22, 1)}, 'Expected a matrix with 6 rows, one decision vector per column'}
  {{mars, single(zeros(6, 1))}, 'Expected real double values'}
  {{mars, sparse(zeros(6, 1))}, 'Expected real double values'}
};
for k = 1:numel(cases)
  message = errorOf(cases{k}{1}{:});
  failures = check(failures, ~isempty(strfind(message, cases{k}{2})), ...
                   sprintf('rejection %d: "%s" holds "%s"', k, message, cases{k}{2}));
end
% A launch speed in m/s loads, with a warning that says so.
fid = fopen(bad, 'w');
fprintf(fid, ['objective = "rendezvous"\nsequence = ["Earth", "Mars"]\n[bounds]\n' ...
              'departure_mjd2000 = [7000, 8000]\nlaunch_speed_km_s = [2000, 5000]\n' ...
              'leg_days = [100, 400]\nmanoeuvre_fraction = [0.1, 0.9]\n']);
fclose(fid);
lastwarn('');
f = varnoke_problem(bad, [7500; 3000; 0.5; 0.5; 200; 0.5]);
[text, id] = lastwarn();
failures = check(failures, isscalar(f) && strcmp(id, 'varnoke:problem:unit') ...
                 && strcmp(text, ['varnoke_problem: ' bad ':5: bounds.launch_speed_km_s: 2000 km/s is beyond any ' ...
                                  'launch: the unit is km/s (2000 m/s is 2 km/s)']), ...
                 sprintf('a launch speed in m/s warns: "%s"', text));
delete(bad);
try
  s = varnoke_problem_report(mars, zeros(22, 1));
  failures = check(failures, false, 'a report of a vector of the wrong size');
catch err
  failures = check(failures, ~isempty(strfind(err.message, 'Expected a column vector of size 6')), ...
                   'the report refuses a vector of the wrong size');
end

% [ephemeris]: ERFA's theory gives varnoke eval --problem's bits; a kernel
% without the sequence's body is refused when the file is loaded.
theory = [tempname() '.toml'];
fid = fopen(theory, 'w');
fprintf(fid, '%s\n[ephemeris]\nsource = "erfa-plan94"\n', fileread(fullfile(problems, 'earth_mars_rendezvous.toml')));
fclose(fid);
X = [10600; 3; 0.2; 0.6; 300; 0.5] + [(0:9) * 20; zeros(2, 10); (0:9) * 0.03; (0:9) * 5; zeros(1, 10)];
text = tempname();
fid = fopen(text, 'w');
fprintf(fid, [repmat('%.17g ', 1, 6) '\n'], X);
fclose(fid);
[status, out] = system(sprintf('"%s" eval --problem "%s" "%s"', program, theory, text));
expected = sscanf(out, '%f')';
f = varnoke_problem(theory, X);
failures = check(failures, status == 0 && strcmp(num2hex(f(:))(:)', num2hex(expected(:))(:)') ...
                 && ~isequal(f, varnoke_problem(fullfile(problems, 'earth_mars_rendezvous.toml'), X)), ...
                 'erfa-plan94: objectives equal varnoke eval --problem bit for bit, not the mean elements''');
delete(theory);
delete(text);
kernel = fullfile(problems, '..', 'varnoke', 'ephemerides', 'testdata', 'planets_ltl.bsp');
jupiter = [tempname() '.toml'];
fid = fopen(jupiter, 'w');
fprintf(fid, ['objective = "rendezvous"\nsequence = ["Earth", "Jupiter"]\n[ephemeris]\nsource = "spk"\n' ...
              'kernels = ["%s"]\n[bounds]\ndeparture_mjd2000 = [0, 300]\nlaunch_speed_km_s = [0.0, 4.0]\n' ...
              'leg_days = [100.0, 600.0]\nmanoeuvre_fraction = [0.1, 0.9]\n'], kernel);
fclose(fid);
message = errorOf(jupiter, [100; 2; 0.5; 0.5; 300; 0.5]);
failures = check(failures, ~isempty(strfind(message, 'Jupiter (NAIF body 5): no kernel has NAIF body 5')), ...
                 sprintf('a kernel without Jupiter is refused: "%s"', message));
delete(jupiter);

if failures > 0
  exit(1);
end
printf('problem_test: all passed\n');
