#!/usr/bin/env bash
# Sets up, builds and starts the program.
#
# Without a default printer the program offers to go on without printing.
# So that a machine without one prints all the same, it gets a private print
# spooler (scripts/print-spooler.sh) whose default printer writes every
# printed page as a PDF file; the spooler stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target emissor-gps

# True when the print system the program would ask has a default printer that
# exists. A print server that does not answer counts as none.
has_default_printer() {
  command -v lpstat >/dev/null || return 1
  local answer name
  answer=$(LC_ALL=C timeout 5 lpstat -r 2>/dev/null) || return 1
  [[ $answer == "scheduler is running" ]] || return 1
  answer=$(LC_ALL=C timeout 5 lpstat -d 2>/dev/null) || return 1
  [[ $answer == "system default destination: "* ]] || return 1
  name=${answer#system default destination: }
  LC_ALL=C timeout 5 lpstat -p "${name%%/*}" >/dev/null 2>&1
}

if has_default_printer; then
  exec ./build/emissor-gps
fi

spooler=build/print-spooler
if bash scripts/print-spooler.sh status "$spooler" >/dev/null; then
  # Started by hand or by another run: it stays up after the program.
  eval "$(bash scripts/print-spooler.sh env "$spooler")"
elif bash scripts/print-spooler.sh start "$spooler" >/dev/null; then
  trap 'bash scripts/print-spooler.sh stop "$spooler" >/dev/null' EXIT
  # Leave through exit, so that the spooler stops on Ctrl-C or a hang-up too.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  eval "$(bash scripts/print-spooler.sh env "$spooler")"
else
  echo "run.sh: no printer, and the private print spooler did not start." >&2
  exec ./build/emissor-gps
fi
echo "run.sh: no printer found. Printed slips land as PDF files in"
echo "        $PWD/$spooler/printed (GPS-PDF.pdf is always the newest)."
./build/emissor-gps
