% In the module folder a call reaches the compiled module while help reads the
% text of the .m file beside it, for varnoke and for varnoke_batch.
%
% Usage: octave-cli help_test.m MODULE_DIR

args = argv();
addpath(args{1});

failures = 0;
expected_texts = {
  'varnoke', {'f = varnoke(x)', 'departure epoch (MJD2000 days)', ...
              'Expected a column vector of size 22'}
  'varnoke_batch', {'f = varnoke_batch(X)', '22xM real double matrix', 'help varnoke', ...
                    'Expected a matrix with 22 rows, one decision vector per column', ...
                    'Expected real double values: convert x with double(x) and full(x)'}
  'varnoke_bounds', {'[lower, upper] = varnoke_bounds()', '22x1'}
  'varnoke_optimize', {'[x, f, info] = varnoke_optimize(', "'max_evals'", 'bit for bit'}
  'varnoke_pareto', {'[F, S, X, info] = varnoke_pareto(', "'flight-time'", 'bit for bit'}
  'varnoke_plot_data', {'p = varnoke_plot_data(x)', 'p.orbits'}
};
for k = 1:rows(expected_texts)
  name = expected_texts{k, 1};
  [~, ~, extension] = fileparts(which(name));
  if !strcmp(extension, '.mex')
    printf('FAIL %s resolves to %s\n', name, which(name));
    failures += 1;
  end
  text = evalc(['help ' name]);
  for expected = expected_texts{k, 2}
    if isempty(strfind(text, expected{1}))
      printf('FAIL help %s lacks "%s"\n', name, expected{1});
      failures += 1;
    end
  end
end
exit(failures != 0);
