% Every malformed call of varnoke_batch raises an Octave error with the
% gateway's message and assigns nothing, and Octave goes on evaluating
% afterwards, with varnoke_batch and with varnoke.
%
% Usage: octave-cli batch_rejections_test.m MODULE_DIR

args = argv();
addpath(args{1});

% Centre of the standard search box, and three columns around it.
x = [1642.5; 4; 0.5; 0.5; 400; 475; 475; 550; 1275; 0.455 * ones(5, 1); 5.025 * ones(4, 1); zeros(4, 1)];
X = [x, x + [10; zeros(21, 1)], x + [20; zeros(21, 1)]];
reference = num2hex(varnoke_batch(X));
single_reference = num2hex(varnoke(x));

% Octave puts the module's name in front of the gateway's text.
count = 'varnoke_batch: Expected one input matrix and one result row: f = varnoke_batch(X)';
shape = 'varnoke_batch: Expected a matrix with 22 rows, one decision vector per column';
type = 'varnoke_batch: Expected real double values: convert x with double(x) and full(x)';
rejected = {
  'varnoke_batch(X);', count            % a statement requests no output
  'varnoke_batch(X)', count             % nor does one that would display ans
  '[f, g] = varnoke_batch(X);', count
  'f = varnoke_batch();', count
  'f = varnoke_batch(X, X);', count
  'f = varnoke_batch(X.'');', shape     % 3x22
  'f = varnoke_batch(x.'');', shape     % 1x22
  'f = varnoke_batch(X(1:21, :));', shape
  'f = varnoke_batch([X; X(1, :)]);', shape  % 23x3
  'f = varnoke_batch([]);', shape
  'f = varnoke_batch(zeros(0, 1));', shape
  'f = varnoke_batch(zeros(0, 22));', shape
  'f = varnoke_batch(single(X));', type
  'f = varnoke_batch(single(zeros(22, 0)));', type
  'f = varnoke_batch(int32(X));', type
  'f = varnoke_batch(true(22, 3));', type
  'f = varnoke_batch(repmat(''a'', 22, 3));', type
  'f = varnoke_batch(X + 1i);', type
  'f = varnoke_batch(complex(X, 0));', type  % complex storage, zero imaginary part
  'f = varnoke_batch(sparse(X));', type
  'f = varnoke_batch(num2cell(X));', type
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
  after = num2hex(varnoke_batch(X));
  if !isequal(after, reference)
    printf('FAIL valid batch call after %s\n', rejected{k, 1});
    failures += 1;
  end
  if !strcmp(num2hex(varnoke(x)), single_reference)
    printf('FAIL valid single call after %s\n', rejected{k, 1});
    failures += 1;
  end
end

printf('%d failures\n', failures);
exit(failures != 0);
