#!/usr/bin/env bash
# varnoke optimize --problem on small budgets: the best vector has the
# problem's length and evaluates (varnoke eval --problem) to the objective
# printed, in the objective's unit; the island form of one rank (a
# checkpoint asked for) gives the same result, and its checkpoint resumes
# that problem only; a malformed problem file writes nothing.
#   problem_end_to_end_test.sh <varnoke program> <work folder> <problems folder> <with MPI: 0|1>
set -u
varnoke=$1
work=$2/problem_test
problems=$3
with_mpi=$4
rm -rf "$work" && mkdir -p "$work"

fail() {
  echo "FAIL: $1"
  echo "--- stdout:"; cat "$work/stdout" 2>/dev/null
  echo "--- stderr:"; cat "$work/stderr" 2>/dev/null
  exit 1
}

optimize() { "$varnoke" optimize --threads 1 --max-evals 20000 "$@" >"$work/stdout" 2>"$work/stderr"; }
result() { sed 's/; [0-9.]* s;/;/' "$1"; }

mars=$problems/earth_mars_rendezvous.toml
optimize --problem "$mars" --seed 4 --output "$work/best.txt" || fail "exit status $?"
[ "$(head -1 "$work/best.txt" | wc -w)" -eq 6 ] || fail "the vector is not of 6 numbers"
grep -q "^# objective .* km/s (re-evaluated); 20000 evaluations;" "$work/best.txt" ||
  fail "no objective in km/s"
printed=$(sed -n 's/^# objective \([^ ]*\) .*/\1/p' "$work/best.txt")
evaluated=$("$varnoke" eval --problem "$mars" "$work/best.txt") || fail "eval failed"
[ "$printed" = "$evaluated" ] || fail "eval gives $evaluated, optimize printed $printed"

optimize --problem "$problems/time_to_25_au.toml" --seed 4 || fail "exit status $?"
grep -q "^# objective .* years (re-evaluated);" "$work/stdout" || fail "no objective in years"
[ "$(head -1 "$work/stdout" | wc -w)" -eq 16 ] || fail "the vector is not of 16 numbers"

printf 'objective = "rendezvous"\nsequence = ["Earth"]\n' >"$work/bad.toml"
optimize --problem "$work/bad.toml" --output "$work/bad.txt"
[ $? -eq 1 ] || fail "a malformed problem file did not fail with status 1"
[ ! -e "$work/bad.txt" ] || fail "a malformed problem file wrote the output"
[ ! -s "$work/stdout" ] || fail "a malformed problem file printed a result"
grep -q "bad.toml:2: sequence: needs at least two bodies" "$work/stderr" || fail "no message"

[ "$with_mpi" = 1 ] || exit 0
optimize --problem "$mars" --seed 4 --checkpoint "$work/run.checkpoint" || fail "exit status $?"
[ "$(result "$work/stdout")" = "$(result "$work/best.txt")" ] ||
  fail "one island differs from the single-machine run"
optimize --problem "$mars" --seed 4 --resume "$work/run.checkpoint" || fail "resume failed"
for other in "--problem $problems/time_to_25_au.toml" ""; do
  # shellcheck disable=SC2086
  optimize $other --seed 4 --resume "$work/run.checkpoint"
  [ $? -eq 1 ] || fail "a checkpoint of another problem was resumed ($other)"
  grep -q "was written by another run (problem problem-[0-9a-f]*, seed 4," "$work/stderr" ||
    fail "no message for a checkpoint of another problem"
done
exit 0
