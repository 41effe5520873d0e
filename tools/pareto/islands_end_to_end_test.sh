#!/usr/bin/env bash
# varnoke pareto as islands, on small budgets: one island (under mpirun,
# or a checkpoint without it) gives the single-machine front; a seed and a
# number of ranks give one front on any thread count; a run stopped by its
# time limit again and again, each time resumed from its checkpoint, ends
# with the uninterrupted front, bit for bit; a checkpoint of another run
# (seed, second objective, optimize's own) or a damaged one is rejected with
# a message, status 1, and leaves the output file as it was.
#   islands_end_to_end_test.sh <varnoke program> <work folder> <ranks> <mpirun>...
# where mpirun, followed by a number of ranks and a program, starts it.
set -u
varnoke=$1
work=$2/pareto_islands_test
ranks=$3
shift 3
mpirun=("$@")
rm -rf "$work" && mkdir -p "$work"

fail() {
  echo "FAIL: $1"
  echo "--- stdout:"; cat "$work/stdout" 2>/dev/null
  echo "--- stderr:"; cat "$work/stderr" 2>/dev/null
  exit 1
}

# varnoke pareto's CSV front under mpirun on the ranks given.
islands() {
  "${mpirun[@]}" "$ranks" "$varnoke" pareto --format csv "$@" >"$work/stdout" 2>"$work/stderr"
}

# One island, under mpirun and without it, is the single-machine front.
"$varnoke" pareto --format csv --threads 1 --seed 3 --max-evals 30000 >"$work/alone" \
  2>"$work/stderr" || fail "the single-machine run failed"
"${mpirun[@]}" 1 "$varnoke" pareto --format csv --threads 1 --seed 3 --max-evals 30000 \
  >"$work/stdout" 2>"$work/stderr" || fail "one rank failed"
cmp -s "$work/stdout" "$work/alone" || fail "one island differs from the single-machine front"
"$varnoke" pareto --format csv --threads 2 --seed 3 --max-evals 30000 \
  --checkpoint "$work/one.checkpoint" >"$work/stdout" 2>"$work/stderr" || fail "exit status $?"
cmp -s "$work/stdout" "$work/alone" || fail "with a checkpoint, the front differs"

# The same seed and ranks twice, on one and on two threads a rank; the
# budget is the total of all ranks.
islands --threads 1 --seed 1 --max-evals 40000 || fail "exit status $?"
cp "$work/stdout" "$work/first"
grep -q "40000 evaluations, .* seed 1, stopped by budget" "$work/stderr" ||
  fail "not 40000 evaluations"
[ "$(head -1 "$work/first")" = "objective,second,$(seq -s, -f 'x%g' 0 21)" ] ||
  fail "the header is not that of the CSV form"
islands --threads 2 --seed 1 --max-evals 40000 || fail "exit status $?"
cmp -s "$work/stdout" "$work/first" || fail "another thread count gives another front"

# Stopped by the clock, resumed from the checkpoint, as often as it takes:
# the uninterrupted front.
islands --threads 1 --seed 2 --max-evals 400000 || fail "exit status $?"
cp "$work/stdout" "$work/whole"
islands --threads 1 --seed 2 --max-evals 400000 --time 0.2 --checkpoint "$work/run.checkpoint" ||
  fail "exit status $?"
cp "$work/run.checkpoint" "$work/kept.checkpoint"
stops=0
while grep -q "stopped by time" "$work/stderr"; do
  stops=$((stops + 1))
  [ $stops -le 200 ] || fail "no end after 200 resumed runs"
  islands --threads 1 --seed 2 --max-evals 400000 --time 0.2 --resume "$work/run.checkpoint" \
    --checkpoint "$work/run.checkpoint" --output "$work/front.csv" || fail "a resumed run failed (status $?)"
done
[ $stops -gt 0 ] || echo "note: the run ended before its time limit"
cmp -s "$work/front.csv" "$work/whole" ||
  fail "the run resumed $stops times differs from the uninterrupted one"

# Rejected: checkpoints of other runs and files that are no checkpoints.
# The output file stays as it was.
cp "$work/front.csv" "$work/kept.csv"
rejected() {
  islands "$@" --output "$work/front.csv"
  [ $? -eq 1 ] || fail "$* was not rejected with status 1"
  cmp -s "$work/front.csv" "$work/kept.csv" || fail "a rejected run changed the output file"
}
rejected --seed 5 --max-evals 400000 --resume "$work/kept.checkpoint"
grep -q "checkpoint $work/kept.checkpoint was written by another run (problem pareto-flight-time-mission, seed 2," \
  "$work/stderr" || fail "no message for another seed's checkpoint"
rejected --seed 2 --max-evals 400000 --second launch-speed --resume "$work/kept.checkpoint"
grep -q "was written by another run" "$work/stderr" || fail "no message for another objective"
rejected --seed 2 --max-evals 500000 --resume "$work/kept.checkpoint"
grep -q "island 0: not a state of this front search: another box, range, budget or settings" \
  "$work/stderr" || fail "no message for another budget"
"${mpirun[@]}" "$ranks" "$varnoke" optimize --threads 1 --seed 2 --max-evals 1000 \
  --checkpoint "$work/optimize.checkpoint" >/dev/null 2>&1 || fail "optimize failed"
rejected --seed 2 --max-evals 400000 --resume "$work/optimize.checkpoint"
grep -q "was written by another run (problem mission," "$work/stderr" ||
  fail "no message for optimize's checkpoint"
sed '12s/ \([0-9a-f]*\)[0-9a-e]$/ \1f/' "$work/kept.checkpoint" >"$work/flipped.checkpoint"
cmp -s "$work/kept.checkpoint" "$work/flipped.checkpoint" && fail "no digit was changed"
rejected --seed 2 --max-evals 400000 --resume "$work/flipped.checkpoint"
grep -q "flipped.checkpoint is damaged: its checksum does not match its contents" \
  "$work/stderr" || fail "no message for a changed digit"
rejected --seed 2 --max-evals 400000 --resume /dev/zero
grep -q "checkpoint /dev/zero is longer than a checkpoint of this run can be" "$work/stderr" ||
  fail "no message for an endless checkpoint"
ls "$work" | grep -q "\.tmp" && fail "a temporary file was left behind"
echo "ok: the front of seed 2 after $stops resumed runs"
