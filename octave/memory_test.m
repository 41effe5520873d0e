% Evaluating the module many times, and rejecting calls many times, does not
% make the Octave process grow.
%
% Usage: octave-cli memory_test.m MODULE_DIR

args = argv();
addpath(args{1});

function kib = resident_kib()
  status = fileread('/proc/self/status');
  kib = str2double(regexp(status, 'VmRSS:\s*(\d+)', 'tokens', 'once'){1});
end

% Centre of the standard search box.
x = [1642.5; 4; 0.5; 0.5; 400; 475; 475; 550; 1275; 0.455 * ones(5, 1); 5.025 * ones(4, 1); zeros(4, 1)];

% Any allocation left behind per call costs at least a 32-byte heap chunk, so
% a leak shows as 3 MiB or more over 100,000 calls; what stays below 1 MiB is
% the page-granular heap of Octave itself settling.
tolerance_kib = 1024;

% The first calls load the module, and the functions that read the size, and
% fill Octave's caches and heap.
for k = 1:10000
  f = varnoke(x);
end
resident_kib();
before = resident_kib();
for k = 1:100000
  f = varnoke(x);
end
evaluated = resident_kib();

for k = 1:1000
  try
    f = varnoke(x.');
  catch
  end
end
before_rejections = resident_kib();
for k = 1:20000
  try
    f = varnoke(x.');
  catch
  end
end
rejected = resident_kib();

printf('100,000 calls: VmRSS %d kB before, %d kB after (%+d kB)\n', before, evaluated, ...
       evaluated - before);
printf('20,000 rejected calls: VmRSS %d kB before, %d kB after (%+d kB)\n', before_rejections, ...
       rejected, rejected - before_rejections);
exit(evaluated - before > tolerance_kib || rejected - before_rejections > tolerance_kib);
