% s = varnoke_report(x): the fields of the report document, equal bit for
% bit to what `varnoke report --format json` writes for the same vector;
% the same rejections as varnoke; no growth over 10,000 calls.
%
% Usage: octave-cli report_test.m MODULE_DIR VARNOKE_PROGRAM

args = argv();
addpath(args{1});
program = args{2};

failures = 0;
source(fullfile(fileparts(mfilename('fullpath')), 'test_check.m'));

% The README's sample vector.
x = [1533.11; 4.11104; 0.737055; 0.766931; 365.242; 711.623; 260.904; 730.484; 1850; ...
     0.396952; 0.804486; 0.278772; 0.137629; 0.404203; 2.82172; 1.05; 3.27727; 1.18023; ...
     -1.52501; 1.80682; -1.65377; -1.89387];
s = varnoke_report(x);

failures = check(failures, strcmp(num2hex(s.objective), num2hex(varnoke(x))), ...
                 'objective equals varnoke(x) bit for bit');
failures = check(failures, isequal(size(s.legs), [1 5]) && isequal(size(s.flybys), [1 4]) ...
                 && isequal(size(s.events), [1 11]), 'five legs, four flybys, eleven events');
failures = check(failures, ischar(s.launch.epoch_calendar) ...
                 && strcmp(s.launch.epoch_calendar, '2004-03-13T02:38:24'), 'launch date');
failures = check(failures, size(s.path, 1) == 3 && size(s.path, 2) > 100, 'path is 3xK');
% The path starts at the launch and ends at the arrival (within 1 km).
failures = check(failures, norm(s.path(:, 1).' - s.launch.body_position_km) < 1 ...
                 && norm(s.path(:, end).' - s.arrival.body_position_km) < 1, ...
                 'path meets launch and arrival');
dv = s.dv_km_s;
failures = check(failures, strcmp(num2hex(sum(dv(2:end))), num2hex(s.objective)), ...
                 'objective is the sum of the manoeuvres and the arrival change');

% The command line's JSON document of the same vector.
file = [tempname() '.txt'];
fid = fopen(file, 'w');
fprintf(fid, '%.17g ', x);
fprintf(fid, '\n');
fclose(fid);
[status, text] = system(sprintf('"%s" report --format json "%s"', program, file));
delete(file);
failures = check(failures, status == 0, 'varnoke report ran');
% The same fields in the same order (jsondecode gives the names; its
% numbers are not always the nearest double, so they are read below).
d = rmfield(jsondecode(text), {'source', 'line'});
actual = fieldnames(s);
failures = check(failures, isequal(actual(1:end - 2), fieldnames(d)) ...
                 && isequal(actual(end - 1:end), {'path'; 'path_pieces'}), ...
                 'the fields of the JSON document, then path and path_pieces');
% Octave counts the legs from 1, the JSON document from 0.
failures = check(failures, isequal([s.legs.index], 1:5) && isequal([d.legs.index], 0:4), ...
                 'legs numbered 1 to 5 (0 to 4 in the JSON)');
% The coasts and arcs of the path, one after the other, leg by leg.
pieces = s.path_pieces;
columns = vertcat(pieces.columns);
failures = check(failures, isequal({pieces.kind}, repmat({'coast', 'arc'}, 1, 5)) ...
                 && isequal([pieces.leg], kron(1:5, [1 1])) && columns(1, 1) == 1 ...
                 && all(columns(2:end, 1) == columns(1:end - 1, 2) + 1) ...
                 && columns(end, 2) == size(s.path, 2), 'path_pieces cover the path in order');

% Every number of the document, in its order, bit for bit: the JSON text's
% numbers (true and false as 1 and 0; strings and null hold none) read with
% str2double, against the struct's numbers taken in field order.
function values = numbersOf(value)
  values = [];
  if isstruct(value)
    for i = 1:numel(value)
      names = fieldnames(value(i));
      for k = 1:numel(names)
        if ~any(strcmp(names{k}, {'path', 'path_pieces'}))
          values = [values, numbersOf(value(i).(names{k}))];
        end
      end
    end
  elseif isnumeric(value)
    values = double(value(:)).';
  end
end
json = regexprep(text, '"(\\.|[^"\\])*"', '""');
json = regexprep(json, '^\{"":"","":[0-9]+,', '{');
tokens = regexp(json, '-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?|true|false', 'match');
fromJson = zeros(1, numel(tokens));
for k = 1:numel(tokens)
  switch tokens{k}
    case 'true', fromJson(k) = 1;
    case 'false', fromJson(k) = 0;
    otherwise, fromJson(k) = str2double(tokens{k});
  end
end
t = s;
for k = 1:numel(t.legs)
  t.legs(k).index = t.legs(k).index - 1;
end
fromStruct = numbersOf(t);
failures = check(failures, numel(fromStruct) == numel(fromJson) ...
                 && isequal(num2hex(fromStruct(:)), num2hex(fromJson(:))), ...
                 sprintf('%d numbers of the struct equal the %d of the JSON line bit for bit', ...
                         numel(fromStruct), numel(fromJson)));

% Rejections: the words of varnoke, under this module's name.
count = 'varnoke_report: Expected one input vector and one result: s = varnoke_report(x)';
shape = 'varnoke_report: Expected a column vector of size 22';
type = 'varnoke_report: Expected real double values: convert x with double(x) and full(x)';
rejected = {
  'varnoke_report(x);', count
  '[a, b] = varnoke_report(x);', count
  's = varnoke_report();', count
  's = varnoke_report(x, x);', count
  's = varnoke_report(x.'');', shape
  's = varnoke_report(x(1:21));', shape
  's = varnoke_report(single(x));', type
  's = varnoke_report(x + 1i);', type
  's = varnoke_report(sparse(x));', type
  's = varnoke_report([x(1:9); 1; x(11:22)]);', ...
  'varnoke_report: the objective is nan (a leg without a transfer arc, or a degenerate trajectory): no report'
};
for k = 1:rows(rejected)
  try
    eval(rejected{k, 1});
    failures = check(failures, false, ['no error for ' rejected{k, 1}]);
  catch err
    failures = check(failures, strcmp(err.message, rejected{k, 2}), ...
                     [rejected{k, 1} ' said: ' err.message]);
  end
end

% Memory: 10,000 calls leave the process no larger (a leak of one path
% alone would be some 100 MB).
function kib = resident_kib()
  status = fileread('/proc/self/status');
  kib = str2double(regexp(status, 'VmRSS:\s*(\d+)', 'tokens', 'once'){1});
end
for k = 1:500
  s = varnoke_report(x);
end
before = resident_kib();
for k = 1:10000
  s = varnoke_report(x);
end
after = resident_kib();
printf('10,000 calls: VmRSS %d kB before, %d kB after (%+d kB)\n', before, after, after - before);
failures = check(failures, after - before < 4096, 'no growth over 10,000 calls');

printf('%d failed\n', failures);
exit(failures > 0);
