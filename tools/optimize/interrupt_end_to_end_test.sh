#!/usr/bin/env bash
# Ctrl-C, SIGTERM and a hang-up (a closed terminal, a dropped connection)
# stop varnoke optimize cleanly: the signal goes to a run with a budget far
# beyond the test's time, once it has logged an improvement; it must end
# soon after with the shell's status for the signal (128 + its number:
# 130, 143, 129), print the best so far, and write it to --output
# as well. A hang-up often comes twice (from the terminal and from the
# shell that loses it): two in a row stop the run the same way.
#   interrupt_end_to_end_test.sh <varnoke program> <work folder>
set -u
varnoke=$1
work=$2/interrupt_test
rm -rf "$work" && mkdir -p "$work"

fail() {
  echo "FAIL ($signals): $1"
  echo "--- stdout:"; cat "$work/stdout"
  echo "--- stderr:"; cat "$work/stderr"
  exit 1
}

for case in "INT 130" "TERM 143" "HUP 129" "HUP HUP 129"; do
  signals=${case% *}
  expected_status=${case##* }
  rm -f "$work"/*
  "$varnoke" optimize --max-evals 100000000000 --threads 2 --output "$work/best.txt" \
    --log "$work/log.txt" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 1 300); do
    [ "$(grep -vc '^#' "$work/log.txt" 2>/dev/null)" -ge 1 ] 2>/dev/null && break
    sleep 0.1
  done
  for signal in $signals; do kill -"$signal" "$pid"; done
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "still running 10 s after the signal"
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq "$expected_status" ] || fail "exit status $status, expected $expected_status"
  grep -q "stopped: interrupted" "$work/stdout" || fail "no 'stopped: interrupted' line"
  [ "$(head -1 "$work/stdout" | wc -w)" -eq 22 ] || fail "the first line is no 22-number vector"
  cmp -s "$work/stdout" "$work/best.txt" || fail "--output differs from what was printed"
  # The printed objective is that of the printed vector.
  expected=$(sed -n 's/^# objective \([^ ]*\) km\/s.*/\1/p' "$work/stdout")
  actual=$(head -1 "$work/stdout" | "$varnoke" eval)
  [ "$expected" = "$actual" ] || fail "objective $expected printed, varnoke eval gives $actual"
  ls "$work" | grep -q tmp && fail "a temporary file was left behind"
done
echo "ok"
