% varnoke_plot  Draws one trajectory in Octave's own graphics.
%
%   varnoke_plot(x)
%   varnoke_plot(x, view)
%   h = varnoke_plot(x, view, ax)
%   varnoke_plot(FILE, x, ...)
%
%   What `varnoke plot` draws for the 22x1 decision vector x of the mission,
%   or for the vector x of the problem of the TOML problem file FILE (what
%   `varnoke plot --problem FILE` draws), on the axes ax
%   (default: new axes of a new figure): one orbit of each body visited, the
%   spacecraft's path (coasts dashed, transfer arcs solid), the Sun, the
%   launch, flybys and arrival as circles labelled with body and date, the
%   manoeuvres as diamonds that grow with their velocity change, labelled
%   with it; axes in au, a legend, the flight's dates and velocity changes,
%   and the objective in the title. view is 'top' (the ecliptic plane x-y,
%   the default) or 'side' (x-z). h is the axes drawn on.
%
%   Without a window system (a terminal, ssh, a batch job) the new figure
%   is drawn invisibly, for print to write it; -dpngcairo, -dsvg and -dpdf
%   need no Ghostscript, -dpng does.
%
%   Example:
%     [lower, upper] = varnoke_bounds();
%     varnoke_plot((lower + upper) / 2, 'side');
%     print -dpngcairo trajectory.png
%
%   A vector whose objective is not finite has nothing to draw: the call
%   fails with the reason.
%
%   See also varnoke_plot_data, varnoke_report.

function h = varnoke_plot(varargin)
  % A problem file's name first, or the mission's vector alone.
  problem = {};
  if nargin > 0 && ischar(varargin{1})
    problem = varargin(1);
    varargin(1) = [];
  end
  if isempty(varargin)
    error('varnoke_plot: expected a vector: varnoke_plot(x) or varnoke_plot(FILE, x)');
  end
  x = varargin{1};
  view = 'top';
  if numel(varargin) >= 2
    view = varargin{2};
  end
  if ~ischar(view) || ~any(strcmp(view, {'top', 'side'}))
    error('varnoke_plot: view must be ''top'' or ''side''');
  end
  p = varnoke_plot_data(problem{:}, x);
  if numel(varargin) >= 3
    ax = varargin{3};
  else
    % The size of varnoke plot's picture, 1100 x 820 pixels, on screen and
    % in print. Without a window system gnuplot would draw a visible
    % figure as text into the terminal.
    visible = {'off', 'on'}{1 + have_window_system()};
    ax = axes(figure('position', [100 100 1100 820], 'paperunits', 'inches', ...
                     'paperposition', [0 0 11 8.2], 'visible', visible));
  end
  au = 1.4959787066e8;  % km, as the model has it
  vertical = 2;
  if strcmp(view, 'side')
    vertical = 3;
  end
  held = ishold(ax);
  hold(ax, 'on');
  handles = [];
  names = {};
  for k = 1:numel(p.orbits)
    o = p.orbits(k);
    handles(end + 1) = plot(ax, o.points(1, :) / au, o.points(vertical, :) / au, '-', ...
                            'color', o.colour, 'linewidth', 1.1);
    names{end + 1} = [o.name ' orbit'];
  end
  perPiece = size(p.path, 2) / p.pieces;
  for k = 1:p.pieces
    columns = (k - 1) * perPiece + 1:k * perPiece;
    coast = mod(k, 2) == 1;
    style = '-';
    width = 1.8;
    if coast
      style = '--';
      width = 1.4;
    end
    line = plot(ax, p.path(1, columns) / au, p.path(vertical, columns) / au, style, ...
                'color', p.colours.path, 'linewidth', width);
    if k <= 2
      handles(end + 1) = line;
      names{end + 1} = {'transfer arc', 'coast'}{1 + coast};
    end
  end
  handles(end + 1) = plot(ax, 0, 0, 'o', 'markerfacecolor', p.colours.sun, ...
                          'markeredgecolor', p.colours.ink, 'markersize', 12);
  names{end + 1} = 'Sun';
  for k = 1:numel(p.markers)
    m = p.markers(k);
    shape = 'o';
    if m.manoeuvre
      shape = 'd';
    end
    plot(ax, m.position(1) / au, m.position(vertical) / au, shape, 'markerfacecolor', m.colour, ...
         'markeredgecolor', p.colours.ink, 'markersize', m.size);
    if m.labelled
      text(ax, m.position(1) / au, m.position(vertical) / au, ['  ' m.label], 'fontsize', 8);
    end
  end
  title(ax, p.title);
  xlabel(ax, 'x (au)');
  ylabel(ax, {'y (au)', 'z (au)'}{vertical - 1});
  if strcmp(view, 'top')
    axis(ax, 'equal');
  end
  grid(ax, 'on');
  legend(handles, names, 'location', 'northeastoutside');
  % Right of the axes, at their foot, one text a line: gnuplot takes a
  % line break inside a text for a command of its own.
  notes = strsplit(p.notes, "\n");
  for k = 1:numel(notes)
    text(ax, 1.03, 0.035 * (numel(notes) - k), notes{k}, 'units', 'normalized', 'fontsize', 7, ...
         'clipping', 'off');
  end
  if ~held
    hold(ax, 'off');
  end
  if nargout > 0
    h = ax;
  end
end
