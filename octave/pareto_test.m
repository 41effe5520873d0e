% varnoke_pareto gives the front that varnoke pareto prints for the same seed
% and budget, sorted by the second objective, each F(j) varnoke(X(:, j)) bit
% for bit; a problem file's front has its own vector size; options are
% checked.
%
% Usage: octave-cli pareto_test.m MODULE_DIR VARNOKE_PROGRAM PROBLEM_DIR

args = argv();
addpath(args{1});
program = args{2};
problems = args{3};

failures = 0;
source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));

[F, S, X, info] = varnoke_pareto('seed', 4, 'max_evals', 20000, 'threads', 2);
m = numel(F);
failures = check(failures, m > 1 && isequal(size(S), [1 m]) && isequal(size(X), [22 m]), ...
                 'F and S 1xm, X 22xm');
failures = check(failures, all(diff(S) > 0) && all(diff(F) < 0), 'sorted by the second objective');
failures = check(failures, strcmp(num2hex(F'), num2hex(varnoke_batch(X)')), 'F is varnoke(X)');
failures = check(failures, isequal(S, sum(X(5:9, :), 1)), 'S is the flight time (days)');
failures = check(failures, info.evaluations == 20000 && strcmp(info.stopped, 'budget') ...
                 && info.seed == 4 && strcmp(info.second, 'flight-time'), 'info');
% The command line's front for the same seed and budget, bit for bit.
[status, text] = system(sprintf('"%s" pareto --seed 4 --max-evals 20000 --threads 1 --format csv 2>/dev/null', program));
lines = strsplit(strtrim(text), "\n");
printed = cell2mat(cellfun(@(r) sscanf(r, '%f,')', lines(2:end), 'UniformOutput', false)');
failures = check(failures, status == 0 && isequal(num2hex(printed(:, 1)), num2hex(F')) ...
                 && isequal(num2hex(printed(:, 3:end)), num2hex(X')), ...
                 'the front of varnoke pareto --seed 4 --max-evals 20000');

[F, S, X] = varnoke_pareto('problem', fullfile(problems, 'earth_mars_rendezvous.toml'), ...
                           'second', 'launch-speed', 'max_evals', 5000, 'points', 4);
failures = check(failures, numel(F) <= 4 && rows(X) == 6 && isequal(S, X(2, :)), ...
                 'a problem file: 6 entries, the launch speed second');

rejected = {
  'varnoke_pareto(''seed'');', 'varnoke_pareto: Expected name, value pairs and up to four results: [F, S, X, info] = varnoke_pareto(''seed'', 1, ''max_evals'', 1e6)'
  'varnoke_pareto(''second'', ''days'');', 'varnoke_pareto: Expected ''flight-time'', ''arrival-date'' or ''launch-speed'' for ''second'''
  'varnoke_pareto(''points'', 1);', 'varnoke_pareto: Expected a whole number from 2 to 1000 for ''points'''
  'varnoke_pareto(''problem'', 3);', 'varnoke_pareto: Expected the problem file''s name as a char row'
  'varnoke_pareto(''speed'', 1);', 'varnoke_pareto: Unknown option ''speed'': expected ''second'', ''seed'', ''max_evals'', ''time'', ''threads'', ''points'' or ''problem'''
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

printf('%d failed\n', failures);
exit(failures > 0);
