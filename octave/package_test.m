% pkg install of the package archive, pkg load varnoke and a call of each
% module, in a package prefix of the test's own (the user's and the
% system's package lists are left alone).
%
% Usage: octave-cli package_test.m ARCHIVE WORK_DIR

args = argv();
archive = args{1};
work = args{2};
if exist(work, 'dir')
  confirm_recursive_rmdir(false);
  rmdir(work, 's');
end
mkdir(work);
cd(work);  % away from the build's module folder
pkg('prefix', fullfile(work, 'packages'), fullfile(work, 'packages'));
pkg('local_list', fullfile(work, 'octave_packages'));
pkg('global_list', fullfile(work, 'octave_global_packages'));

failures = 0;
source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));

pkg('install', '-nodeps', archive);
installed = pkg('list');
failures = check(failures, numel(installed) == 1 && strcmp(installed{1}.name, 'varnoke'), ...
                 'pkg list names varnoke');
failures = check(failures, isempty(which('varnoke')), 'nothing of varnoke on the path before pkg load');
text = evalc('pkg(''load'', ''varnoke'')');
failures = check(failures, isempty(strfind(text, 'warning')), ['pkg load said: ' text]);
[~, ~, extension] = fileparts(which('varnoke'));
failures = check(failures, strcmp(extension, '.mex'), ['varnoke is ' which('varnoke')]);

[lower, upper] = varnoke_bounds();
x = (lower + upper) / 2;
f = varnoke(x);
failures = check(failures, isfinite(f) && f > 0, 'varnoke(x) of the box centre');
failures = check(failures, isequal(num2hex(varnoke_batch([x, x])), num2hex([f, f])), ...
                 'varnoke_batch');
s = varnoke_report(x);
failures = check(failures, strcmp(num2hex(s.objective), num2hex(f)), 'varnoke_report');
failures = check(failures, ~isempty(strfind(evalc('help varnoke_optimize'), 'max_evals')), ...
                 'help varnoke_optimize');
% The picture, drawn as a user without a window system would: no toolkit
% or visibility set by hand.
ax = varnoke_plot(x);
picture = fullfile(work, 'trajectory.png');
print(get(ax, 'parent'), picture, '-dpngcairo');
info = dir(picture);
failures = check(failures, ~isempty(info) && info.bytes > 10000, 'varnoke_plot printed');
failures = check(failures, strcmp(get(get(ax, 'parent'), 'visible'), 'off'), ...
                 'the figure is invisible without a window system');
close(get(ax, 'parent'));
failures = check(failures, ~isempty(strfind(fileread(fullfile(installed{1}.dir, 'packinfo', ...
                 'DESCRIPTION')), 'License: MIT')), 'the licence in DESCRIPTION');

pkg('unload', 'varnoke');
failures = check(failures, isempty(which('varnoke')), 'pkg unload takes it off the path');
printf('%d failed\n', failures);
exit(failures > 0);
