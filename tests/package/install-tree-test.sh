#!/usr/bin/env bash
# The program as `cmake --install` lays it out for /usr, looked at as a
# packager and a desktop would: every file in its place with its mode, the
# menu entry, the AppStream data and the manual page passing their own
# validators, and the installed executable working from the staged tree.
#
#   install-tree-test.sh <build folder>
#
# Exit status 77 (skipped) when a validator is not installed.
set -euo pipefail

build=${1:?usage: install-tree-test.sh <build folder>}
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr
program=emissor-gps


# Each installed file and its mode.
expect_file() {
  local file=$root/$1 mode=$2
  if [[ ! -f $file ]]; then
    fail "$1 is not installed"
  elif [[ $(stat -c %a "$file") != "$mode" ]]; then
    fail "$1 has mode $(stat -c %a "$file"), not $mode"
  fi
}
installed=(
  bin/$program
  share/applications/$program.desktop
  share/icons/hicolor/scalable/apps/$program.svg
  share/icons/hicolor/256x256/apps/$program.png
  share/man/man1/$program.1.gz
  share/bash-completion/completions/$program
  share/doc/$program/copyright
  share/doc/$program/changelog.gz
)
expect_file bin/$program 755
for file in "${installed[@]:1}"; do
  expect_file "$file" 644
done
metainfo=$(find "$root/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
if [[ $(wc -l <<<"$metainfo") -ne 1 || -z $metainfo ]]; then
  fail "not exactly one AppStream file: ${metainfo:-none}"
fi
# Nothing else: no test program, no build tool, no library.
unexpected=$(find "$stage" -type f -printf './%P\n' | grep -vxF \
  $(printf -- '-e ./usr/%s ' "${installed[@]}") -e "./usr/share/metainfo/$(basename "$metainfo")" || true)
[[ -z $unexpected ]] || fail "unexpected files installed: $unexpected"
bad_dirs=$(find "$stage" -mindepth 1 -type d ! -perm 755)
[[ -z $bad_dirs ]] || fail "folders not 755: $bad_dirs"
# Nothing points at an address the project does not have.
made_up=$(grep -rlI '\.example\b' "$stage" || true)
[[ -z $made_up ]] || fail "a made-up address in: $made_up"
# Not the satellite positioning tools' names.
[[ -z $(find "$stage" -name 'gps' -o -name 'gps.*') ]] || fail "a file named gps: $(find "$stage" -name 'gps*')"

# The menu entry: valid, and saying what the menus show, in English and in
# Portuguese; the desktop matches the window to it by its class.
desktop=$root/share/applications/$program.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $program.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(entry Name) == "Emissor de GPS" ]] || fail "Name is '$(entry Name)'"
[[ $(entry 'Name\[pt_BR\]') == "Emissor de GPS" ]] || fail "Name[pt_BR] is '$(entry 'Name\[pt_BR\]')'"
[[ $(entry Exec) == "$program" ]] || fail "Exec is '$(entry Exec)'"
[[ $(entry Icon) == "$program" ]] || fail "Icon is '$(entry Icon)'"
[[ $(entry StartupWMClass) == "$program" ]] || fail "StartupWMClass is '$(entry StartupWMClass)'"
[[ $(entry Categories) == "Office;Finance;" ]] || fail "Categories is '$(entry Categories)'"
[[ $(entry 'Comment\[pt_BR\]') == "Preenchimento e impressão da Guia da Previdência Social" ]] ||
  fail "Comment[pt_BR] is '$(entry 'Comment\[pt_BR\]')'"
for key in Comment GenericName Keywords; do
  [[ -n $(entry "$key") && -n $(entry "$key\\[pt_BR\\]") ]] || fail "$key or $key[pt_BR] missing"
  [[ $(entry "$key") != "$(entry "$key\\[pt_BR\\]")" ]] || fail "$key is not in English"
done

# The AppStream data: valid alone, pedantically, and against the tree it
# describes (the desktop entry it launches, the icon); the licence the
# copyright file gives.
if [[ -n $metainfo ]]; then
  appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate refuses $(basename "$metainfo")"
  appstreamcli validate-tree --pedantic --no-net "$stage" || fail "appstreamcli validate-tree refuses the tree"
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
  [[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || fail "the AppStream file is not named after its id $id"
  grep -q "<launchable type=\"desktop-id\">$program.desktop</launchable>" "$metainfo" ||
    fail "metainfo launches no $program.desktop"
  grep -q "<binary>$program</binary>" "$metainfo" || fail "metainfo provides no $program"
  grep -q '<name>Emissor de GPS</name>' "$metainfo" || fail "metainfo names another program"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "metainfo has no licence"
  grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "metainfo has no content rating"
  grep -q '<summary xml:lang="pt_BR">' "$metainfo" || fail "metainfo has no Portuguese summary"
fi

# The copyright file as Debian reads it (DEP-5), with that licence.
copyright=$root/share/doc/$program/copyright
[[ $(head -1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file gives no GPL-3+ licence"
grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point at GPL-3"

# The icon drawn at its folder's size.
png=$root/share/icons/hicolor/256x256/apps/$program.png
[[ $(file -b "$png") == "PNG image data, 256 x 256,"* ]] || fail "$program.png is not a 256 x 256 PNG: $(file -b "$png")"

# The manual page: no warnings from man itself (as lintian runs it), and
# the things it must tell.
page=$root/share/man/man1/$program.1.gz
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man warns about $program.1: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
for needle in "$program guia" "$program lote" --help --version -V GPSData.xml XDG_DATA_HOME .local/share/gps \
  XDG_RUNTIME_DIR "Continuar sem impressora" "$prefix/bin"; do
  grep -qF -- "$needle" <<<"$text" || fail "the manual page does not mention $needle"
done

# The completion of the commands, loaded by name as bash-completion loads it.
completion=$root/share/bash-completion/completions/$program
bash -c "source '$completion' && complete -p $program" >/dev/null 2>&1 ||
  fail "the bash completion does not complete $program"

# The release the program reports is the one the AppStream data and the
# changelog announce.
version=$("$root/bin/$program" --version | sed -n "s/^$program //p")
[[ -n $version ]] || fail "the installed program reports no version"
[[ -z $metainfo ]] || grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "metainfo has no release $version"
[[ $(zcat "$root/share/doc/$program/changelog.gz") == "$program ($version) "* ]] ||
  fail "the changelog does not start with $version"

# A staged tree is an unpacked copy, not the installed program: its register
# stays next to it.
help=$(XDG_DATA_HOME="$stage/data" "$root/bin/$program" --help)
grep -qxF "  $root/bin/GPSData.xml" <<<"$help" || fail "the staged program names another register: $help"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install tree: every check passed"
