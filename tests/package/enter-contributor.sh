#!/usr/bin/env bash
# A user's first session with the program, typed and clicked as a user does
# it: the program starts on a private X server with a private print spooler;
# Enter on the splash opens a new entry (the register is empty); the user
# types the contributor's name, picks the payment code 2100, types this
# month's period, a CNPJ and the INSS value, generates the slip (which saves
# the new entry), and leaves with Sair and Sim ("s", as Qt's Portuguese
# buttons take it).
#
# With --without-printer there is no print spooler: the program's box about
# the missing printer is answered with its default, "Continuar sem
# impressora"; on the slip's preview a click on Imprimir must open nothing,
# and Ctrl+S saves the slip under the name the save dialog offers, in the
# folder it offers (the user's home when there is no documents folder).
#
#   enter-contributor.sh [--without-printer] <program> <folder>
#
# <folder> gets the print spooler, the program's messages, its main
# window's class (wm-class, as xprop gives it, when xprop is installed) and
# a screenshot of each step. Exit status 0 when the program showed the slip
# and then ended by itself with status 0; where the register and the PDF
# went is for the caller to check.
#
# Needs Xvfb, xdotool and the CUPS scheduler (scripts/print-spooler.sh);
# the screenshots, ImageMagick or xwd.
set -euo pipefail

printer=true
if [[ ${1:-} == --without-printer ]]; then
  printer=false
  shift
fi
program=${1:?usage: enter-contributor.sh [--without-printer] <program> <folder>}
folder=${2:?usage: enter-contributor.sh [--without-printer] <program> <folder>}
here=$(cd "$(dirname "$0")" && pwd)
spooler=$here/print-spooler.sh
[[ -f $spooler ]] || spooler=$here/../../scripts/print-spooler.sh

readonly TITLE='^Emissor de GPS - v[0-9.]+$' BOX='^Emissor de GPS$'
readonly CONTRIBUTOR='CONTRIBUINTE DE TESTE'
# Places in the window, from its top left corner: the window has a fixed
# size and its controls fixed places.
readonly CODE='592 69' PERIOD='592 99' GERAR='540 21' SAIR='656 21' IMPRIMIR='547 21'

mkdir -p "$folder/shots"
xvfb_pid='' gps_pid=''
die() {
  echo "enter-contributor: $*" >&2
  exit 1
}
cleanup() {
  local status=$?
  [[ -z $gps_pid ]] || kill -KILL "$gps_pid" 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  bash "$spooler" stop "$folder/spooler" >/dev/null 2>&1 || true
  exit "$status"
}
trap cleanup EXIT

if $printer; then
  bash "$spooler" start "$folder/spooler" >/dev/null || die "the print spooler did not start"
  eval "$(bash "$spooler" env "$folder/spooler")"
fi

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $folder/display ]] && break
  sleep 0.1
done
[[ -s $folder/display ]] || die "Xvfb did not start: $(cat "$folder/xvfb.log")"
DISPLAY=:$(head -1 "$folder/display")
export DISPLAY
# Qt's own run-time folder, so that it need not make one.
export XDG_RUNTIME_DIR=$folder/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

step=0
# ImageMagick's import where it is, a bare X window dump elsewhere (which
# leaves the question box, drawn with another visual, black).
shot() {
  step=$((step + 1))
  if command -v import >/dev/null; then
    import -window root "$folder/shots/$step-$1.png" 2>/dev/null || true
  elif command -v xwd >/dev/null; then
    xwd -root -silent >"$folder/shots/$step-$1.xwd" 2>/dev/null || true
  fi
}
click() {
  # shellcheck disable=SC2086 # a place is two numbers
  xdotool mousemove --window "$window" $1 click 1
  sleep 0.5
}
running() { kill -0 "$gps_pid" 2>/dev/null; }

# The first visible window of that title.
find_window() { timeout "${2:-30}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }

QT_QPA_PLATFORM=xcb "$program" >"$folder/program.log" 2>&1 &
gps_pid=$!
if ! $printer; then
  box=$(find_window "$BOX") || true
  [[ -n $box ]] || die "no box about the printer: $(cat "$folder/program.log")"
  shot no-printer
  # Its default button: "Continuar sem impressora".
  xdotool windowfocus --sync "$box" key Return
fi
window=$(find_window "$TITLE") || true
[[ -n $window ]] || die "no window: $(cat "$folder/program.log")"
if command -v xprop >/dev/null; then
  xprop -id "$window" WM_CLASS >"$folder/wm-class"
fi
shot splash

# Enter: an empty register starts a new entry on the entry page, whose
# contributor field has the focus.
xdotool windowfocus --sync "$window" key Return
sleep 1
xdotool type --delay 20 "$CONTRIBUTOR"
# The code is picked from its list: typing its digits finds it.
click "$CODE"
xdotool type --delay 30 2100
xdotool key Return
sleep 0.5
# This month's slip is not overdue: no fine and interest to fill in.
click "$PERIOD"
xdotool type --delay 30 "$(date +%m%Y)"
xdotool key Tab
xdotool type --delay 30 27182818000129
xdotool key Tab
xdotool type --delay 30 1234,56
xdotool key Tab
sleep 0.5
shot filled
click "$GERAR"
sleep 1
shot slip

if ! $printer; then
  # Imprimir is off: a click opens no print dialog.
  click "$IMPRIMIR"
  sleep 1
  shot imprimir
  if xdotool search --onlyvisible --name '^Imprimir' >/dev/null 2>&1; then
    die "Imprimir opened a window without a printer"
  fi
  # Salvar PDF, and the name and folder its dialog offers.
  xdotool windowfocus --sync "$window" key ctrl+s
  dialog=$(find_window '^Salvar PDF') || true
  [[ -n $dialog ]] || die "Ctrl+S showed no save dialog"
  shot save
  xdotool windowfocus --sync "$dialog" key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Salvar PDF' >/dev/null 2>&1 || break
    sleep 0.1
  done
  shot saved
fi

click "$SAIR"
sleep 1
shot question
# "Sim": the box takes its button's letter.
xdotool key s
for _ in $(seq 300); do
  running || break
  sleep 0.1
done
if running; then
  shot still-running
  die "the program did not end after Sair and Sim"
fi
status=0
wait "$gps_pid" || status=$?
gps_pid=''
[[ $status -eq 0 ]] || die "the program ended with status $status: $(cat "$folder/program.log")"
echo "enter-contributor: the slip was generated and the program ended"
