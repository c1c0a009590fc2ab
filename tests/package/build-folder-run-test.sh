#!/usr/bin/env bash
# The counterpart of fresh-machine.sh for a copy that is not installed: the
# program taken out of the build folder, as a user unpacks it anywhere, goes
# through a user's first session (enter-contributor.sh) and keeps its
# register next to itself; the user's data folder stays untouched.
#
#   build-folder-run-test.sh <build folder>
#
# Exit status 77 (skipped) without Xvfb, xdotool or the CUPS scheduler.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: build-folder-run-test.sh <build folder>}

for tool in Xvfb xdotool cupsd; do
  PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The print scheduler runs its filters as another user, who must get in.
chmod 755 "$work"
mkdir -p "$work/unpacked" "$work/home"
cp "$build/gps" "$work/unpacked/"

env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$work/home" \
  bash "$here/enter-contributor.sh" "$work/unpacked/gps" "$work/session"

register=$work/unpacked/GPSData.xml
[[ -f $register ]] || { echo "FAIL: no register next to the program"; exit 1; }
grep -q 'TX_DADOSCONTRIB="CONTRIBUINTE DE TESTE"' "$register" ||
  { echo "FAIL: the register does not hold the contributor: $(cat "$register")"; exit 1; }
[[ ! -e $work/home/.local/share/gps ]] || { echo "FAIL: the user's data folder was made"; exit 1; }
echo "build-folder run: the register is next to the program"
