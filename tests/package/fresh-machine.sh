#!/usr/bin/env bash
# The installed program on a machine that never saw the project.
#
# Builds the Debian package (scripts/package.sh), makes a clean, minimal
# Debian 12 root in a temporary folder (debootstrap --variant=minbase), and
# installs the package there as a user would (apt-get install
# ./emissor-gps_*.deb), without the packages it only recommends. Then:
#   - gpsd-clients, whose gps(1) once clashed with ours, installs after the
#     package, and the package installs after gpsd-clients;
#   - as an ordinary user of that root, `emissor-gps --version` and
#     `--help` answer without a display or a printer, and the usage names
#     ~/.local/share/gps/GPSData.xml;
#   - with no print server at all, the program on a private X server offers
#     to go on without a printer and does; a contributor is entered and the
#     slip generated, Imprimir opens nothing, Ctrl+S saves the slip as a PDF
#     in the user's home, and Sair is confirmed with "s" for Sim: Qt's
#     Portuguese came with the package, not as a recommendation
#     (tests/package/enter-contributor.sh --without-printer);
#   - with a private print spooler (scripts/print-spooler.sh), the same
#     session again, printer and all;
#   - each time the register is that user's ~/.local/share/gps/GPSData.xml,
#     in a folder of the user's alone, and holds the contributor; nothing
#     under /usr changed while the program ran; the window's class (xprop
#     WM_CLASS) is the one the menu entry names.
#
# Needs root (debootstrap, chroot, mounts) and the Debian mirror that this
# machine's own apt sources name, read from them at run time. Takes a few
# minutes, most of them downloading; not part of scripts/test.sh.
#
#   fresh-machine.sh [--keep]   --keep leaves the root and the session's
#                               screenshots in the temporary folder for a
#                               look, as a failure always does
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)

keep=false
case ${1:-} in
  --keep) keep=true ;;
  "") ;;
  *) echo "usage: fresh-machine.sh [--keep]" >&2; exit 2 ;;
esac

say() { echo "fresh-machine: $*"; }
die() {
  echo "fresh-machine: FAIL: $*" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || { echo "fresh-machine: needs root (debootstrap, chroot)"; exit 77; }
for tool in debootstrap chroot mount; do
  PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null || die "$tool is not installed (scripts/setup.sh)"
done

# "URI SUITE COMPONENTS..." for every source of this machine's apt, in the
# one-line and the deb822 formats.
apt_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    awk '$1 == "deb" {
      i = 2
      if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      line = $i " " $(i + 1)
      for (j = i + 2; j <= NF; j++) line = line " " $j
      print line
    }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk '
      function flush(   n, m, a, b, u, s) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b], components
        }
        types = uris = suites = components = enabled = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[A-Za-z-]+:/ {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; value = substr($0, 2)
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "components") components = value
        else if (key == "enabled") enabled = tolower(value)
      }
      END { flush() }' "$file"
  done
}

mapfile -t sources < <(apt_sources | awk '$2 ~ /^bookworm(-updates|-security)?$/ && $1 ~ /^(https?|file):/')
mirror=$(printf '%s\n' "${sources[@]}" | awk '$2 == "bookworm" { print $1; exit }')
[[ -n $mirror ]] || die "this machine's apt sources name no Debian 12 (bookworm) mirror"

version=$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$project/CMakeLists.txt")
program=emissor-gps
say "building the package"
deb=$(bash "$project/scripts/package.sh")
[[ -f $deb ]] || die "scripts/package.sh made no package"

