#!/usr/bin/env bash
# The Debian package as scripts/package.sh builds it: lintian finds neither
# an error nor a warning, the control data carries what apt needs (the
# libraries' packages from dpkg-shlibdeps, Qt's Portuguese, what it
# recommends, section, maintainer, description), and the package holds the
# program built for /usr, owned by root.
#
#   deb-test.sh [folder]   the package's build folder (default build-package)
#
# Exit status 77 (skipped) when lintian is not installed.
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
folder=${1:-build-package}

command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit 77; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A package built only to be checked here names a maintainer of its own
# when the one running the test names none; it is never installed.
if [[ -z ${DEBEMAIL:-} && -z ${EMAIL:-} ]]; then
  export DEBFULLNAME="Projeto GPS Linux" DEBEMAIL="deb-test@package-check.invalid"
fi
deb=$(bash "$project/scripts/package.sh" "$folder" | tail -1)
[[ -f $deb ]] || { echo "FAIL: scripts/package.sh made no package"; exit 1; }
echo "package: $deb"

version=$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$project/CMakeLists.txt")
arch=$(dpkg --print-architecture)
program=emissor-gps
[[ $(basename "$deb") == "${program}_${version}_${arch}.deb" ]] || fail "package named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == "$program" ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version is $(field Version)"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is $(field Architecture)"
[[ $(field Section) == misc ]] || fail "Section is $(field Section)"
# Whoever builds it, the Debian way.
[[ $(field Maintainer) == "${DEBFULLNAME:-Projeto GPS Linux} <${DEBEMAIL:-$EMAIL}>" ]] ||
  fail "Maintainer is '$(field Maintainer)'"
[[ $(field Description | wc -l) -ge 3 ]] || fail "the description has no long part"
depends=$(field Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 \
  libcups2 libxcb1 fonts-liberation2 fonts-dejavu-core qt6-translations-l10n; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
# Printing and the mail hand-over are wanted, not needed: the program runs
# without either.
[[ $(field Recommends) == "cups, xdg-utils, ca-certificates" ]] || fail "Recommends is '$(field Recommends)'"
[[ -z $(field Suggests) ]] || fail "Suggests is '$(field Suggests)'"
grep -qE '(^|, )cups($|,| )' <<<"$depends" && fail "Depends on cups: $depends"
# The first package of the program went by the name gps.
[[ $(field Conflicts) == gps && $(field Replaces) == gps ]] ||
  fail "Conflicts '$(field Conflicts)', Replaces '$(field Replaces)'"

# Root's files, with the modes the install gave them.
listing=$(dpkg-deb -c "$deb")
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[[ $owners == root/root ]] || fail "files not owned by root: $owners"
grep -qE "^-rwxr-xr-x .* \./usr/bin/$program\$" <<<"$listing" || fail "no executable ./usr/bin/$program"
# Not a name the satellite positioning tools' packages ship.
grep -qE '/gps(\.[0-9a-z.]*)?$' <<<"$listing" && fail "a file named gps: $(grep -E '/gps(\.[0-9a-z.]*)?$' <<<"$listing")"

# The program inside: stripped, and built for /usr (the folder it takes as
# its installed place).
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
[[ $(file -b "$unpacked/usr/bin/$program") == *", stripped"* ]] || fail "the executable is not stripped"
# Qt keeps its string literals in UTF-16.
grep -qx /usr/bin <<<"$(strings -e l "$unpacked/usr/bin/$program")" || fail "the executable does not know /usr/bin"
[[ $("$unpacked/usr/bin/$program" --version) == "$program $version" ]] ||
  fail "the packed program does not report $version"

# Errors and warnings fail; anything lintian is told to let pass must carry
# its reason in the override file.
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb"; then
  fail "lintian"
fi

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "Debian package: every check passed"
