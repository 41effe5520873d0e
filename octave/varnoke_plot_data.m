% varnoke_plot_data  What the picture of one trajectory shows.
%
%   p = varnoke_plot_data(x)
%   p = varnoke_plot_data(FILE, x)
%
%   The contents of `varnoke plot`'s picture for the 22x1 decision vector x
%   of the mission, or for the vector x of the problem of the TOML problem
%   file FILE,
%   which varnoke_plot draws: p.title (with the objective), p.path (3xK
%   heliocentric positions, km: per leg a coast, then its transfer arc, all
%   p.pieces of them of equal length), p.orbits (name, colour, points: one
%   revolution of each body visited), p.markers (manoeuvre, colour,
%   position, size in pixels of the command's picture, label, labelled:
%   false for a manoeuvre below 1 mm/s, whose label is not drawn), p.notes
%   (the legend's lines) and p.colours (ink, path, sun, manoeuvre).
%
%   A vector whose objective is not finite has nothing to draw: the call
%   fails, as `varnoke plot` does.
%
%   See also varnoke_plot, varnoke_report.
