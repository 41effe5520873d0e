#!/usr/bin/env bash
# The output files of the commands, tried as a hostile user would and as an
# unlucky one: a link planted at the name a temporary would have; output
# names that are a FIFO, a character device, a link to /proc/self/fd/1 or
# "-"; signals while a file is being written; temporaries that a killed
# process left.
#   output_file_end_to_end_test.sh <varnoke program> <work folder> <vector file> <islands: 0|1>
set -u
varnoke=$1
work=$2/output_file_test
sample=$3
islands=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0

fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# The sample vector alone, and ten of it: more report text than the
# writer's buffer holds.
grep -v '^#' "$sample" | head -n 1 >"$work/one.txt"
for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$work/one.txt"; done >"$work/ten.txt"
"$varnoke" report --format json "$work/ten.txt" >"$work/expected.json"
"$varnoke" plot -o "$work/expected.png" "$work/one.txt"
optimize=(optimize --seed 1 --max-evals 2000 --threads 1)

# Item: a link planted where earlier versions put the temporary,
# NAME.tmp.PID (the subshell's pid is the program's after exec).
planted() {
  local label=$1 option=$2
  local name="$work/planted.$label"
  rm -f "$name"* && echo precious >"$work/victim"
  (
    ln -s "$work/victim" "$name.tmp.$BASHPID"
    exec "$varnoke" "${optimize[@]}" "$option" "$name" >/dev/null 2>"$work/stderr"
  ) || fail "$label: exit status $?: $(cat "$work/stderr")"
  [ "$(cat "$work/victim")" = precious ] || fail "$label: wrote through a planted link"
  [ -f "$name" ] && [ ! -L "$name" ] || fail "$label: $name is no regular file"
}
planted output --output
[ "$islands" = 1 ] && planted checkpoint --checkpoint

# Item: names that are no regular file. Each command writes to NAME; the
# check reads what arrived and that NAME is still what it was.
#   special <label> <test flag for NAME> <expected file> <command...>
# with NAME in the command's place marked @.
run_on() {
  local name=$1
  shift
  local arguments=()
  for argument in "$@"; do arguments+=("${argument//@/$name}"); done
  "$varnoke" "${arguments[@]}"
}

# command:extension:arguments; plot takes its format from the extension.
commands=(
  "report:json:report --format json -o @ $work/ten.txt"
  "plot:png:plot -o @ $work/one.txt"
)

for entry in "${commands[@]}"; do
  command=${entry%%:*}
  rest=${entry#*:}
  extension=${rest%%:*}
  expected=$work/expected.$extension
  read -r -a arguments <<<"${rest#*:}"

  # A FIFO, read by another process.
  fifo=$work/fifo.$extension
  rm -f "$fifo" && mkfifo "$fifo"
  timeout 60 cat "$fifo" >"$work/got" &
  reader=$!
  run_on "$fifo" "${arguments[@]}" 2>"$work/stderr" ||
    { fail "$command, FIFO: exit status $?"; kill $reader; }
  wait $reader
  [ -p "$fifo" ] || fail "$command, FIFO: replaced by a file"
  cmp -s "$work/got" "$expected" || fail "$command, FIFO: not what the file gets"

  # A link to /proc/self/fd/1: the program's standard output, a pipe here.
  link=$work/link.$extension
  rm -f "$link" && ln -s /proc/self/fd/1 "$link"
  run_on "$link" "${arguments[@]}" 2>"$work/stderr" | cat >"$work/got"
  [ "${PIPESTATUS[0]}" = 0 ] || fail "$command, link to /proc/self/fd/1: exit status ${PIPESTATUS[0]}"
  [ -L "$link" ] || fail "$command, link to /proc/self/fd/1: replaced by a file"
  cmp -s "$work/got" "$expected" || fail "$command, link to /proc/self/fd/1: not what the file gets"

  # "-": standard output.
  run_on - "${arguments[@]}" >"$work/got" 2>"$work/stderr" || fail "$command, -o -: exit status $?"
  [ -e "$work/-" ] && fail "$command, -o -: a file named -"
  cmp -s "$work/got" "$expected" || fail "$command, -o -: not what the file gets"

  # A character device: the null device's numbers.
  if [ "$(id -u)" = 0 ]; then
    null=$work/null.$extension
    rm -f "$null" && mknod "$null" c 1 3
    run_on "$null" "${arguments[@]}" 2>"$work/stderr" ||
      fail "$command, character device: exit status $?"
    [ -c "$null" ] || fail "$command, character device: replaced by a file"
  else
    echo "skipped: $command, character device (mknod needs root)"
  fi
done
ls "$work" | grep -q '\.tmp-' && fail "special files: a temporary was left behind: $(ls "$work")"

# optimize --output on a FIFO.
rm -f "$work/fifo" && mkfifo "$work/fifo"
timeout 60 cat "$work/fifo" >"$work/got" &
reader=$!
"$varnoke" "${optimize[@]}" --output "$work/fifo" >"$work/expected" 2>"$work/stderr" ||
  { fail "optimize, FIFO: exit status $?"; kill $reader; }
wait $reader
[ -p "$work/fifo" ] || fail "optimize, FIFO: replaced by a file"
cmp -s "$work/got" "$work/expected" || fail "optimize, FIFO: not the result"

# Item: signals while report -o writes. Input comes through a FIFO held
# open, so that the program waits for more after the first ten vectors
# (and a block of blank lines, as standard input is read a block at a
# time).
for signal in INT TERM HUP PIPE; do
  rm -f "$work/out.json"* "$work/in" && mkfifo "$work/in"
  # A shell starts a background job with SIGINT ignored: here it has its
  # default action, as in a terminal.
  env --default-signal=INT "$varnoke" report --format json -o "$work/out.json" <"$work/in" \
    2>/dev/null &
  program=$!
  exec 3>"$work/in"
  sleep 0.3
  ls "$work" | grep -q 'out\.json\.tmp' && fail "$signal: a temporary before any input"
  { cat "$work/ten.txt"; head -c 70000 /dev/zero | tr '\0' '\n'; } >&3
  for _ in $(seq 100); do
    ls "$work" | grep -q 'out\.json\.tmp' && break
    sleep 0.1
  done
  ls "$work" | grep -q 'out\.json\.tmp' || fail "$signal: no temporary after the input"
  kill -s "$signal" $program
  wait $program
  status=$?
  exec 3>&-
  [ $status -eq $((128 + $(kill -l "$signal"))) ] || fail "$signal: exit status $status"
  ls "$work" | grep -q 'out\.json' && fail "$signal: left behind: $(ls "$work" | grep out.json)"
done

# Item: a temporary that a process killed mid-write left (kill -9, a power
# cut) goes with the next write of the same file; another's stays.
sh -c 'exit 0' &
gone=$!
wait $gone
for option in --output $([ "$islands" = 1 ] && echo --checkpoint); do
  name="$work/stale$option"
  stale="$name.tmp-$(hostname)-$gone-AbC123"
  alive="$name.tmp-$(hostname)-1-AbC123"
  echo left >"$stale" && echo alive >"$alive"
  "$varnoke" "${optimize[@]}" "$option" "$name" >/dev/null 2>"$work/stderr" ||
    fail "stale $option: exit status $?"
  [ -e "$stale" ] && fail "stale $option: the dead process's temporary is still there"
  [ -e "$alive" ] || fail "stale $option: a running process's temporary was removed"
done

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo ok
