% [lower, upper] = varnoke_bounds() is the search box of the command line
% and of Python; varnoke_optimize gives what varnoke optimize gives for the
% same seed and budget, on the mission and on a problem file, its
% objective is varnoke(x) bit for bit, and its options are checked.
%
% Usage: octave-cli bounds_and_optimize_test.m MODULE_DIR VARNOKE_PROGRAM PROBLEMS_DIR

args = argv();
addpath(args{1});
program = args{2};
mars = fullfile(args{3}, 'earth_mars_rendezvous.toml');

failures = 0;
source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));

[lower, upper] = varnoke_bounds();
failures = check(failures, isequal(size(lower), [22 1]) && isequal(size(upper), [22 1]) ...
                 && all(lower < upper), 'two 22x1 columns, lower below upper');
% Launch between 2001 and 2005 (MJD2000 days), fractions in (0, 1).
failures = check(failures, lower(1) >= 0 && upper(1) <= 2000 && all(lower(10:14) > 0) ...
                 && all(upper(10:14) < 1), 'the entries in their units');

[x, f, info] = varnoke_optimize('seed', 3, 'max_evals', 20000, 'threads', 2);
failures = check(failures, isequal(size(x), [22 1]) && all(x >= lower & x <= upper), ...
                 'x inside the box');
failures = check(failures, strcmp(num2hex(f), num2hex(varnoke(x))), 'f is varnoke(x)');
failures = check(failures, info.evaluations == 20000 && strcmp(info.stopped, 'budget') ...
                 && info.seed == 3 && info.seconds > 0, 'info');
% The command line's result for the same seed and budget, bit for bit.
[status, text] = system(sprintf('"%s" optimize --seed 3 --max-evals 20000 --threads 1', program));
printed = sscanf(strtok(text, "\n"), '%f');
failures = check(failures, status == 0 && isequal(num2hex(printed), num2hex(x)), ...
                 'the vector of varnoke optimize --seed 3 --max-evals 20000');
% A problem file's box: its own vector, what varnoke optimize --problem
% gives.
[x, f] = varnoke_optimize('problem', mars, 'seed', 3, 'max_evals', 20000, 'threads', 2);
[status, text] = system(sprintf('"%s" optimize --problem "%s" --seed 3 --max-evals 20000', ...
                                program, mars));
printed = sscanf(strtok(text, "\n"), '%f');
failures = check(failures, isequal(size(x), [6 1]) && status == 0 ...
                 && isequal(num2hex(printed), num2hex(x)), ...
                 'the vector of varnoke optimize --problem earth_mars_rendezvous.toml');
failures = check(failures, strcmp(num2hex(f), num2hex(varnoke_problem(mars, x))), ...
                 'f is varnoke_problem(FILE, x)');
[~, ~, info] = varnoke_optimize('target', 1e6, 'threads', 2);
failures = check(failures, strcmp(info.stopped, 'target'), 'stops at the target');

% A custom body of 1e-300 AU: no objective is finite anywhere in its box.
nan_problem = [tempname() '.toml'];
fid = fopen(nan_problem, 'w');
fprintf(fid, ['objective = "rendezvous"\nsequence = ["Earth", "Rock"]\n[custom_body]\n' ...
              'name = "Rock"\nsemi_major_axis_au = 1e-300\neccentricity = 0.1\n' ...
              'inclination_deg = 1\nascending_node_deg = 2\nargument_of_pericentre_deg = 3\n' ...
              'mean_anomaly_deg = 4\nepoch_mjd = 60000\n[bounds]\n' ...
              'departure_mjd2000 = [7000, 8000]\nlaunch_speed_km_s = [0, 4]\n' ...
              'leg_days = [100, 400]\nmanoeuvre_fraction = [0.1, 0.9]\n']);
fclose(fid);
warning('off', 'varnoke:problem:unit');

rejected = {
  'varnoke_optimize(''seed'');', 'varnoke_optimize: Expected name, value pairs and up to three results: [x, f, info] = varnoke_optimize(''seed'', 1, ''max_evals'', 1e6)'
  'varnoke_optimize(''seed'', -1);', 'varnoke_optimize: Expected a whole number >= 0 for ''seed'''
  'varnoke_optimize(''max_evals'', 1.5);', 'varnoke_optimize: Expected a whole number >= 1 for ''max_evals'''
  'varnoke_optimize(''time'', 0);', 'varnoke_optimize: Expected seconds above 0 for ''time'''
  'varnoke_optimize(''threads'', [1 2]);', 'varnoke_optimize: Expected one real double for ''threads'''
  'varnoke_optimize(''speed'', 1);', 'varnoke_optimize: Unknown option ''speed'': expected ''problem'', ''seed'', ''max_evals'', ''target'', ''time'' or ''threads'''
  'varnoke_optimize(1, 1);', 'varnoke_optimize: Expected an option name: ''problem'', ''seed'', ''max_evals'', ''target'', ''time'' or ''threads'''
  'varnoke_optimize(''problem'', 7);', 'varnoke_optimize: Expected the problem file''s name as a char row'
  'varnoke_optimize(''problem'', ''no_such_file.toml'');', 'varnoke_optimize: no_such_file.toml: cannot read the problem file: No such file or directory'
  'varnoke_optimize(''problem'', nan_problem, ''max_evals'', 2000, ''threads'', 2);', 'varnoke_optimize: no finite objective in 2000 evaluations'
  'lower = varnoke_bounds(1);', 'varnoke_bounds: Expected no input and two results: [lower, upper] = varnoke_bounds()'
};
for k = 1:rows(rejected)
  try
    eval(rejected{k, 1});
    failures = check(failures, false, ['no error for ' rejected{k, 1}]);
  catch err
    failures = check(failures, strcmp(err.message, rejected{k, 2}), ...
                     [rejected{k, 1} ' said: ' err.message]);
  end
end

delete(nan_problem);

printf('%d failed\n', failures);
exit(failures > 0);
