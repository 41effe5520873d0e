#!/usr/bin/env bash
# Every command that `varnoke --help` lists, and every option that a
# command's --help lists, is in its manual page and is completed by the
# bash completion script.
#   docs_test.sh <varnoke program> <folder of the manual pages> <completion script>
set -u
varnoke=$1
pages=$2
# shellcheck source=/dev/null
source "$3"
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# The text of a page, roff's escaped minus signs as plain ones.
text_of() { sed 's/\\-/-/g' "$1"; }

# What completing the words after "varnoke" offers.
complete_words() {
  COMP_WORDS=(varnoke "$@")
  COMP_CWORD=$(($# ))
  COMPREPLY=()
  _varnoke
  printf '%s\n' "${COMPREPLY[@]}"
}

commands=$("$varnoke" --help | sed -n '/^Subcommands:/,$p' | sed -n 's/^  \([a-z]\+\) .*/\1/p')
[ -n "$commands" ] || fail "no commands in varnoke --help"
main_page=$(text_of "$pages/varnoke.1")
offered=$(complete_words "")
for command in $commands; do
  grep -qw "$command" <<<"$main_page" || fail "varnoke.1 lacks $command"
  grep -qx "$command" <<<"$offered" || fail "completion lacks the command $command"
  [ -f "$pages/varnoke-$command.1" ] || { fail "no varnoke-$command.1"; continue; }
  page=$(text_of "$pages/varnoke-$command.1")
  grep -q "^varnoke-$command - " <<<"$page" || fail "varnoke-$command.1 names itself otherwise"
  options=$("$varnoke" "$command" --help | grep -oE '^ +-{1,2}[a-z][a-z0-9-]*' | tr -d ' ')
  [ -n "$options" ] || fail "no options in varnoke $command --help"
  completed=$(complete_words "$command" -)
  for option in $options; do
    grep -q -- "$option" <<<"$page" || fail "varnoke-$command.1 lacks $option"
    grep -qx -- "$option" <<<"$completed" || fail "completion of varnoke $command lacks $option"
  done
done
grep -qx "eval" <<<"$(complete_words help "")" || fail "completion of varnoke help lacks eval"
[ "$(complete_words report --format j)" = json ] || fail "completion of --format j is not json"
[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
