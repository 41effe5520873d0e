% Every malformed call raises an Octave error with the gateway's message and
% assigns nothing, and Octave goes on evaluating afterwards; NaN and infinite
% entries are evaluated without an error.
%
% Usage: octave-cli rejections_test.m MODULE_DIR

args = argv();
addpath(args{1});

% Centre of the standard search box.
x = [1642.5; 4; 0.5; 0.5; 400; 475; 475; 550; 1275; 0.455 * ones(5, 1); 5.025 * ones(4, 1); zeros(4, 1)];
reference = num2hex(varnoke(x));

% Octave puts the module's name in front of the gateway's text.
count = 'varnoke: Expected one input vector and one result: f = varnoke(x)';
shape = 'varnoke: Expected a column vector of size 22';
type = 'varnoke: Expected real double values: convert x with double(x) and full(x)';
rejected = {
  'varnoke(x);', count                  % a statement requests no output
  'varnoke(x)', count                   % nor does one that would display ans
  '[f, g] = varnoke(x);', count
  'f = varnoke();', count
  'f = varnoke(x, x);', count
  'f = varnoke(x.'');', shape           % 1x22
  'f = varnoke([x, x]);', shape         % 22x2
  'f = varnoke(x(1:21));', shape
  'f = varnoke([x; 0]);', shape         % 23x1
  'f = varnoke([]);', shape
  'f = varnoke(zeros(0, 1));', shape
  'f = varnoke(single(x));', type
  'f = varnoke(int32(x));', type
  'f = varnoke(true(22, 1));', type
  'f = varnoke(repmat(''a'', 22, 1));', type
  'f = varnoke(x + 1i);', type
  'f = varnoke(complex(x, 0));', type   % complex storage, zero imaginary part
  'f = varnoke(sparse(x));', type
  'f = varnoke(num2cell(x));', type
};

failures = 0;
for k = 1:rows(rejected)
  clear f g;
  message = '';
  try
    eval(rejected{k, 1});
  catch err
    message = err.message;
  end
  if !strcmp(message, rejected{k, 2})
    printf('FAIL %s: error "%s", expected "%s"\n', rejected{k, 1}, message, rejected{k, 2});
    failures += 1;
  end
  if exist('f', 'var') || exist('g', 'var')
    printf('FAIL %s: an output was assigned\n', rejected{k, 1});
    failures += 1;
  end
  after = varnoke(x);
  if !strcmp(num2hex(after), reference)
    printf('FAIL valid call after %s: %s, expected %s\n', rejected{k, 1}, num2hex(after), reference);
    failures += 1;
  end
end

% A valid call, and calls with NaN or infinite entries, return a 1x1 real
% double without an error.
accepted = {
  'NaN departure epoch', [NaN; x(2:22)]
  'all NaN', NaN(22, 1)
  'infinite launch speed', [x(1); Inf; x(3:22)]
  'minus infinite plane angle', [x(1:21); -Inf]
  'infinite leg duration', [x(1:8); Inf; x(10:22)]
  'box centre', x
};
for k = 1:rows(accepted)
  try
    f = varnoke(accepted{k, 2});
    if !isa(f, 'double') || !isreal(f) || issparse(f) || !isequal(size(f), [1, 1])
      printf('FAIL %s: result of class %s, size %s\n', accepted{k, 1}, class(f), mat2str(size(f)));
      failures += 1;
    end
  catch err
    printf('FAIL %s: error "%s"\n', accepted{k, 1}, err.message);
    failures += 1;
  end
end
% Every body position depends on the departure epoch.
for k = 1:2
  if !isnan(varnoke(accepted{k, 2}))
    printf('FAIL %s: objective is not NaN\n', accepted{k, 1});
    failures += 1;
  end
end

printf('%d failures\n', failures);
exit(failures != 0);
