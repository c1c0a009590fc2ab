#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: only missing packages are installed, and when nothing
# is missing it needs no rights at all. Installing needs root: run as root,
# or as a user that sudo lets install packages. With neither, it stops
# before changing anything and says what to install.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n
  libgl-dev libegl-dev libxkbcommon-dev libxcb1-dev
  libcups2-dev cups cups-client cups-ipp-utils
  cups-filters cups-ppdc ghostscript
  libzxing-dev libzbar-dev libbenchmark-dev libzint-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth x11-utils xdotool openbox imagemagick poppler-utils
  dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db debootstrap
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The tests show amounts under locales whose grouping is not the Brazilian one.
locales=(pt_BR.UTF-8 fr_FR.UTF-8 en_US.UTF-8)
missing_locales=()
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || missing_locales+=("$l")
done

if ((${#missing[@]} == 0 && ${#missing_locales[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "setup.sh: installing what the project needs takes root, and sudo is not installed." >&2
    ((${#missing[@]} == 0)) || echo "Missing packages: ${missing[*]}" >&2
    ((${#missing_locales[@]} == 0)) || echo "Missing locales: ${missing_locales[*]}" >&2
    echo "Run this again as root (su - -c \"bash $(realpath "$0")\"), or install sudo as root first." >&2
    exit 1
  fi
  sudo="sudo"
fi
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ((${#missing_locales[@]} > 0)); then
  echo "Generating locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    $sudo sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -qx "${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen >/dev/null
fi
