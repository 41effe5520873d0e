#!/usr/bin/env bash
# varnoke eval on two CPUs (taskset -c of the first two this test may use)
# evaluates on two threads by default and on N with --threads N: beside
# the thread that reads and writes, the most threads it has at once
# (/proc/PID/task, sampled while it runs) are those workers.
#   worker_threads_test.sh <varnoke program> <scratch folder>
set -u
varnoke=$1
work=$2
# The first two CPUs of this process's list ("0-3,8" gives 0,1).
cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
  while IFS=- read -r first last; do seq "$first" "${last:-$first}"; done | head -2 | paste -sd,)
vector="1533.11 4.11104 0.737055 0.766931 365.242 711.623 260.904 730.484 1850 0.396952 0.804486 0.278772 0.137629 0.404203 2.82172 1.05 3.27727 1.18023 -1.52501 1.80682 -1.65377 -1.89387"

# The most threads varnoke eval ARGUMENTS has beyond those it has while it
# waits for its first line (the main thread, and a sanitizer's own).
most_threads() {
  local fifo=$work/lines
  rm -f "$fifo" && mkfifo "$fifo"
  exec 3<>"$fifo"  # a writer from the start, so that the program can open it
  taskset -c "$cpus" "$varnoke" eval "$@" <"$fifo" >/dev/null 3>&- &
  local pid=$! most=0 now idle
  sleep 0.5
  idle=$(ls "/proc/$pid/task" | wc -l)
  (yes "$vector" | head -n 150000 >&3) &
  exec 3>&-
  while kill -0 "$pid" 2>/dev/null; do
    now=$(ls "/proc/$pid/task" 2>/dev/null | wc -l)
    [ "$now" -gt "$most" ] && most=$now
    sleep 0.002
  done
  wait "$pid" || { echo "FAIL: varnoke eval $* ended with status $?"; exit 1; }
  echo $((most - idle))
}

case "$cpus" in
  *,*) ;;
  *) echo "one CPU only: skipped"; exit 0 ;;
esac
for case in ":2" "--threads 1:1" "--threads 3:3"; do
  arguments=${case%:*}
  expected=${case##*:}
  got=$(most_threads $arguments)
  [ "$got" = "$expected" ] ||
    { echo "FAIL: on CPUs $cpus, varnoke eval $arguments had $got worker threads at most, expected $expected"; exit 1; }
done
echo "ok"