work=$(mktemp -d -t emissor-gps-fresh-machine.XXXXXX)
root=$work/root
mounts=()
cleanup() {
  local status=$? mount
  # Anything of the session still running inside the root.
  for proc in /proc/[0-9]*; do
    [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && kill -KILL "${proc#/proc/}" 2>/dev/null
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
  done
  for mount in "${mounts[@]}"; do
    if mountpoint -q "$mount"; then
      echo "fresh-machine: $mount is still mounted; $work is left as it is" >&2
      exit "$status"
    fi
  done
  if $keep || ((status != 0)); then
    echo "fresh-machine: the root is kept in $root"
  else
    rm -rf "$work"
  fi
  exit "$status"
}
trap cleanup EXIT

say "making a minimal Debian 12 root from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log" >&2; die "debootstrap failed"; }
printf 'deb %s\n' "${sources[@]}" >"$root/etc/apt/sources.list"
mount_in_root() {
  mount "$@"
  mounts+=("${!#}")
}
mount_in_root -t proc proc "$root/proc"
mount_in_root -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
user=contribuinte
home=/home/$user
as_user() {
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

package=/opt/emissor-gps-test/$(basename "$deb")
installed() { [[ $(in_root dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }
apt_install() {
  in_root apt-get install -y -qq --no-install-recommends "$@" >>"$work/apt.log" 2>&1 ||
    { tail -30 "$work/apt.log" >&2; die "apt-get install $* failed"; }
}

say "installing $(basename "$deb") with apt, without what it only recommends"
mkdir -p "$root/opt/emissor-gps-test"
cp "$deb" "$root/opt/emissor-gps-test/"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; die "apt-get update failed"; }
apt_install "$package"
[[ -x $root/usr/bin/$program ]] || die "the package installed no /usr/bin/$program"
installed qt6-translations-l10n || die "Qt's Portuguese did not come with the package"
[[ -f $root/usr/share/qt6/translations/qtbase_pt_BR.qm ]] || die "no qtbase_pt_BR.qm"
! installed cups || die "cups came although it is only recommended"

# gpsd-clients' own manual page is gps(1): both orders must install.
say "gpsd-clients after the package"
apt_install gpsd-clients
say "the package after gpsd-clients"
in_root apt-get purge -y -qq "$program" >>"$work/apt.log" 2>&1 || die "apt-get purge $program failed"
apt_install "$package"
installed gpsd-clients && installed "$program" || die "gpsd-clients and $program are not both installed"
owner=$(in_root dpkg-query -S /usr/share/man/man1/gps.1.gz | cut -d: -f1)
[[ $owner == gpsd-clients ]] || die "gps.1.gz belongs to $owner"
[[ -f $root/usr/share/man/man1/$program.1.gz ]] || die "no $program.1.gz beside gpsd-clients"
in_root useradd --create-home --shell /bin/bash "$user"

say "as $user: $program --version and --help, with no display and no printer"
answer=$(as_user "$program" --version) || die "$program --version failed"
[[ $answer == "$program $version" ]] || die "$program --version says '$answer', not '$program $version'"
help=$(as_user "$program" --help) || die "$program --help failed"
grep -qxF "  $home/.local/share/gps/GPSData.xml" <<<"$help" ||
  die "$program --help names another register: $help"
[[ ! -e $root$home/.local/share/gps ]] || die "--help made the data folder"

# What the sessions below need and the program does not: an X server, a
# way to type into it and to read its windows' properties; no print system
# yet.
say "installing the tools that drive the window"
apt_install xvfb xauth xdotool x11-apps x11-utils
[[ ! -e $root/usr/sbin/cupsd ]] || die "a print server came with the tools"
cp "$project/scripts/print-spooler.sh" "$project/tests/package/enter-contributor.sh" "$root/opt/emissor-gps-test/"
chmod 755 "$root/opt/emissor-gps-test"/*.sh
startup_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$program.desktop")
[[ -n $startup_class ]] || die "the menu entry names no StartupWMClass"

# The register a session left: the user's own, in a folder of the user's
# alone, holding the contributor, and no other anywhere; nothing written
# under /usr since `since`; the window's class the menu entry's.
register=$root$home/.local/share/gps/GPSData.xml
check_session() {
  local session=$1 since=$2
  [[ -f $register ]] || die "no register at ~/.local/share/gps/GPSData.xml"
  grep -q 'TX_DADOSCONTRIB="CONTRIBUINTE DE TESTE' "$register" ||
    die "the register does not hold the contributor: $(cat "$register")"
  # Owners as the root's own users name them.
  folder_is=$(in_root stat -c '%U %a' "$home/.local/share/gps")
  [[ $folder_is == "$user 700" ]] || die "the data folder is $folder_is, not $user 700"
  register_owner=$(in_root stat -c %U "$home/.local/share/gps/GPSData.xml")
  [[ $register_owner == "$user" ]] || die "the register belongs to $register_owner"
  written=$(find "$root/usr" -newer "$since" | sed "s|^$root||")
  [[ -z $written ]] || die "written under /usr: $written"
  elsewhere=$(find "$root" -xdev -name GPSData.xml | sed "s|^$root||")
  [[ $elsewhere == "$home/.local/share/gps/GPSData.xml" ]] || die "register files: $elsewhere"
  [[ $(cat "$root$home/$session/wm-class") == "WM_CLASS(STRING) = \"$startup_class\", \"$startup_class\"" ]] ||
    die "the window's class is $(cat "$root$home/$session/wm-class"), the menu entry's $startup_class"
}

touch "$root/opt/emissor-gps-test/before-no-printer"
sleep 1
say "as $user: no print server at all, the program goes on without a printer"
as_user bash /opt/emissor-gps-test/enter-contributor.sh --without-printer "/usr/bin/$program" "$home/no-printer" ||
  die "the session without a printer did not go through (its screenshots: $root$home/no-printer/shots)"
saved=$root$home/"GPS 2100 $(date +%m-%Y) 27182818000129.pdf"
[[ $(head -c 5 "$saved" 2>/dev/null) == %PDF- ]] || die "no PDF saved in the home: $(ls "$root$home")"
check_session no-printer "$root/opt/emissor-gps-test/before-no-printer"
rm "$register"

# Printing needs a scheduler of its own, which the spooler script starts.
say "installing a print scheduler"
apt_install cups-daemon cups-client cups-ipp-utils
touch "$root/opt/emissor-gps-test/before-session"
sleep 1
say "as $user: the program on a private X server, a contributor entered"
as_user bash /opt/emissor-gps-test/enter-contributor.sh "/usr/bin/$program" "$home/session" ||
  die "the session did not go through (its screenshots: $root$home/session/shots)"
check_session session "$root/opt/emissor-gps-test/before-session"

say "passed: the installed program keeps its register in ~/.local/share/gps, with a printer and without"
