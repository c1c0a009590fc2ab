#!/usr/bin/env bash
# The bash completion the package installs, against the program it
# completes: every option and command the usage texts name is offered, and
# nothing else; a PDF, a CSV and a folder are offered where they are asked
# for.
#
#   completion-test.sh <completion script> <program>
set -euo pipefail
script=${1:?usage: completion-test.sh <completion script> <program>}
program=${2:?usage: completion-test.sh <completion script> <program>}
name=$(basename "$program")

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# shellcheck disable=SC1090 # the script under test
source "$script"
complete -p "$name" >/dev/null 2>&1 || { echo "FAIL: the script completes no $name"; exit 1; }

# What completing the last word of "$@" offers, one a line, sorted.
offered() {
  COMP_WORDS=("$name" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _emissor_gps
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

# The options a usage text lists, one a line, sorted: the names at the start
# of the lines of its "Opções:" part.
options_of() {
  awk '/^Opções:/ { inside = 1; next } /^[^ ]/ { inside = 0 } inside' |
    grep -oE '^  +(-[a-zA-Z-]+)(, -[a-zA-Z-]+)*' | grep -oE -- '-[a-zA-Z-]+' | sort
}

help=$("$program" --help)
expected=$( (options_of <<<"$help"; echo --) | sort)
[[ $(offered -) == "$expected" ]] || fail "the program's options: $(offered - | tr '\n' ' ')/ usage: $(tr '\n' ' ' <<<"$expected")"
commands=$(awk '/^Comandos:/ { inside = 1; next } /^[^ ]/ { inside = 0 } inside && /^  [a-z]/ { print $1 }' <<<"$help" | sort)
[[ -n $commands ]] || fail "the usage names no command"
[[ $(offered '') == "$commands" ]] || fail "commands: $(offered '' | tr '\n' ' ')/ usage: $(tr '\n' ' ' <<<"$commands")"
[[ $(offered -- '') == "$commands" ]] || fail "commands after --: $(offered -- '' | tr '\n' ' ')"

for command in $commands; do
  expected=$("$program" "$command" --help | options_of)
  [[ -n $expected ]] || fail "$command --help names no option"
  [[ $(offered "$command" -) == "$expected" ]] ||
    fail "$command: $(offered "$command" - | tr '\n' ' ')/ usage: $(tr '\n' ' ' <<<"$expected")"
  [[ $(offered -- "$command" -) == "$expected" ]] || fail "$command after --: $(offered -- "$command" - | tr '\n' ' ')"
done

# Files and folders, where a value is one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir guias
touch 'dezembro.csv' 'JANEIRO.CSV' 'guia antiga.pdf' notas.txt
[[ $(offered guia --pdf '') == "$(printf '%s\n' 'guia antiga.pdf' guias | sort)" ]] ||
  fail "guia --pdf offers: $(offered guia --pdf '' | tr '\n' ' ')"
[[ $(offered lote '') == "$(printf '%s\n' JANEIRO.CSV dezembro.csv guias | sort)" ]] ||
  fail "lote offers: $(offered lote '' | tr '\n' ' ')"
[[ $(offered lote dezembro.csv --saida '') == guias ]] ||
  fail "lote --saida offers: $(offered lote dezembro.csv --saida '' | tr '\n' ' ')"
[[ -z $(offered guia --codigo '') ]] || fail "guia --codigo offers: $(offered guia --codigo '' | tr '\n' ' ')"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "bash completion: every option and command of $name"
