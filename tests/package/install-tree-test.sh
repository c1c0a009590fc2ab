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

# Each installed file and its mode.
expect_file() {
  local file=$root/$1 mode=$2
  if [[ ! -f $file ]]; then
    fail "$1 is not installed"
  elif [[ $(stat -c %a "$file") != "$mode" ]]; then
    fail "$1 has mode $(stat -c %a "$file"), not $mode"
  fi
}
expect_file bin/gps 755
expect_file share/applications/gps.desktop 644
expect_file share/icons/hicolor/scalable/apps/gps.svg 644
expect_file share/icons/hicolor/256x256/apps/gps.png 644
expect_file share/man/man1/gps.1.gz 644
expect_file share/doc/gps/copyright 644
expect_file share/doc/gps/changelog.gz 644
metainfo=$(find "$root/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
if [[ $(wc -l <<<"$metainfo") -ne 1 || -z $metainfo ]]; then
  fail "not exactly one AppStream file: ${metainfo:-none}"
fi
# Nothing else: no test program, no build tool, no library.
unexpected=$(find "$stage" -type f -printf './%P\n' | grep -vxF \
  -e ./usr/bin/gps -e ./usr/share/applications/gps.desktop \
  -e ./usr/share/icons/hicolor/scalable/apps/gps.svg -e ./usr/share/icons/hicolor/256x256/apps/gps.png \
  -e ./usr/share/man/man1/gps.1.gz -e ./usr/share/doc/gps/copyright -e ./usr/share/doc/gps/changelog.gz \
  -e "./usr/share/metainfo/$(basename "$metainfo")" || true)
[[ -z $unexpected ]] || fail "unexpected files installed: $unexpected"
bad_dirs=$(find "$stage" -mindepth 1 -type d ! -perm 755)
[[ -z $bad_dirs ]] || fail "folders not 755: $bad_dirs"

# The menu entry: valid, and saying what the menus show.
desktop=$root/share/applications/gps.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses gps.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(entry Name) == GPS ]] || fail "Name is '$(entry Name)'"
[[ $(entry Exec) == gps ]] || fail "Exec is '$(entry Exec)'"
[[ $(entry Icon) == gps ]] || fail "Icon is '$(entry Icon)'"
[[ $(entry Categories) == "Office;Finance;" ]] || fail "Categories is '$(entry Categories)'"
[[ $(entry Comment) == "Preenchimento e impressão da Guia da Previdência Social" ]] ||
  fail "Comment is '$(entry Comment)'"
[[ -n $(entry GenericName) && -n $(entry Keywords) ]] || fail "GenericName or Keywords missing"

# The AppStream data: valid alone and against the tree it describes (the
# desktop entry it launches, the icon).
if [[ -n $metainfo ]]; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate refuses $(basename "$metainfo")"
  appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli validate-tree refuses the tree"
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
  [[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || fail "the AppStream file is not named after its id $id"
  grep -q '<launchable type="desktop-id">gps.desktop</launchable>' "$metainfo" || fail "metainfo launches no gps.desktop"
  grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "metainfo has no content rating"
  grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"
  grep -q '<summary xml:lang="pt_BR">' "$metainfo" || fail "metainfo has no Portuguese summary"
fi

# The icon drawn at its folder's size.
png=$root/share/icons/hicolor/256x256/apps/gps.png
[[ $(file -b "$png") == "PNG image data, 256 x 256,"* ]] || fail "gps.png is not a 256 x 256 PNG: $(file -b "$png")"

# The manual page: no warnings from man itself (as lintian runs it), and
# the things it must tell.
page=$root/share/man/man1/gps.1.gz
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man warns about gps.1: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
for needle in --help --version GPSData.xml XDG_DATA_HOME .local/share/gps "$prefix/bin"; do
  grep -qF -- "$needle" <<<"$text" || fail "the manual page does not mention $needle"
done

# The release the program reports is the one the AppStream data and the
# changelog announce.
version=$("$root/bin/gps" --version | sed -n 's/^gps //p')
[[ -n $version ]] || fail "the installed program reports no version"
[[ -z $metainfo ]] || grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "metainfo has no release $version"
[[ $(zcat "$root/share/doc/gps/changelog.gz") == "gps ($version) "* ]] ||
  fail "the changelog does not start with $version"

# A staged tree is an unpacked copy, not the installed program: its register
# stays next to it.
help=$(XDG_DATA_HOME="$stage/data" "$root/bin/gps" --help)
grep -qxF "  $root/bin/GPSData.xml" <<<"$help" || fail "the staged program names another register: $help"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install tree: every check passed"
