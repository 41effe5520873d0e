#!/usr/bin/env bash
# What an installed tree gives a user beyond the libraries: the docs and
# example problems the help texts point to, manual pages with a synopsis
# and cross references that man -k finds, and the completion script.
#   installed_tree_test.sh <prefix> <with manual pages: 0 or 1>
set -u
prefix=$1
pages=$2
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

for file in share/doc/varnoke/README.md share/doc/varnoke/problems.md \
            share/doc/varnoke/report.md share/varnoke/problems/mission.toml \
            share/bash-completion/completions/varnoke; do
  [ -s "$prefix/$file" ] || fail "no $file"
done
if [ "$pages" = 1 ]; then
  page=$prefix/share/man/man1/varnoke-optimize.1
  grep -q '^\.SH SYNOPSIS$' "$page" || fail "varnoke-optimize.1 has no SYNOPSIS"
  grep -q '^\.SH "SEE ALSO"$' "$page" || fail "varnoke-optimize.1 has no SEE ALSO"
  grep -q '^usage:' "$page" && fail "varnoke-optimize.1 keeps the usage line in its text"
  grep -q 'varnoke-eval (1)' "$page" || fail "varnoke-optimize.1 does not point to varnoke-eval"
  if command -v mandb >/dev/null && command -v man >/dev/null; then
    # man finds the pages of a bin folder on PATH by itself.
    found=$(PATH=$prefix/bin:$PATH man -k varnoke-optimize 2>&1)
    grep -q '^varnoke-optimize (1) ' <<<"$found" || fail "man -k does not find it: $found"
  fi
fi
[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
