% check(failures, ok, what) for the Octave tests: prints what failed and
% returns failures counted on. A test reads it with
%   source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));
% which leaves the load path alone: the source folder on the path would
% let its help-only varnoke.m stand in front of the modules.
1;

function failures = check(failures, ok, what)
  if ~ok
    printf('FAILED: %s\n', what);
    failures = failures + 1;
  end
end
