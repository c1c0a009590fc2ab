#!/usr/bin/env bash
# A user's first session with the program, typed and clicked as a user does
# it: the program starts on a private X server with a private print spooler;
# Enter on the splash opens a new entry (the register is empty); the user
# types the contributor's name, picks the payment code 2100, types this
# month's period, a CNPJ and the INSS value, generates the slip (which saves
# the new entry), and leaves with Sair and Sim.
#
#   enter-contributor.sh <program> <folder>
#
# <folder> gets the print spooler, the program's messages and a screenshot
# of each step. Exit status 0 when the program showed the
# slip and then ended by itself with status 0; where the register went is
# for the caller to check.
#
# Needs Xvfb, xdotool and the CUPS scheduler (scripts/print-spooler.sh);
# the screenshots, ImageMagick or xwd.
set -euo pipefail

program=${1:?usage: enter-contributor.sh <program> <folder>}
folder=${2:?usage: enter-contributor.sh <program> <folder>}
here=$(cd "$(dirname "$0")" && pwd)
spooler=$here/print-spooler.sh
[[ -f $spooler ]] || spooler=$here/../../scripts/print-spooler.sh

readonly TITLE='^ZAZ - Izov ad Orivuzudazi Zoreve$'
readonly CONTRIBUTOR='CONTRIBUINTE DE TESTE'
# Places in the window, from its top left corner: the window has a fixed
# size and its controls fixed places.
readonly CODE='592 69' PERIOD='592 99' GERAR='540 21' SAIR='656 21'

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

bash "$spooler" start "$folder/spooler" >/dev/null || die "the print spooler did not start"
eval "$(bash "$spooler" env "$folder/spooler")"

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

QT_QPA_PLATFORM=xcb "$program" >"$folder/gps.log" 2>&1 &
gps_pid=$!
window=$(timeout 30 xdotool search --sync --name "$TITLE" | head -1) || true
[[ -n $window ]] || die "no window: $(cat "$folder/gps.log")"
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
[[ $status -eq 0 ]] || die "the program ended with status $status: $(cat "$folder/gps.log")"
echo "enter-contributor: the slip was generated and the program ended"
