% The module returns, bit for bit, the objective that the C++ evaluation gives
% for the same 22 doubles, and the same value again on a repeated call; and
% the objectives that `varnoke eval` prints, when that tool is built.
%
% Usage: octave-cli objectives_test.m MODULE_DIR OBJECTIVE_PRINTER [VARNOKE_TOOL]

args = argv();
addpath(args{1});
printer = args{2};
tool = '';
if numel(args) >= 3
  tool = args{3};
end

% The objective as `varnoke eval` writes it: %.17g, which reads back as the
% same double, with NaN and the infinities in lowercase and NaN unsigned.
function text = eval_text(f)
  if isnan(f)
    text = 'nan';
  elseif f == Inf
    text = 'inf';
  elseif f == -Inf
    text = '-inf';
  else
    text = sprintf('%.17g', f);
  end
end

% The standard search box of the mission, one row per bound.
lower = [1460, 3, 0, 0, 300, 150, 150, 300, 700, 0.01 * ones(1, 5), 1.05 * ones(1, 4), -pi * ones(1, 4)];
upper = [1825, 5, 1, 1, 500, 800, 800, 800, 1850, 0.9 * ones(1, 5), 9 * ones(1, 4), pi * ones(1, 4)];
centre = (lower + upper) / 2;

named = {
  'box centre', centre
  'lower corner', lower
  'upper corner', upper
  'launch straight up and down', [centre(1:2), 0.25, 1, centre(5:22)]
  'grazing flybys, reversed planes', [centre(1:14), 1.05 * ones(1, 4), [-pi, pi, -pi, pi]]
  'manoeuvres at departure', [centre(1:9), zeros(1, 5), centre(15:22)]
  'all zero', zeros(1, 22)
  'epoch far in the future', [1e6, centre(2:22)]
  'NaN departure epoch', [NaN, centre(2:22)]
  'infinite launch speed', [centre(1), Inf, centre(3:22)]
  'minus infinite plane angle', [centre(1:21), -Inf]
  'negative leg duration', [centre(1:5), -200, centre(7:22)]
};
% Candidates spread over the box, as an optimiser would sample it.
rand('twister', 20240607);
for k = 1:40
  named(end + 1, :) = {sprintf('random candidate %d', k), lower + rand(1, 22) .* (upper - lower)};
end

% %.17g gives every reader the very doubles that Octave holds.
input_file = [tempname() '.txt'];
file = fopen(input_file, 'w');
for k = 1:rows(named)
  fprintf(file, '%.17g ', named{k, 2});
  fprintf(file, '\n');
end
fclose(file);
[status, output] = system(sprintf('"%s" < "%s"', printer, input_file));
if status != 0
  error('objective printer failed (%d): %s', status, output);
end
expected = regexp(output, '^([0-9a-f]{16}) (\S+)$', 'tokens', 'lineanchors');
if numel(expected) != rows(named)
  error('objective printer gave %d results for %d vectors', numel(expected), rows(named));
end
if !isempty(tool)
  [status, output] = system(sprintf('"%s" eval < "%s"', tool, input_file));
  if status != 0
    error('varnoke eval failed (%d): %s', status, output);
  end
  printed = strsplit(strtrim(output), "\n");
  if numel(printed) != rows(named)
    error('varnoke eval gave %d results for %d vectors', numel(printed), rows(named));
  end
end
delete(input_file);

failures = 0;
for k = 1:rows(named)
  x = named{k, 2}.';
  first = varnoke(x);
  again = varnoke(x);
  if !strcmp(num2hex(first), expected{k}{1}) || !strcmp(num2hex(again), expected{k}{1})
    printf('FAIL %s: C++ %s (%s), Octave %s then %s\n', named{k, 1}, expected{k}{2}, ...
           expected{k}{1}, num2hex(first), num2hex(again));
    failures += 1;
  end
  if !isempty(tool) && !strcmp(eval_text(first), printed{k})
    printf('FAIL %s: varnoke eval %s, Octave %s\n', named{k, 1}, printed{k}, eval_text(first));
    failures += 1;
  end
end
printf('%d of %d vectors bit-identical', rows(named) - failures, rows(named));
if isempty(tool)
  printf(' (varnoke eval not built, not compared)\n');
else
  printf(', with varnoke eval too\n');
end
exit(failures != 0);
