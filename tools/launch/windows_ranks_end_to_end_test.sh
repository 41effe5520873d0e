#!/usr/bin/env bash
# varnoke windows under mpirun: the lines of 1 and 3 ranks the same as those
# of the program alone, on 1 and 2 threads; a scan of 3 ranks stopped after
# its first round (its checkpoint cut back) and resumed on 2 ranks ends with
# the same lines.
#   windows_ranks_end_to_end_test.sh <varnoke program> <work folder> <problems folder> <mpirun>...
# where mpirun, followed by a number of ranks and a program, starts it.
set -u
varnoke=$1
work=$2/windows_ranks_test
problems=$3
shift 3
mpirun=("$@")
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $1"; exit 1; }

scan=(windows --problem "$problems/earth_mars_rendezvous.toml" --from 2030-01-01 --to 2030-06-01
      --width 30 --max-evals 2000 --seed 2)
"$varnoke" "${scan[@]}" --threads 2 >"$work/alone" || fail "the scan alone"
[ "$(wc -l <"$work/alone")" -eq 6 ] || fail "not 6 windows"
for ranks in 1 3; do
  "${mpirun[@]}" "$ranks" "$varnoke" "${scan[@]}" --threads 1 --checkpoint "$work/c$ranks" \
    >"$work/ranks$ranks" 2>"$work/stderr" || { cat "$work/stderr"; fail "$ranks ranks"; }
  cmp -s "$work/alone" "$work/ranks$ranks" || fail "$ranks ranks give other lines"
done
# The first round of 3 ranks alone in the checkpoint, then 2 ranks.
head -n 7 "$work/c3" >"$work/cut"
"${mpirun[@]}" 2 "$varnoke" "${scan[@]}" --threads 1 --checkpoint "$work/cut" >"$work/resumed" \
  2>"$work/stderr" || { cat "$work/stderr"; fail "resumed"; }
cmp -s "$work/alone" "$work/resumed" || fail "the resumed scan gives other lines"
cmp -s "$work/c3" "$work/cut" || fail "the resumed checkpoint differs from the whole one"
echo ok
