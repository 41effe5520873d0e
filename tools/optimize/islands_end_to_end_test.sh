#!/usr/bin/env bash
# varnoke optimize as islands under mpirun, on small budgets and one thread
# a rank: one island gives the single-machine result; a seed and a number
# of ranks give one result; a run stopped by its time limit and resumed from
# its checkpoint ends with the uninterrupted result; a malformed or foreign
# checkpoint is rejected with a message and leaves the result file as it was;
# a hang-up of one rank stops every rank cleanly with the best so far;
# a checkpoint that makes one rank fail alone ends every rank, in time.
#   islands_end_to_end_test.sh <varnoke program> <work folder> <ranks> <mpirun>...
# where mpirun, followed by a number of ranks and a program, starts it.
set -u
varnoke=$1
work=$2/islands_test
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

# Makes the checksum line of a checkpoint anew (FNV-1a of 64 bits over the
# rest), so that damage behind the checksum reaches what lies there.
reseal() {
  python3 - "$1" <<'EOF'
import sys
path = sys.argv[1]
text = open(path, "rb").read()
body = text[: text.rindex(b"checksum ")]
digest = 14695981039346656037
for byte in body:
    digest = ((digest ^ byte) * 1099511628211) % 2**64
open(path, "wb").write(body + b"checksum %016x\n" % digest)
EOF
}

# Runs mpirun with the ranks given, then varnoke optimize with the options.
islands() {
  "${mpirun[@]}" "$ranks" "$varnoke" optimize --threads 1 "$@" >"$work/stdout" 2>"$work/stderr"
}

# The vector and the objective of a result: all but its seconds.
result() { sed 's/; [0-9.]* s;/;/' "$1"; }

# One island under mpirun is the single-machine run of the seed.
"$varnoke" optimize --threads 1 --seed 3 --max-evals 20000 >"$work/alone" 2>"$work/stderr" ||
  fail "the single-machine run failed"
"${mpirun[@]}" 1 "$varnoke" optimize --threads 1 --seed 3 --max-evals 20000 >"$work/stdout" 2>"$work/stderr" || fail "one rank failed"
[ "$(result "$work/stdout")" = "$(result "$work/alone")" ] ||
  fail "one island differs from the single-machine run"

# The same seed and ranks twice; the budget is the total of all ranks.
islands --seed 1 --max-evals 30000 || fail "exit status $?"
cp "$work/stdout" "$work/first"
[ "$(head -1 "$work/first" | wc -w)" -eq 22 ] || fail "the first line is no 22-number vector"
grep -q "; 30000 evaluations;.*stopped: budget" "$work/first" || fail "not 30000 evaluations"
islands --seed 1 --max-evals 30000 || fail "exit status $?"
[ "$(result "$work/stdout")" = "$(result "$work/first")" ] || fail "a second run differs"

# Stopped by the clock, resumed from the checkpoint: the uninterrupted result.
islands --seed 2 --max-evals 90000 || fail "exit status $?"
cp "$work/stdout" "$work/whole"
islands --seed 2 --max-evals 90000 --time 0.3 --checkpoint "$work/run.checkpoint" ||
  fail "exit status $?"
grep -q "stopped: time" "$work/stdout" || echo "note: the run ended before its time limit"
islands --seed 2 --max-evals 90000 --resume "$work/run.checkpoint" --output "$work/best.txt" ||
  fail "the resumed run failed"
[ "$(result "$work/stdout")" = "$(result "$work/whole")" ] ||
  fail "the resumed run differs from the uninterrupted one"
cmp -s "$work/stdout" "$work/best.txt" || fail "--output differs from what was printed"

# Rejected: another seed's checkpoint, and files that are no checkpoints.
# The result file stays as it was.
cp "$work/best.txt" "$work/kept.txt"
islands --seed 5 --max-evals 90000 --resume "$work/run.checkpoint" --output "$work/best.txt"
[ $? -eq 1 ] || fail "a foreign checkpoint was not rejected with status 1"
grep -q "checkpoint $work/run.checkpoint was written by another run (problem mission, seed 2," \
  "$work/stderr" || fail "no message for a foreign checkpoint"
head -c 100000 "$work/run.checkpoint" >"$work/cut.checkpoint"
echo "1 2 3" >"$work/text.checkpoint"
# One hex digit of a state changed (4 in 100 such were once taken).
sed '12s/ \([0-9a-f]*\)[0-9a-e]$/ \1f/' "$work/run.checkpoint" >"$work/flipped.checkpoint"
cmp -s "$work/run.checkpoint" "$work/flipped.checkpoint" && fail "no digit was changed"
for bad in flipped cut text; do
  islands --seed 2 --max-evals 90000 --resume "$work/$bad.checkpoint" --output "$work/best.txt"
  [ $? -eq 1 ] || fail "the $bad checkpoint was not rejected with status 1"
done
grep -q "is not a varnoke checkpoint" "$work/stderr" || fail "no message for a text file"
islands --seed 2 --max-evals 90000 --resume "$work/flipped.checkpoint"
grep -q "flipped.checkpoint is damaged: its checksum does not match its contents" \
  "$work/stderr" || fail "no message for a changed digit"
