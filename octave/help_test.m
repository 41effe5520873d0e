% In the module folder a call reaches the compiled module while help reads the
% text of varnoke.m beside it.
%
% Usage: octave-cli help_test.m MODULE_DIR

args = argv();
addpath(args{1});

failures = 0;
[~, ~, extension] = fileparts(which('varnoke'));
if !strcmp(extension, '.mex')
  printf('FAIL varnoke resolves to %s\n', which('varnoke'));
  failures += 1;
end
text = evalc('help varnoke');
for expected = {'f = varnoke(x)', 'departure epoch (MJD2000 days)', 'Expected a column vector of size 22'}
  if isempty(strfind(text, expected{1}))
    printf('FAIL help text lacks "%s"\n', expected{1});
    failures += 1;
  end
end
exit(failures != 0);
