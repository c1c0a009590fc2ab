#!/usr/bin/env bash
# The counterpart of fresh-machine.sh for a copy that is not installed: the
# program taken out of the build folder, as a user unpacks it anywhere, goes
# through a user's first session (enter-contributor.sh) and keeps its
# register next to itself; the user's data folder stays untouched. Then
# once more with no print server at all: the program goes on without a
# printer, Imprimir opens nothing, and the slip is saved as a PDF. Its
# window's class is the one the menu entry names.
#
#   build-folder-run-test.sh <build folder>
#
# Exit status 77 (skipped) without Xvfb, xdotool or the CUPS scheduler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: build-folder-run-test.sh <build folder>}
program=emissor-gps

for tool in Xvfb xdotool cupsd; do
  PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The print scheduler runs its filters as another user, who must get in.
chmod 755 "$work"
mkdir -p "$work/unpacked" "$work/home"
cp "$build/$program" "$work/unpacked/"

env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$work/home" \
  bash "$here/enter-contributor.sh" "$work/unpacked/$program" "$work/session"

register=$work/unpacked/GPSData.xml
[[ -f $register ]] || { echo "FAIL: no register next to the program"; exit 1; }
grep -q 'TX_DADOSCONTRIB="CONTRIBUINTE DE TESTE"' "$register" ||
  { echo "FAIL: the register does not hold the contributor: $(cat "$register")"; exit 1; }
[[ ! -e $work/home/.local/share/gps ]] || { echo "FAIL: the user's data folder was made"; exit 1; }
echo "build-folder run: the register is next to the program"

# The class the desktop matches the window to its menu entry by.
startup_class=$(sed -n 's/^StartupWMClass=//p' "$here/../../packaging/$program.desktop")
if command -v xprop >/dev/null; then
  [[ $(cat "$work/session/wm-class") == "WM_CLASS(STRING) = \"$startup_class\", \"$startup_class\"" ]] ||
    { echo "FAIL: the window's class is $(cat "$work/session/wm-class"), the menu entry's $startup_class"; exit 1; }
fi

# No print server: a socket that is not there.
rm "$register"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u PRINTER -u LPDEST HOME="$work/home" \
  CUPS_SERVER="$work/no-print-server.sock" \
  bash "$here/enter-contributor.sh" --without-printer "$work/unpacked/$program" "$work/without-printer"
saved=$work/home/"GPS 2100 $(date +%m-%Y) 27182818000129.pdf"
[[ $(head -c 5 "$saved" 2>/dev/null) == %PDF- ]] ||
  { echo "FAIL: no PDF saved at $saved: $(ls "$work/home")"; exit 1; }
grep -q 'TX_DADOSCONTRIB="CONTRIBUINTE DE TESTE"' "$register" ||
  { echo "FAIL: without a printer the register does not hold the contributor"; exit 1; }
echo "build-folder run: without a printer the slip is saved as a PDF"