# An endless file is read no further than the longest checkpoint of the run.
islands --seed 2 --max-evals 90000 --resume /dev/zero
[ $? -eq 1 ] || fail "/dev/zero was not rejected with status 1"
grep -q "checkpoint /dev/zero is longer than a checkpoint of this run can be" "$work/stderr" ||
  fail "no message for an endless checkpoint"
cmp -s "$work/best.txt" "$work/kept.txt" || fail "a rejected run changed the result file"
ls "$work" | grep -q "\.tmp" && fail "a temporary file was left behind"

# A hang-up that reaches one rank (as launchers pass one on) stops the job
# as Ctrl-C does: status 129 (128 + 1), the best printed and written, a
# last checkpoint.
rm -f "$work"/pid.* "$work/hup.txt"
"${mpirun[@]}" "$ranks" sh -c 'echo $$ >"'"$work"'/pid.${OMPI_COMM_WORLD_RANK:-${PMIX_RANK:-${PMI_RANK:-x}}}"
  exec "$0" "$@"' "$varnoke" optimize --threads 1 --seed 1 --max-evals 100000000000 \
  --output "$work/hup.txt" --checkpoint "$work/hup.checkpoint" >"$work/stdout" 2>"$work/stderr" &
job=$!
for _ in $(seq 1 300); do
  [ -s "$work/pid.1" ] && [ -s "$work/hup.checkpoint" ] && break
  sleep 0.1
done
sleep 0.5
kill -HUP "$(cat "$work/pid.1")"
for _ in $(seq 1 100); do
  kill -0 "$job" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$job" 2>/dev/null && { kill -KILL "$job"; fail "still running 10 s after SIGHUP"; }
wait "$job"
status=$?
[ "$status" -eq 129 ] || fail "exit status $status after SIGHUP to rank 1, expected 129 (128 + 1)"
grep -q "stopped: interrupted" "$work/stdout" || fail "no 'stopped: interrupted' after SIGHUP"
cmp -s "$work/stdout" "$work/hup.txt" || fail "--output differs from what was printed"
islands --seed 1 --max-evals 100000000000 --time 0.1 --resume "$work/hup.checkpoint" ||
  fail "the last checkpoint before SIGHUP does not resume"

# A pool of a billion entries in island 0's state, resumed under a memory
# limit (where the sanitizers' reserved memory allows one): the job ends
# within the minute with status 1 and the message; no rank waits for the
# failed one. (mpirun ends the ranks still running once one has returned 1,
# so not every rank may get to tell its own status: those that do tell 1.)
islands --seed 1 --max-evals 1000 --checkpoint "$work/small.checkpoint" || fail "exit status $?"
awk '!done && /^pool / { print "pool 9999999999 0 999999999"; done = 1; next } { print }' \
  "$work/small.checkpoint" >"$work/pool.checkpoint"
reseal "$work/pool.checkpoint"
limit=4000000
(ulimit -v $limit && "$varnoke" --version) >/dev/null 2>&1 || limit=unlimited
rm -f "$work"/status.*
(
  ulimit -v $limit
  timeout 60 "${mpirun[@]}" "$ranks" sh -c '"$0" "$@"; status=$?
    echo $status >"'"$work"'/status.${OMPI_COMM_WORLD_RANK:-${PMIX_RANK:-${PMI_RANK:-x}}}"
    exit $status' "$varnoke" optimize --threads 1 --seed 1 --max-evals 1000 \
    --resume "$work/pool.checkpoint" >"$work/stdout" 2>"$work/stderr"
  echo $? >"$work/status.job"
)
[ "$(cat "$work/status.job")" = 1 ] ||
  fail "the job ended with status $(cat "$work/status.job") (124: it hung), not 1"
[ "$(cat "$work"/status.[0-9]* | sort -u)" = 1 ] ||
  fail "a rank ended with another status than 1: $(cat "$work"/status.[0-9]* | tr '\n' ' ')"
grep -q "^varnoke optimize: checkpoint $work/pool.checkpoint, island 0: " "$work/stderr" ||
  fail "no message naming the checkpoint and the island"

# A problem of no finite objective anywhere in its box (a custom body of
# 1e-300 AU, whose orbit overflows): status 1, and the result and --output
# say so.
cat >"$work/nan.toml" <<'EOF'
objective = "rendezvous"
sequence = ["Earth", "Rock"]
[custom_body]
name = "Rock"
semi_major_axis_au = 1e-300
eccentricity = 0.1
inclination_deg = 1
ascending_node_deg = 2
argument_of_pericentre_deg = 3
mean_anomaly_deg = 4
epoch_mjd = 60000
[bounds]
departure_mjd2000 = [7000, 8000]
launch_speed_km_s = [0, 4]
leg_days = [100, 400]
manoeuvre_fraction = [0.1, 0.9]
EOF
islands --problem "$work/nan.toml" --max-evals 4000 --output "$work/nan_result"
status=$?
[ "$status" -eq 1 ] || fail "no finite objective: exit status $status, not 1"
grep -q "^# no vector of finite objective" "$work/nan_result" || fail "--output does not say so"
grep -q "no finite objective in 4000 evaluations" "$work/stderr" || fail "no message for it"
echo "ok"
