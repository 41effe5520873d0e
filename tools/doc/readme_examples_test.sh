#!/usr/bin/env bash
# Runs the README's command lines that read examples/vectors.txt, as they
# are written, in a scratch folder where build/bin/varnoke is the program
# under test and examples/ the source tree's: each must succeed.
#   readme_examples_test.sh <varnoke program> <source tree> <scratch folder>
set -u
work=$3/readme_examples
rm -rf "$work" && mkdir -p "$work/build/bin"
ln -s "$1" "$work/build/bin/varnoke"
ln -s "$2/examples" "$work/examples"
cd "$work" || exit 1
commands=$(sed -n 's/^\(build\/bin\/varnoke .*examples\/vectors\.txt\).*$/\1/p' "$2/README.md" |
  sed 's/ *#.*//')
[ "$(wc -l <<<"$commands")" -ge 3 ] || { echo "FAIL: too few README commands found"; exit 1; }
while IFS= read -r command; do
  eval "$command" >/dev/null 2>"$work/stderr" || { echo "FAIL: $command"; cat "$work/stderr"; exit 1; }
done <<<"$commands"
[ "$(build/bin/varnoke eval examples/vectors.txt | wc -l)" -eq 5 ] || { echo "FAIL: not 5 vectors"; exit 1; }
echo "ok"
