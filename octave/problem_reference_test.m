% varnoke_problem on the general reference data (240 vectors of 120
% problems of every kind, from an independent implementation): a problem
% file written from every row, its objective bit for bit the row's.
%
% Usage: octave-cli problem_reference_test.m MODULE_DIR REFERENCE_FILE

args = argv();
addpath(args{1});
lines = strsplit(fileread(args{2}), "\n");
kinds = {'orbit-insertion', 'orbit-insertion+launch', 'rendezvous', 'rendezvous+launch', '', ...
         'time-to-distance'};
planets = {'Mercury', 'Venus', 'Earth', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune', 'Pluto'};
file = [tempname() '.toml'];
failures = 0;
rows = 0;
for k = 1:numel(lines)
  if isempty(lines{k}) || lines{k}(1) == '#'
    continue;
  end
  rows = rows + 1;
  fields = strsplit(lines{k}, '|');
  head = sscanf(fields{1}, '%d')';
  kind = head(1); codes = head(3:end); n = numel(codes);
  target = strtrim(strsplit(strtrim(fields{2})));
  custom = strtrim(strsplit(strtrim(fields{3})));
  x = sscanf(fields{5}, '%f');
  bits = strtrim(strsplit(strtrim(fields{6}))){2};
  names = cell(1, n);
  for b = 1:n
    if codes(b) >= 10
      names{b} = '"Target"';
    else
      names{b} = ['"' planets{codes(b)} '"'];
    end
  end
  text = sprintf('objective = "%s"\nsequence = [%s]\n', kinds{kind + 1}, strjoin(names, ', '));
  if kind <= 1
    text = [text sprintf('[orbit_insertion]\neccentricity = %s\npericentre_radius_km = %s\n', ...
                         target{1}, target{2})];
  end
  if kind == 5
    text = [text sprintf(['[time_to_distance]\ndistance_au = %s\n' ...
                          'total_delta_v_threshold_km_s = 1e9\n' ...
                          'onboard_delta_v_threshold_km_s = 1e9\n'], strtrim(fields{4}))];
  end
  if any(codes >= 10)
    text = [text sprintf(['[custom_body]\nname = "Target"\nsemi_major_axis_au = %s\n' ...
                          'eccentricity = %s\ninclination_deg = %s\nascending_node_deg = %s\n' ...
                          'argument_of_pericentre_deg = %s\nmean_anomaly_deg = %s\n' ...
                          'epoch_mjd = %s\nmu_km3_s2 = %s\n'], custom{:})];
  end
  text = [text sprintf(['[bounds]\ndeparture_mjd2000 = [-20000, 20000]\n' ...
                        'launch_speed_km_s = [0, 10]\nleg_days = [10, 3000]\n' ...
                        'manoeuvre_fraction = [0.01, 0.99]\n'])];
  if n > 2
    text = [text sprintf('flyby_radius = [1.05, 10]\n')];
  end
  if kind == 5
    text = [text sprintf('final_flyby_radius = [1.05, 10]\n')];
  end
  fid = fopen(file, 'w');
  fputs(fid, text);
  fclose(fid);
  f = varnoke_problem(file, x);
  if ~strcmp(num2hex(f), bits)
    printf('FAILED: line %d: %s, expected %s\n', k, num2hex(f), bits);
    failures = failures + 1;
  end
end
delete(file);
if rows ~= 240
  printf('FAILED: %d rows, expected 240\n', rows);
  failures = failures + 1;
end
if failures > 0
  exit(1);
end
printf('problem_reference_test: all 240 objectives bit for bit\n');
