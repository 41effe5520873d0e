% varnoke_batch(X) returns a 1xM real double row whose element j is, bit for
% bit, varnoke(X(:, j)): on a table of named columns, NaN and infinite ones
% among them, on 1000 candidates from the search box, and on 22x1 and 22x0.
%
% Usage: octave-cli batch_objectives_test.m MODULE_DIR

args = argv();
addpath(args{1});

failures = 0;
function failures = check_row(f, X, label, failures)
  if !isa(f, 'double') || !isreal(f) || issparse(f) || !isequal(size(f), [1, columns(X)])
    printf('FAIL %s: result of class %s, size %s\n', label, class(f), mat2str(size(f)));
    failures += 1;
    return;
  end
  for j = 1:columns(X)
    alone = varnoke(X(:, j));
    if !strcmp(num2hex(f(j)), num2hex(alone))
      printf('FAIL %s, column %d: varnoke_batch %s, varnoke %s\n', label, j, num2hex(f(j)), ...
             num2hex(alone));
      failures += 1;
    end
  end
end

% The standard search box of the mission, one row per bound.
lower = [1460; 3; 0; 0; 300; 150; 150; 300; 700; 0.01 * ones(5, 1); 1.05 * ones(4, 1); -pi * ones(4, 1)];
upper = [1825; 5; 1; 1; 500; 800; 800; 800; 1850; 0.9 * ones(5, 1); 9 * ones(4, 1); pi * ones(4, 1)];
centre = (lower + upper) / 2;

named = [centre, lower, upper, ...
         [centre(1:2); 0.25; 1; centre(5:22)], ...         % launch straight up and down
         [centre(1:14); 1.05 * ones(4, 1); [-pi; pi; -pi; pi]], ... % grazing flybys
         [centre(1:9); zeros(5, 1); centre(15:22)], ...    % manoeuvres at departure
         zeros(22, 1), ...
         [1e6; centre(2:22)], ...                          % epoch far in the future
         [NaN; centre(2:22)], ...                          % NaN departure epoch
         NaN(22, 1), ...
         [centre(1); Inf; centre(3:22)], ...               % infinite launch speed
         [centre(1:21); -Inf], ...                         % minus infinite plane angle
         [centre(1:5); -200; centre(7:22)], ...            % negative leg duration
         [centre(1:9); 1; centre(11:22)]];                 % no time for the first arc
failures = check_row(varnoke_batch(named), named, 'named columns', failures);

rand('twister', 20240611);
box = lower + rand(22, 1000) .* (upper - lower);
box(:, [17, 500]) = NaN;
failures = check_row(varnoke_batch(box), box, '1000 box candidates', failures);

failures = check_row(varnoke_batch(centre), centre, 'one column', failures);

empty = varnoke_batch(zeros(22, 0));
if !isa(empty, 'double') || !isreal(empty) || !isequal(size(empty), [1, 0])
  printf('FAIL 22x0: result of class %s, size %s\n', class(empty), mat2str(size(empty)));
  failures += 1;
end

% More dimensions: the columns of X(:, :).
stacked = reshape(named(:, 1:6), 22, 3, 2);
if !isequal(num2hex(varnoke_batch(stacked)), num2hex(varnoke_batch(named(:, 1:6))))
  printf('FAIL 22x3x2: not the row of its six columns\n');
  failures += 1;
end

printf('%d failures\n', failures);
exit(failures != 0);
