% varnoke_plot(x) draws in Octave's own graphics, here headless (gnuplot,
% an invisible figure, printed to PNG): every orbit, piece of path, the
% Sun and every marker with its label, the title with the objective; the
% side view; a problem file's vector; a vector with nothing to draw is
% refused.
%
% Usage: octave-cli plot_test.m MODULE_DIR WORK_DIR PROBLEMS_DIR

args = argv();
addpath(args{1});
work = args{2};
mars = fullfile(args{3}, 'earth_mars_rendezvous.toml');
graphics_toolkit('gnuplot');
set(0, 'defaultfigurevisible', 'off');

failures = 0;
source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));

x = [1533.11; 4.11104; 0.737055; 0.766931; 365.242; 711.623; 260.904; 730.484; 1850; ...
     0.396952; 0.804486; 0.278772; 0.137629; 0.404203; 2.82172; 1.05; 3.27727; 1.18023; ...
     -1.52501; 1.80682; -1.65377; -1.89387];
p = varnoke_plot_data(x);
% Earth, Mars and the small body; five legs of a coast and an arc; launch,
% four flybys, arrival and five manoeuvres.
failures = check(failures, numel(p.orbits) == 3 && p.pieces == 10 && numel(p.markers) == 11, ...
                 'three orbits, ten pieces, eleven markers');
failures = check(failures, ~isempty(strfind(p.title, sprintf('%.6f', varnoke(x)))) ...
                 || ~isempty(strfind(p.title, sprintf('%.5f', varnoke(x)))), ...
                 ['the title names the objective: ' p.title]);
% The mission's name, as problems/mission.toml and varnoke plot give it.
failures = check(failures, strncmp(p.title, 'Earth-Earth-Mars-Earth-Earth to a small body', 44), ...
                 ['the title names the mission: ' p.title]);
for view = {'top', 'side'}
  ax = varnoke_plot(x, view{1});
  lines = findobj(ax, 'type', 'line');
  labels = findobj(ax, 'type', 'text');
  failures = check(failures, numel(lines) == numel(p.orbits) + p.pieces + 1 + numel(p.markers), ...
                   sprintf('%s: %d lines drawn', view{1}, numel(lines)));
  failures = check(failures, numel(labels) >= numel(p.markers), ...
                   sprintf('%s: %d labels', view{1}, numel(labels)));
  failures = check(failures, strcmp(get(get(ax, 'title'), 'string'), p.title), [view{1} ': title']);
  file = fullfile(work, ['varnoke_plot_' view{1} '.png']);
  print(get(ax, 'parent'), file, '-dpngcairo', '-r100');
  info = dir(file);
  failures = check(failures, ~isempty(info) && info.bytes > 10000, [view{1} ': the PNG']);
  close(get(ax, 'parent'));
end

% Earth to Mars: two orbits, one leg (a coast and an arc), launch, arrival
% and one manoeuvre; the problem's name in the title.
y = [10526.178476229508; 2.3560770130524897; 0.9987126421477011; 0.42702567998497865; ...
     536.8495200279341; 0.5279948060174064];
p = varnoke_plot_data(mars, y);
failures = check(failures, numel(p.orbits) == 2 && p.pieces == 2 && numel(p.markers) == 3 ...
                 && ~isempty(strfind(p.title, 'Earth to Mars')), ['Earth to Mars: ' p.title]);
ax = varnoke_plot(mars, y, 'side');
failures = check(failures, strcmp(get(get(ax, 'title'), 'string'), p.title), 'its title drawn');
close(get(ax, 'parent'));
try
  varnoke_plot(y);
  failures = check(failures, false, 'no error for a problem file''s vector without the file');
catch err
  failures = check(failures, ~isempty(strfind(err.message, 'the file''s name first')), err.message);
end

try
  varnoke_plot([x(1:9); 1; x(11:22)]);
  failures = check(failures, false, 'no error for a vector with nothing to draw');
catch err
  failures = check(failures, ~isempty(strfind(err.message, 'nothing drawn')), err.message);
end
try
  varnoke_plot(x, 'front');
  failures = check(failures, false, 'no error for another view');
catch err
  failures = check(failures, strcmp(err.message, 'varnoke_plot: view must be ''top'' or ''side'''), ...
                   err.message);
end

printf('%d failed\n', failures);
exit(failures > 0);
