# Bash completion for varnoke: its commands, each command's options, the
# words that --format, --view, --motion, --topology and --second take,
# and file names.
_varnoke() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD-1]}
  local commands="eval optimize pareto plot porkchop problem report windows help"
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$current"))
    return
  fi
  case $previous in
    --format)
      if [ "${COMP_WORDS[1]}" = porkchop ]; then
        COMPREPLY=($(compgen -W "text csv jsonl" -- "$current"))
      else
        COMPREPLY=($(compgen -W "text json csv" -- "$current"))
      fi
      return ;;
    --motion) COMPREPLY=($(compgen -W "prograde retrograde both" -- "$current")); return ;;
    --view) COMPREPLY=($(compgen -W "top side" -- "$current")); return ;;
    --topology) COMPREPLY=($(compgen -W "ring full" -- "$current")); return ;;
    --second) COMPREPLY=($(compgen -W "flight-time arrival-date launch-speed" -- "$current"))
      return ;;
    --seed|--max-evals|--target|--time|--threads|--line|--exchange-every|--checkpoint-every|\
    --points|--reference|--depart|--arrive|--step|--count|--c3-levels|--vinf-levels|\
    --from|--to|--width)
      return ;;
  esac
  local options
  case ${COMP_WORDS[1]} in
    eval) options="--problem --threads --help" ;;
    optimize) options="--problem --seed --max-evals --target --time --threads --output --log
      --exchange-every --topology --checkpoint --checkpoint-every --resume --help" ;;
    pareto) options="--problem --second --seed --max-evals --time --threads --points --reference
      --format --output --chart --exchange-every --topology --checkpoint --checkpoint-every
      --resume --help" ;;
    plot) options="-o --output --view --line --problem --help" ;;
    porkchop) options="--depart --arrive --step --count --motion --format -o --output --c3-levels
      --vinf-levels --threads --problem --help" ;;
    problem) options="--help" ;;
    report) options="--format -o --output --problem --help" ;;
    windows) options="--problem --from --to --width --max-evals --seed --threads --checkpoint -o
      --output --help" ;;
    help) [ "$COMP_CWORD" -eq 2 ] && COMPREPLY=($(compgen -W "$commands" -- "$current")); return ;;
    *) return ;;
  esac
  if [[ $current == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$current"))
  else
    COMPREPLY=($(compgen -f -- "$current"))
  fi
}
complete -o filenames -F _varnoke varnoke
