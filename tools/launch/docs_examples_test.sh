#!/usr/bin/env bash
# Runs the command lines of docs/launch.md (those of its sh blocks, with
# their continuation lines, porkchop and windows) in a scratch folder where build/bin/varnoke is
# the program under test: each must succeed and write the chart it names,
# and the summary the page shows must be what the command prints.
#   docs_examples_test.sh <varnoke program> <source tree> <scratch folder>
set -u
work=$3/launch_docs
rm -rf "$work" && mkdir -p "$work/build/bin" "$work/docs"
ln -s "$1" "$work/build/bin/varnoke"
ln -s "$2/problems" "$work/problems"
cd "$work" || exit 1
commands=$(awk '/^```sh/{inside=1; next} /^```/{inside=0} inside' "$2/docs/launch.md" |
  sed -e ':a' -e '/\\$/N; s/\\\n *//; ta' | grep -E '^build/bin/varnoke (porkchop|windows)')
[ "$(wc -l <<<"$commands")" -ge 4 ] || { echo "FAIL: too few commands found"; exit 1; }
n=0
while IFS= read -r command; do
  n=$((n + 1))
  eval "$command" >"$work/out$n" 2>"$work/stderr" || { echo "FAIL: $command"; cat "$work/stderr"; exit 1; }
  chart=$(sed -n 's/.* -o \([^ ]*\).*/\1/p' <<<"$command")
  [ -z "$chart" ] || [ -s "$chart" ] || { echo "FAIL: no $chart from $command"; exit 1; }
done <<<"$commands"
# The output of the first command and of the windows example, as the
# page quotes them in its first and third text blocks.
awk -v dir="$work" '/^```text/{inside=1; ++n; next} /^```/{inside=0} inside {print > (dir "/quoted" n)}' \
  "$2/docs/launch.md"
diff "$work/quoted1" "$work/out1" || { echo "FAIL: the summary differs from the page's"; exit 1; }
windows=$(grep -n '^build/bin/varnoke windows' <<<"$commands" | cut -d: -f1)
diff "$work/quoted3" "$work/out$windows" || { echo "FAIL: the windows differ from the page's"; exit 1; }
echo "ok"
